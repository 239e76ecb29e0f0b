#pragma once

#include <QColor>
#include <QString>

class QToolButton;
class QWidget;

// A tool button that shows the named icon at `size` logical pixels, in `color` (the theme's icon
// colour when none is given), with `tip` as its tooltip and accessible name. It takes the focus on Tab as well as on a
// click, so that the keyboard reaches it.
QToolButton* iconButton(const QString& objectName, const QString& icon, const QString& tip,
    QWidget* parent = nullptr, double size = 24, const QColor& color = {});
