#pragma once

#include <QObject>

class QWidget;

// A selection area: the texts of every label inside a marked widget can be selected with the mouse
// and copied with the label's own context menu, also labels made later (a screen's panels come and
// go). A label that must stay plain (one that sits on something clickable) sets the property
// "selectable" to false.
class SelectionArea : public QObject {
    Q_OBJECT
public:
    static void mark(QWidget* root);
    static bool isInside(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SelectionArea() = default;
    static SelectionArea& instance();
    static void makeSelectable(QWidget* label);
};
