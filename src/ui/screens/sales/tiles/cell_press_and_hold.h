#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QAbstractItemView;
class QWidget;

// Press-and-hold on the cells of an item view, for touch terminals that have no right button: a
// press held still on a cell for kHoldMs reports that cell once, and the release that ends such a
// hold is kept from the view, so that the hold is no tap. A shorter press stays an ordinary tap.
class CellPressAndHold : public QObject {
    Q_OBJECT
public:
    static constexpr int kHoldMs = 500;

    // Watches `view`'s viewport; the view owns it.
    explicit CellPressAndHold(QAbstractItemView* view);

    // Ends the hold under way: the press became something else (a drag).
    void cancel();

Q_SIGNALS:
    // Cell `row` was held; `at` is the press, in viewport coordinates.
    void held(int row, QPoint at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_view;
    // Kept apart from the view: the viewport still sends events (a hide) while the view is being
    // destroyed, when the view may no longer be asked for it.
    QWidget* m_viewport;
    QTimer m_timer;
    int m_row = -1;
    QPoint m_at;
    bool m_fired = false;
};
