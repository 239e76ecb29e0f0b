#pragma once

#include "screens/reports/report_requests.h"
#include "utils/builders_files.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class CashData;
class QCheckBox;
class QLabel;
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

    // Where the transactions spreadsheet is saved: the save dialog; tests put their own.
    using FileSaver = std::function<QCoro::Task<SaveOutcome>(QByteArray bytes, QString name)>;
    static FileSaver& fileSaver();

private:
    QCoro::Task<void> deliverSpreadsheet(Json answer, bool mailed);
    QCoro::Task<void> openPdfPage(Json answer, QString path, Json body);

    bool m_showNavigation;
    CashData* m_cashData = nullptr;
    QPushButton* m_cashEntry = nullptr;
    QList<QPushButton*> m_entries;
};

// The date-range form of a report: "dd.MM.yyyy" or two such dates joined by "-". Confirm with an
// empty or unreadable range does nothing.
// The transactions report adds its invoice types and an e-mail address, and confirms either by
// saving to a file (any e-mail text) or by sending to a valid address.
class PrintParams : public QWidget {
    Q_OBJECT
public:
    explicit PrintParams(QString title, bool isTransactions = false, QWidget* parent = nullptr);

    QLineEdit* rangeField() const { return m_range; }
    QPushButton* confirmButton() const { return m_confirm; }
    QLineEdit* emailField() const { return m_email; }
    QPushButton* sendButton() const { return m_send; }
    QList<QCheckBox*> invoiceTypeBoxes() const { return m_types; }
    QLabel* emailError() const { return m_emailError; }

Q_SIGNALS:
    // `email` is none when saving to a file.
    void confirmed(const report_requests::Parameters& parameters);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void confirm(bool send);

    QLineEdit* m_range;
    QPushButton* m_confirm;
    QLineEdit* m_email = nullptr;
    QPushButton* m_send = nullptr;
    QLabel* m_emailError = nullptr;
    QList<QCheckBox*> m_types;
};
