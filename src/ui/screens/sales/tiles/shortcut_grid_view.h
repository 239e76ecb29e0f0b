#pragma once

#include "models/catalogue/shortcut.h"

#include <QListView>
#include <QPoint>

#include <optional>

class CellPressAndHold;
class ShortcutTileDelegate;

// The painted grid of tiles: `columns` square cells per row, 5 logical pixels apart, drawn by
// ShortcutTileDelegate (no widget per cell). A tap, a long press (or the right button, the menu key
// or Shift+F10) and Enter report the cell; in edit mode a press on a tile's handle drags it and a
// release over a cell drops it there; from the keyboard, Space picks the current tile up, the
// arrows carry it and Enter or Space puts it down (Escape cancels).
class ShortcutGridView : public QListView {
    Q_OBJECT
public:
    explicit ShortcutGridView(QWidget* parent = nullptr);

    void setColumns(int columns);
    int columns() const { return m_columns; }
    // The side of a cell (tile and gap).
    int cellStep() const;

    void setEditMode(bool on);
    bool editMode() const { return m_editMode; }
    std::optional<qint64> draggedId() const;
    int dropTargetRow() const { return m_dropRow; }
    bool isDragging() const { return m_drag.has_value(); }

    // The cell rectangle of `row` in viewport coordinates.
    QRect cellRect(int row) const { return visualRect(model()->index(row, 0)); }
    // The tile face of any kind, for the delegate and the dragged copy.
    static void paintFace(QPainter& painter, const QRectF& rect, const Shortcut& shortcut,
        const ShortcutTileDelegate* delegate);

Q_SIGNALS:
    // The global point where a pointer last went down on a cell.
    void tapDown(const QPoint& globalPosition);
    void cellTapped(int row);
    void cellMenuRequested(int row);
    void dragStarted(const Shortcut& shortcut);
    void dragEnded();
    void tileDropped(const Shortcut& shortcut, int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Drag {
        Shortcut shortcut;
        QPointF grabOffset; // from the dragged copy's top-left corner
        QPoint position; // the pointer, viewport coordinates
    };

    void updateGrid();
    void endDrag(bool drop);
    void fillViewport();
    std::optional<Shortcut> tileAtRow(int row) const;

    ShortcutTileDelegate* m_delegate;
    CellPressAndHold* m_hold;
    int m_columns = 3;
    bool m_editMode = false;
    std::optional<Drag> m_drag;
    int m_dropRow = -1;
    int m_pressRow = -1;
};
