#pragma once

#include "models/catalogue/position.h"

#include <QCoroTask>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class HorecaPositionsModel;
class QListView;
class ShortcutSizeSlider;

// The hospitality grid: every position in its numbered cell, with its open bill's total. A click
// (or Enter) selects a cell: the current bill is parked on the old position and the new one's
// bill comes back; an empty cell becomes a quick position. The context menu (a press held for half
// a second, a right click or the menu key) adds a named position on an empty cell, or edits or
// deletes a position.
// Shown in the hospitality button's sheet, which it closes after a selection, and as a home tab.
// The grid is named "positions"; a screen reader hears each cell by the model's spoken name.
class HorecaPositions : public QWidget {
    Q_OBJECT
public:
    explicit HorecaPositions(QWidget* parent = nullptr);

    HorecaPositionsModel* model() const { return m_model; }
    QListView* view() const { return m_view; }
    ShortcutSizeSlider* sizeBar() const { return m_sizeBar; }
    int columns() const { return m_columns; }
    double tileSize() const { return m_tileSize; }
    // The menu open on a cell, or none.
    QMenu* openMenu() const { return m_menu; }

    // The grid's actions on cell `row`.
    QCoro::Task<void> selectCell(int row);
    QCoro::Task<void> removeCell(int row);
    void openMenuFor(int row, QPoint at);
    void openForm(int row);
    void tickDefault(int row);
    // Reads the positions again.
    QCoro::Task<void> reload();

    // The columns for `width`: with the expandable theme as many tiles as fit, else 3; at least 1.
    static int columnsFor(double width, double tileSize, bool expandable);
    // The stored tile size kept within 75 to 160.
    static double clampedTileSize(double size);

Q_SIGNALS:
    // The positions were read and the grid shows them.
    void loaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> initData();
    QCoro::Task<void> saveBill();
    QCoro::Task<void> addNamed(int row, QString name, std::optional<QString> color);
    QCoro::Task<void> edit(Position position, QString name, std::optional<QString> color);
    void layoutGrid();
    void showSelection();
    // The grid always has a current cell, which a screen reader hears when the grid gets the
    // keyboard: the selected position's, else the first.
    void keepCurrentCell();
    void closeSheet();

    HorecaPositionsModel* m_model;
    QListView* m_view;
    ShortcutSizeSlider* m_sizeBar = nullptr;
    QPointer<QMenu> m_menu; // deletes itself when closed
    double m_tileSize = 90;
    int m_columns = 3;
    bool m_expandable = false;
    bool m_showInputBill = true;
    bool m_defaultTicked = false;
    QPoint m_pressAt { 25, 25 };
};
