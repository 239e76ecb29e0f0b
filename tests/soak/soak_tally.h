#pragma once

#include "soak_cashier.h"
#include "soak_faults.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SoakMiddleware;

// What the cashier was told about each sale, and, in the end, the receipts the middleware holds
// for it: exactly one for a sale told succeeded or found, none for one told failed and given up.
class SoakTally {
public:
    enum class Told {
        succeeded, // printed, or fiscalised and then printing failed
        found, // the receipt of an earlier attempt was found
        failed, // refused, and the cashier gave the sale up
        unresolved, // still unknown after the last press the soak allows
    };

    struct Sale {
        QString tag;
        SoakFault fault = SoakFault::none;
        Told told = Told::unresolved;
        std::optional<QString> number; // the receipt the screen named, if it named one
        SoakCashier::ShownBill shown; // the bill on screen before the first press
    };

    struct Figures {
        int sales = 0;
        int expected = 0;
        int found = 0;
        int lost = 0;
        int doubled = 0;
        int toldWrong = 0; // told failed though fiscalised, or named another sale's receipt
        int billMismatches = 0;
        int unresolved = 0;
        int stray = 0; // receipts of no sale of the run
        int screenFaults = 0; // what finding() reported during the run
        QStringList findings; // one line per fault found, for the log
    };

    void add(Sale sale) { m_sales.append(std::move(sale)); }
    void countFault(SoakFault fault) { ++m_faults[soak::faultName(fault)]; }
    // Something the screen did wrong while the run went on (a message, a bill changed).
    void finding(const QString& text) { m_findings.append(text); }

    // Receipts issued since `before` (lines of the receipt search), sale by sale.
    Figures count(SoakMiddleware& middleware, const QStringList& before) const;
    // The numbers of the receipts issued since `before` for the sale tagged `tag`.
    static QStringList receiptsOf(SoakMiddleware& middleware, const QStringList& before, const QString& tag);
    QString faultsLine() const;

private:
    QList<Sale> m_sales;
    QHash<QString, int> m_faults;
    QStringList m_findings;
};
