#pragma once

#include "models/internal/summary_status.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

// The cash register: when the period started, its turnover and its cash, with the breakdown,
// deposit, withdrawal and the two resets. Inline at the top of the reports list on the narrow
// layout (a header with the action menu); as a page of the secondary pane on the wide one (the
// actions as entries). Everything but the header needs the right "reports" of "reports".
class CashData : public QWidget {
    Q_OBJECT
public:
    enum Action { details = 0, deposit = 1, withdraw = 2, reset = 3, cashReset = 4 };

    explicit CashData(bool asPage, QWidget* parent = nullptr);

    static QStringList actionKeys();

    const std::optional<SummaryStatus>& summary() const { return m_summary; }
    QLabel* periodStartValue() const { return m_periodStart; }
    QLabel* totalValue() const { return m_total; }
    QLabel* totalCashValue() const { return m_totalCash; }
    QToolButton* menuButton() const { return m_menu; }
    // The action entries of the page; empty inline.
    const QList<QPushButton*>& actionButtons() const { return m_actions; }

    // Reads the summary and shows it.
    QCoro::Task<void> _initData();
    // Runs action `index`; completes when its sheet or dialog has closed (for the resets: once
    // the reset has answered, so a read afterwards sees its effect).
    QCoro::Task<void> runAction(int index);

Q_SIGNALS:
    void summaryRead();

private:
    QCoro::Task<void> runAndReload(int index);
    QCoro::Task<void> askAndReset(bool resetCash);
    void redraw();

    bool m_asPage;
    bool m_mayView;
    std::optional<SummaryStatus> m_summary;
    QLabel* m_periodStart = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_totalCash = nullptr;
    QToolButton* m_menu = nullptr;
    QList<QPushButton*> m_actions;
};
