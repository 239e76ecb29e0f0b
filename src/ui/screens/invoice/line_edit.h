#pragma once

#include "models/invoice/item.h"
#include "models/lpfr/status.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

class DataService;

// The arithmetic of the line edit dialog, free of widgets: reading its fields, the discount
// buttons, the checks of OK and putting the edited line on the invoice.
namespace line_edit {

// A shown number read back: every "." removed, "," turned into "."; none when it does not read.
std::optional<double> readField(const QString& text);

// The discount field after + (99 or more gives "99,00") and after − (below 1 unchanged).
QString discountPlus(const QString& text);
QString discountMinus(const QString& text);

// The rates of every category of the current tax-rate group, in order; none without a status.
QList<TaxRate> currentRates(const std::optional<Status>& status);
// The labels of `line` that some current rate carries.
QStringList knownLabels(const Item& line, const QList<TaxRate>& rates);

struct Fields {
    QString price;
    QString quantity;
    QString discount;
    QStringList labels;
};

// The translation key of the first check that refuses the fields, or none when they pass.
std::optional<QString> check(const Fields& fields);
// `original` with the fields' quantity, price, discount and labels; the amounts are left to the
// state service.
Item editedLine(const Item& original, const Fields& fields);

// Puts `edited` on the invoice. With `update`, `original` (a line on the invoice) is taken off
// first and, with grouping on, an equal line lends its quantity so the two become one; when the
// state service refuses the edited line (stock, read-only, e-invoice), `original` goes back where
// it was. True when the edited line is on the invoice.
QCoro::Task<bool> apply(DataService& data, Item original, Item edited, bool update);

} // namespace line_edit
