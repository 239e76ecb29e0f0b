/*
 * Keeps one process-wide list of settings entries and looks them up by title key. The list is
 * filled from the defaults at first use; sections then write their functions into its entries in
 * place. The visibility rules are stored as functions that ask DataService on each call, so a
 * change of cashier counts from the next call without rebuilding the list.
 */
#include "screens/settings/settings_tree.h"

#include "services/data_service.h"

namespace settings_access {

bool hasRight(const QString& right)
{
    const auto& cashier = DataService::instance().cashier;
    return cashier && cashier->hasRights(QStringLiteral("settings"), right);
}

bool isAdmin()
{
    const auto& cashier = DataService::instance().cashier;
    return cashier && cashier->isAdmin.value_or(false);
}

bool isCloud()
{
    return DataService::instance().isCloud();
}

} // namespace settings_access

namespace {

using WideOpen = SettingsEntry::WideOpen;

std::function<bool()> right(const char* name)
{
    // Captures the pointer, not the text, so the name must outlive the entry; the callers here
    // pass string literals.
    return [name] { return settings_access::hasRight(QString::fromLatin1(name)); };
}

std::function<bool()> localRight(const char* name)
{
    return [name] {
        return !settings_access::isCloud() && settings_access::hasRight(QString::fromLatin1(name));
    };
}

SettingsEntry make(const char* key, std::function<bool()> visible, bool narrowOnly, WideOpen open)
{
    SettingsEntry entry;
    entry.titleKey = QString::fromLatin1(key);
    entry.visible = std::move(visible);
    entry.narrowOnly = narrowOnly;
    entry.wideOpen = open;
    return entry;
}

QList<SettingsEntry> defaults()
{
    // The title key and the right asked for can differ: "eInvoices" asks for "eInvoice",
    // "payment_terminal" for "paymentTerminal", and "invoiceInput" shares "generalSettings".
    QList<SettingsEntry> list {
        make("generalSettings", right("generalSettings"), false, WideOpen::modal),
        make("invoiceInput", right("generalSettings"), false, WideOpen::modal),
        make("print", right("print"), false, WideOpen::modal),
        make("articles", right("articles"), false, WideOpen::pane),
        make("eInvoices", right("eInvoice"), false, WideOpen::pane),
        make("pfrSettings", right("pfrSettings"), false, WideOpen::pane),
        make("clients", right("clients"), true, WideOpen::modal),
        // The cashier section follows the administrator flag alone, not the right "salesman".
        make(
            "salesman", [] { return settings_access::isAdmin(); }, true, WideOpen::modal),
        make("order", right("order"), true, WideOpen::modal),
        make("customerDisplay", localRight("customerDisplay"), true, WideOpen::modal),
        make("scale", localRight("scale"), true, WideOpen::modal),
        make("payment_terminal", localRight("paymentTerminal"), true, WideOpen::modal),
        make("backup", localRight("backup"), true, WideOpen::modal),
    };
    // Set by position, so "backup" must stay last: an entry added after it would take the flag.
    list.last().othersInline = true;
    return list;
}

QList<SettingsEntry>& table()
{
    // Built at the first call, so the order in which static objects are initialised does not
    // matter.
    static QList<SettingsEntry> list = defaults();
    return list;
}

SettingsEntry* find(const QString& key)
{
    for (SettingsEntry& entry : table()) {
        if (entry.titleKey == key)
            return &entry;
    }
    return nullptr;
}

} // namespace

const QList<SettingsEntry>& SettingsTree::entries()
{
    return table();
}

const SettingsEntry* SettingsTree::entry(const QString& titleKey)
{
    return find(titleKey);
}

void SettingsTree::setRows(const QString& titleKey, std::function<void(SettingsRows&)> addRows)
{
    // An unknown key is ignored without a message.
    if (SettingsEntry* entry = find(titleKey))
        entry->addRows = std::move(addRows);
}

void SettingsTree::setOthersOpen(const QString& titleKey, std::function<void(QWidget*)> open)
{
    if (SettingsEntry* entry = find(titleKey))
        entry->othersOpen = std::move(open);
}

void SettingsTree::restoreDefaults()
{
    // Replaces every entry, so pointers obtained from entry() before this must not be used
    // afterwards.
    table() = defaults();
}
