#pragma once

#include <QString>

class QWidget;

// The catalogue screens' two page shapes on the narrow layouts.

// Lays `page` out as the catalogue's edit screens on the narrow layouts: `bar` on top, and under it
// `form` in a centred column at most `maxWidth` logical pixels wide that scrolls as a whole. The
// page's focus goes to the form.
void layOutEditPage(QWidget* page, QWidget* bar, QWidget* form, double maxWidth, const QString& scrollName);

// Lays `page` out as the catalogue's list screens: `bar` on top, and under it `list` centred (the
// list keeps its own maximum width) and as tall as the page. The page's focus goes to the list.
void layOutListPage(QWidget* page, QWidget* bar, QWidget* list);
