#pragma once

#include <QObject>

class QWidget;

// A selection area: the texts of every label inside a marked widget can be selected with the mouse
// and copied with the label's own context menu, also labels made later (a screen's panels come and
// go). Texts that are part of a control stay plain, since a selectable label takes the press: those
// inside a button, those inside a tap target, and a label that sets the property "selectable" to
// false.
class SelectionArea : public QObject {
    Q_OBJECT
public:
    static void mark(QWidget* root);
    static bool isInside(const QWidget* widget);
    // A widget that acts on a tap anywhere on it (a list row): a press on one of its texts must
    // reach it. Labels already inside it, and those added later, stay plain.
    static void markTapTarget(QWidget* widget);
    static bool isTapTarget(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SelectionArea() = default;
    static SelectionArea& instance();
    static void makeSelectable(QWidget* label);
};
