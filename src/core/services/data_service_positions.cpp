// Hospitality tables of the state service: the invoice parked on the selected table.
#include "services/data_service.h"

#include "services/notifier.h"
#include "services/translator.h"
#include "utils/pos_mw_utils.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPositions, "esir.positions")

const QString kNewTableColor = QStringLiteral("ffaaaaaa");

// The property list of a save that changes only the parked bill.
QStringList invoiceOnly()
{
    return { QStringLiteral("invoice") };
}

// The table with only its id and no invoice: saved with the property list ["invoice"] it frees
// the table and leaves its name, place and colour as they are.
Position withoutInvoice(const Position& table)
{
    Position freed;
    freed.id = table.id;
    return freed;
}

Position withInvoice(const Position& table, const QString& text)
{
    Position parked;
    parked.id = table.id;
    parked.invoice = text;
    return parked;
}

QString tableLabel(const Position& table)
{
    if (table.name && !table.name->isEmpty())
        return *table.name;
    return QString::number(table.position.value_or(table.id.value_or(0)));
}

} // namespace

bool DataService::horecaTableSelected() const
{
    return isHorecaEnabled() && selectedPosition && selectedPosition->id;
}

QCoro::Task<void> DataService::clearPosition()
{
    if (!horecaTableSelected())
        co_return;
    co_await PosMwUtils::updatePosition(withoutInvoice(*selectedPosition), invoiceOnly());
    savedPositionId.reset();
    savedPositionInvoice.reset();
}

QCoro::Task<std::optional<Position>> DataService::firstOrNewPosition()
{
    const QList<Position> tables = co_await PosMwUtils::getPositions();
    if (!tables.isEmpty())
        co_return tables.first();
    Position table;
    table.position = 1;
    table.color = kNewTableColor;
    co_return co_await PosMwUtils::addPosition(table);
}

QCoro::Task<void> DataService::selectDefaultPosition()
{
    if (!isHorecaEnabled())
        co_return;
    std::optional<Position> table;
    if (const std::optional<int> stored = prefs ? prefs->get(pref::defaultHorecaPosition) : std::nullopt)
        table = co_await PosMwUtils::getPosition(*stored);
    if (!table) {
        table = co_await firstOrNewPosition();
        const bool had = table && table->id;
        if (prefs)
            prefs->set(pref::defaultHorecaPosition, had ? int(*table->id) : -1);
        if (!had)
            co_return;
    }
    // Waited for, so that the table is selected when the caller goes on.
    co_await selectPosition(table->id);
}

QCoro::Task<void> DataService::selectPosition(std::optional<qint64> id)
{
    std::optional<Position> table;
    if (id)
        table = co_await PosMwUtils::getPosition(*id);

    std::optional<Invoice> parked;
    if (table && table->invoice) {
        try {
            parked = invoiceFromJson(table->invoice->toUtf8());
        } catch (const std::exception& e) {
            // Selecting the table would start an empty bill on it, and the next save would
            // overwrite the parked one: leave the table and the current bill as they are.
            qCWarning(lcPositions).noquote() << "the bill parked on table" << *id << "cannot be read:" << e.what();
            Notifier::instance().showToast(
                translate(QStringLiteral("positionInvoiceUnreadable"), { { QStringLiteral("p"), tableLabel(*table) } }),
                ToastType::error);
            co_return;
        }
    }

    selectedPosition = table;
    savedPositionId.reset();
    savedPositionInvoice.reset();
    if (table) {
        savedPositionId = table->id;
        savedPositionInvoice = table->invoice;
    }
    if (!parked) {
        // A free table (or none): a fresh bill. The table is free already, so it is not freed
        // again; that request could land after the first save of the new bill and wipe it.
        initInvoice();
    } else {
        initInvoice();
        invoice = std::move(*parked);
    }
    notifyListeners();
}

QCoro::Task<void> DataService::updatePositionInvoice()
{
    if (!horecaTableSelected())
        co_return;
    const Position table = *selectedPosition;
    const qint64 id = *table.id;
    const QString text = QString::fromUtf8(invoiceToJson(invoice));
    if (id == savedPositionId.value_or(-1) && text == savedPositionInvoice.value_or(QString()))
        co_return;
    // A save of the same text to the same table is on its way.
    if (m_pendingSave && m_pendingSave->first == id && m_pendingSave->second == text)
        co_return;
    m_pendingSave = std::pair { id, text };

    const std::optional<Position> saved
        = co_await PosMwUtils::updatePosition(withInvoice(table, text), invoiceOnly());
    const bool latest = m_pendingSave && m_pendingSave->first == id && m_pendingSave->second == text;
    if (latest)
        m_pendingSave.reset();
    if (saved) {
        // Marked as saved only once the middleware holds it; a newer save marks its own.
        if (latest) {
            savedPositionId = id;
            savedPositionInvoice = text;
        }
        co_return;
    }

    // The table is gone (or refused the bill): park the bill on a new table in its place.
    if (m_creatingPosition)
        co_return;
    m_creatingPosition = true;
    Position replacement;
    replacement.position = table.position;
    replacement.color = kNewTableColor;
    replacement.invoice = text;
    const std::optional<Position> created = co_await PosMwUtils::addPosition(replacement);
    m_creatingPosition = false;
    if (!created || !created->id) {
        qCWarning(lcPositions).noquote() << "the bill of table" << id << "could not be parked";
        co_return;
    }
    // The bill now lives on the new table: later saves go there, not to the lost one.
    if (selectedPosition && selectedPosition->id == id) {
        selectedPosition = created;
        savedPositionId = created->id;
        savedPositionInvoice = text;
        notifyListeners();
    }
}

QCoro::Task<void> DataService::updatePosition(Position position)
{
    // The whole record would carry "invoice" too and wipe the open bill parked on the table.
    Position named;
    named.id = position.id;
    named.name = position.name;
    named.color = position.color;
    QStringList properties;
    properties << QStringLiteral("name") << QStringLiteral("color");
    const std::optional<Position> answer = co_await PosMwUtils::updatePosition(named, properties);
    if (answer && selectedPosition && answer->id == selectedPosition->id) {
        selectedPosition->name = position.name;
        selectedPosition->color = position.color;
        notifyListeners();
    }
}

QCoro::Task<bool> DataService::closePosition()
{
    if (!horecaTableSelected()) {
        clearInvoice();
        co_return false;
    }
    const Position table = *selectedPosition;
    if (table.name && !table.name->isEmpty()) {
        co_await PosMwUtils::updatePosition(withoutInvoice(table), invoiceOnly());
    } else {
        co_await PosMwUtils::deletePosition(*table.id);
        selectedPosition.reset();
    }
    initInvoice();
    // Forgotten before the default table is selected, which records its own.
    savedPositionId.reset();
    savedPositionInvoice.reset();
    m_pendingSave.reset();
    if (!selectedPosition)
        co_await selectDefaultPosition();
    notifyListeners();
    co_return true;
}
