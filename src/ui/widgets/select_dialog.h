#pragma once

#include "models/catalogue/select_item.h"

#include <QFrame>
#include <QList>

class QVBoxLayout;

// The pick-list card: a title and one row per item (its key, or "Izaberi" without one, over its
// text). The row of the selected key is outlined. A click on a row, or Enter on the focused row,
// emits chosen(); Up and Down move the focus between the rows.
class SelectDialog : public QFrame {
    Q_OBJECT
public:
    SelectDialog(const QList<SelectItem>& items, const QString& selectedKey, const QString& title,
                 QWidget* parent = nullptr);

    QList<QWidget*> rows() const { return m_rows; }
    static QString rowTitle(const SelectItem& item);

Q_SIGNALS:
    void chosen(const SelectItem& item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<SelectItem> m_items;
    QList<QWidget*> m_rows;
    class QScrollArea* m_scroll = nullptr;
};
