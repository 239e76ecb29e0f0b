#pragma once

#include <QList>
#include <QSharedPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QCheckBox;

// One entry of a CheckboxList: "label" (shown as text) and "isChecked". Entries are shared with
// the caller, who sees every toggle in its own list.
using CheckboxEntry = QSharedPointer<QVariantMap>;

// Labelled checkboxes in a wrap (rows, or one column when vertical). A toggle flips "isChecked"
// of its entry in place and then reports the same entries in a new list.
class CheckboxList : public QWidget {
    Q_OBJECT
public:
    CheckboxList(QList<CheckboxEntry> items, std::function<void(const QList<CheckboxEntry>&)> onChanged,
                 Qt::Orientation direction = Qt::Horizontal, QWidget* parent = nullptr);

    QList<QCheckBox*> checkBoxes() const { return m_boxes; }
    void toggle(int index);

private:
    QList<CheckboxEntry> m_items;
    std::function<void(const QList<CheckboxEntry>&)> m_onChanged;
    QList<QCheckBox*> m_boxes;
};
