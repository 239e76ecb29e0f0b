#pragma once

#include <QWidget>

#include <QCoroTask>

class ActionButtons;
class OrderLinesModel;
class QListView;

// `OrderDialog`: the bill's lines merged per article, each marked to go to the kitchen or to the
// bar, sent as one order to the middleware, which prints the tickets (a cloud terminal prints the
// images it gets back). The invoice is never changed. Keys: Up and Down move between rows, Space
// marks, Left or K chooses the kitchen, Right or B the bar, Enter prints, Escape closes.
class OrderDialog : public QWidget {
    Q_OBJECT
public:
    explicit OrderDialog(QWidget* parent = nullptr);

    OrderLinesModel* model() const { return m_model; }
    QListView* view() const { return m_view; }
    ActionButtons* actionButtons() const { return m_actions; }

    // The print button: the request, then the printing its answer asks for.
    QCoro::Task<void> printOrder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void closeSheet();
    void fitViewHeight();

    OrderLinesModel* m_model;
    QListView* m_view;
    ActionButtons* m_actions;
    bool m_busy = false;
};
