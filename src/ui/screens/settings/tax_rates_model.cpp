/*
 * Flattens the tax categories of a fiscal status into rows and ties their check marks to the
 * stored default label. The default is stored in the preferences and m_default is a copy of it,
 * refreshed by load and after each accepted setData. Check states are worked out from that copy on
 * every call and never stored per row.
 */
#include "screens/settings/tax_rates_model.h"

#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "utils/preference_keys.h"

namespace {

QString storedDefault()
{
    const auto& prefs = DataService::instance().prefs;
    // Without preferences the default reads as empty, and no row with a label is checked.
    return prefs ? prefs->get(pref::defaultTax) : QString();
}

} // namespace

TaxRatesModel::TaxRatesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void TaxRatesModel::load(const std::optional<Status>& status)
{
    beginResetModel();
    m_entries.clear();
    if (status && status->currentTaxRates) {
        for (const TaxCategory& category : status->currentTaxRates->taxCategories) {
            for (const TaxRate& rate : category.taxRates)
                m_entries.append({ rate.label, category.name, rate.rate });
        }
    }
    // Read inside the reset, so views see the new rows and the new default together.
    m_default = storedDefault();
    endResetModel();
}

QString TaxRatesModel::rowText(const QString& label, const QString& category, double rate)
{
    // Always two decimals, with a point in any locale: 8.5 gives "8.50%".
    return label + QStringLiteral(" - ") + category + QStringLiteral(" - ") + QString::number(rate, 'f', 2)
        + QLatin1Char('%');
}

int TaxRatesModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant TaxRatesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return rowText(entry.label, entry.category, entry.rate);
    case Qt::CheckStateRole:
        return entry.label == m_default ? Qt::Checked : Qt::Unchecked;
    case LabelRole:
        return entry.label;
    default:
        return {};
    }
}

bool TaxRatesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const bool on = value.toInt() == Qt::Checked;
    auto& prefs = DataService::instance().prefs;
    if (prefs)
        prefs->set(pref::defaultTax, on ? m_entries.at(index.row()).label : QString());
    // Read back, so that every rate of the stored label shows on and every other off.
    m_default = storedDefault();
    // The whole list is announced, because one change can touch several rows: with "A" stored,
    // checking a "B" row turns every "A" row off and every "B" row on.
    if (!m_entries.isEmpty())
        Q_EMIT dataChanged(this->index(0), this->index(int(m_entries.size()) - 1), { Qt::CheckStateRole });
    // Comes last, when the preference and the rows already agree.
    settings_save::changed();
    return true;
}

Qt::ItemFlags TaxRatesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}
