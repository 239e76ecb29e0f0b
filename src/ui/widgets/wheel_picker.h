#pragma once

#include <QListWidget>

// One wheel of the time selector: a column of items 48 pixels high whose selected item sits in
// the middle. It reports the index of every new selection.
class WheelPicker : public QListWidget {
    Q_OBJECT
public:
    WheelPicker(const QStringList& items, int initialIndex, QWidget* parent = nullptr);

    static constexpr int kItemHeight = 48;

    int selectedIndex() const { return currentRow(); }
    void select(int index);

Q_SIGNALS:
    void selectedIndexChanged(int index);
};
