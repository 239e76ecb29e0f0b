#pragma once

#include "screens/reports/report_requests.h"
#include "utils/builders_files.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

#include <QCoroTask>

class CashData;
class QFrame;
class QKeyEvent;
class QVBoxLayout;
class SettingsTapRow;

// The reports menu: the cash register, then the reports the cashier may run. A tap runs a report
// (after its date range, where it asks one) and shows what the middleware rendered; the two
// families of advance and inventory reports sit in groups that open and close.
// `showNavigation` adds the bottom navigation bar (the route "reports"; false in the shell).
class Reports : public QWidget {
    Q_OBJECT
public:
    explicit Reports(bool showNavigation, QWidget* parent = nullptr);

    bool showNavigation() const { return m_showNavigation; }
    // The inline cash register of the narrow layout; none until the screen was first narrow.
    CashData* cashData() const { return m_cashData; }
    // The entry that opens the cash register as a page; shown on the wide layout only.
    SettingsTapRow* cashRegisterEntry() const { return m_cashEntry; }
    // The report entries, in order, also those inside a closed group.
    const QList<SettingsTapRow*>& entries() const { return m_entries; }
    SettingsTapRow* entry(int id) const;
    // The header of a group by its title key ("advanceReceiptsReport", "inventoryReport").
    SettingsTapRow* groupHeader(const QString& key) const;
    bool isGroupOpen(const QString& key) const;
    void setGroupOpen(const QString& key, bool open);

    void _getReportParams(int id);
    QCoro::Task<void> _getReport(int id, report_requests::Parameters parameters);

    // Where the transactions spreadsheet is saved: the save dialog; tests put their own.
    using FileSaver = std::function<QCoro::Task<SaveOutcome>(QByteArray bytes, QString name)>;
    static FileSaver& fileSaver();

private:
    struct Group {
        SettingsTapRow* header = nullptr;
        QWidget* body = nullptr;
    };

    void placeCashRegister();
    QCoro::Task<void> deliverSpreadsheet(Json answer, bool mailed);
    QCoro::Task<void> openPdfPage(Json answer, QString path, Json body);

    bool m_showNavigation;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    CashData* m_cashData = nullptr;
    SettingsTapRow* m_cashEntry = nullptr;
    QFrame* m_cashDivider = nullptr;
    QList<SettingsTapRow*> m_entries;
    QHash<int, QString> m_labels;
    QHash<QString, Group> m_groups;
};
