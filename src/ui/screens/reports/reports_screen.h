#pragma once

#include "screens/reports/report_requests.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class CashData;
class QLineEdit;
class QPushButton;

// The reports menu: the cash register, then the reports the cashier may run. A tap runs a report
// (after its date range, where it asks one) and shows what the middleware rendered.
// `showNavigation` adds the bottom navigation bar (the route "reports"; false in the shell).
class Reports : public QWidget {
    Q_OBJECT
public:
    explicit Reports(bool showNavigation, QWidget* parent = nullptr);

    bool showNavigation() const { return m_showNavigation; }
    CashData* cashData() const { return m_cashData; }
    QPushButton* cashRegisterEntry() const { return m_cashEntry; }
    // The report entries shown, in order.
    const QList<QPushButton*>& entries() const { return m_entries; }
    QPushButton* entry(int id) const;

    void _getReportParams(int id);
    QCoro::Task<void> _getReport(int id, report_requests::Parameters parameters);

private:
    bool m_showNavigation;
    CashData* m_cashData = nullptr;
    QPushButton* m_cashEntry = nullptr;
    QList<QPushButton*> m_entries;
};

// The date-range form of a report: "dd.MM.yyyy" or two such dates joined by "-". Confirm with an
// empty or unreadable range does nothing.
class PrintParams : public QWidget {
    Q_OBJECT
public:
    explicit PrintParams(QString title, QWidget* parent = nullptr);

    QLineEdit* rangeField() const { return m_range; }
    QPushButton* confirmButton() const { return m_confirm; }

Q_SIGNALS:
    void confirmed(const QString& fromDate, const QString& toDate);

private:
    void confirm();

    QLineEdit* m_range;
    QPushButton* m_confirm;
};
