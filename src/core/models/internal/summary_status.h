#pragma once

#include "models/internal/total_by_article.h"
#include "models/internal/total_by_cashier.h"
#include "models/internal/total_by_payment_type.h"
#include "models/internal/total_by_tax.h"
#include "utils/json.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

// The financial summary of the current period, as the cash-register state shows it. Every key is
// required.
struct SummaryStatus {
    QDateTime startOfPeriod;
    double total = 0;
    QList<TotalByArticle> totalByArticle;
    QList<TotalByCashier> totalByCashier;
    QList<TotalByPaymentType> totalByPaymentType;
    QList<TotalByTax> totalByTax;
    double totalCash = 0;

    static SummaryStatus fromJson(const Json& map);
    Json toJson() const;
};

// Decodes JSON text that must hold a summary object.
SummaryStatus summaryStatusFromJson(const QByteArray& text);
