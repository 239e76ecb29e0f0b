#pragma once

class QLabel;
class QWidget;

// The large title of the reports menu's panels and forms (the cash register's header, the
// parameter and amount forms).
QLabel* largeTitle(const class QString& text, QWidget* parent);
