#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Paints a cell of the hospitality grid: a card in the position's colour with its name, the open
// bill's total and a check mark on the selected one (which also wears a dark border), the round
// default box at the top left of a named position; an empty cell stays blank.
class HorecaPositionDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using OnDefault = std::function<void(const QModelIndex&)>;

    HorecaPositionDelegate(OnDefault onDefault, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setCellSize(QSize size) { m_cell = size; }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // The default box of a cell drawn in `cell`.
    static QRect defaultBox(const QRect& cell);

private:
    OnDefault m_onDefault;
    QSize m_cell { 100, 100 };
};
