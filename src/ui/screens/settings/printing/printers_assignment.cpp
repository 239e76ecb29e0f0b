/*
 * Lets the cashier choose a printer id for each of four uses and saves the choices together. The
 * constructor copies the stored ids into m_ids, the dropdowns write their picks there, and
 * redraw() fills the dropdowns from it again. OK starts setData() as a detached coroutine, which
 * awaits the shared save and closes the page only on the outcome close. A settings change
 * elsewhere refreshes the printer labels but leaves m_ids alone, so unsaved picks survive.
 */
#include "screens/settings/printing/printers_assignment.h"

#include "screens/settings/printing/printer_record.h"
#include "screens/settings/printing/printer_settings_save.h"
#include "screens/settings/settings_choice.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/scale.h"
#include "widgets/primitives/action_buttons.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

const QStringList& PrintersAssignment::keys()
{
    static const QStringList list { QStringLiteral("receiptsPrinter"), QStringLiteral("paymentPrinter"),
        QStringLiteral("ordersPrinter"), QStringLiteral("reportsPrinter") };
    return list;
}

PrintersAssignment::PrintersAssignment(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("printersAssignment"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(4), Scale::px(16), Scale::px(12));
    column->setSpacing(Scale::px(12));

    // The stored ids as texts: a stored number 2 reads "2".
    const Json settings = DataService::instance().deviceSettings.value_or(Json::object());
    for (const QString& key : keys()) {
        const auto stored = settings.is_object() ? settings.find(key.toStdString()) : settings.end();
        // An absent key and a stored null both fall back to "1". The ids are taken from the
        // settings only here, not on later redraws.
        m_ids.insert(key,
            stored == settings.end() || stored->is_null() ? QStringLiteral("1") : printer_record::textForm(*stored));
        auto* choice = new SettingsChoice(key, this);
        choice->setCaption(translate(key));
        choice->setHint(translate(QStringLiteral("selectPrinter")));
        connect(choice, &SettingsChoice::valueChosen, this, [this, key](const QString& id) {
            m_ids[key] = id;
            redraw();
        });
        m_choices.insert(key, choice);
        column->addWidget(choice);
    }

    auto* actions = new ActionButtons([this] { ok(); }, std::nullopt, [this] { cancel(); });
    actions->setParent(this);
    m_ok = actions->okButton();
    m_cancel = actions->cancelButton();
    m_ok->setObjectName(QStringLiteral("printersAssignmentOk"));
    m_cancel->setObjectName(QStringLiteral("printersAssignmentCancel"));
    column->addWidget(actions);
    column->addStretch(1);
    // Focus given to the form goes to the receipts dropdown, which passes it on to its combo box.
    setFocusProxy(m_choices.value(keys().first()));
    redraw();
    connect(&settings_save::Bus::instance(), &settings_save::Bus::changed, this, &PrintersAssignment::redraw);
}

void PrintersAssignment::redraw()
{
    const Json settings = DataService::instance().deviceSettings.value_or(Json::object());
    SettingsChoice::Items items;
    for (const QString& id : printer_record::ids())
        items.append({ id, printer_record::idLabel(settings, id) });
    for (const QString& key : keys()) {
        SettingsChoice* choice = m_choices.value(key);
        // Items come before the value, because setValue() can only select an id that is already in
        // the list.
        choice->setItems(items);
        choice->setValue(m_ids.value(key));
    }
}

void PrintersAssignment::ok()
{
    // A second OK while a save runs does nothing.
    if (m_saving)
        return;
    startDetached(setData(), QStringLiteral("save the printer assignment"));
}

void PrintersAssignment::keyPressEvent(QKeyEvent* event)
{
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are tested.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ok();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PrintersAssignment::cancel()
{
    close();
}

QCoro::Task<void> PrintersAssignment::setData()
{
    Json changes = Json::object();
    for (const QString& key : keys())
        changes[key.toStdString()] = m_ids.value(key);
    // The form can be destroyed during the wait, so this guard is checked before any member is
    // touched afterwards.
    QPointer<PrintersAssignment> self(this);
    // Set before the first wait, so that a second ok() already finds it.
    m_saving = true;
    m_ok->setEnabled(false);
    const auto outcome = co_await printer_settings_save::storeAndReread(QPointer<QWidget>(this), std::move(changes));
    if (!self || outcome == printer_settings_save::Outcome::gone)
        co_return;
    // Reached for close and stay alike: after stay the button works again, and the next OK sends
    // the ids then held in m_ids.
    m_saving = false;
    m_ok->setEnabled(true);
    if (outcome == printer_settings_save::Outcome::close)
        close();
}

void PrintersAssignment::close()
{
    SettingsPage::closeContaining(this);
}
