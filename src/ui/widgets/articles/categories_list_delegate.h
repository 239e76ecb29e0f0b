#pragma once

#include <QStyledItemDelegate>

// Paints a row of the category list: the category's path in its colour, the number of its
// articles below, and, unless the list picks, the add-subcategory button (for the first two
// levels) and the edit arrow. A click on a button emits its signal instead of a row tap.
class CategoriesListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Button { none, addChild, edit };

    CategoriesListDelegate(bool selectMode, QObject* parent = nullptr);

    static constexpr double kRowHeight = 64;
    static constexpr double kButton = 40;
    // The deepest level that may still get a subcategory.
    static constexpr int kMaxDepth = 3;

    // The button under `pos` in a row painted in `rect`.
    Button buttonAt(const QRect& rect, const QPoint& pos, int depth) const;
    QRect buttonRect(const QRect& rect, Button button) const;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void addChildClicked(const QModelIndex& index);
    void editClicked(const QModelIndex& index);
    // A click on the row outside its buttons.
    void rowClicked(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    bool m_selectMode;
};
