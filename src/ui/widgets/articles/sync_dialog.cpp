/*
 * Builds a card of buttons that exchange one kind of record through the callbacks of a SyncFamily,
 * and runs the chosen operation as a detached coroutine. The static factories fill in the family,
 * so articles, categories and clients share the same operations. m_running is common to the
 * operations and lets one run at a time. After the family's call a QPointer tells whether the
 * dialog still exists; if so, it is closed first and the outcome is then reported in an alert.
 */
#include "widgets/articles/sync_dialog.h"

#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "widgets/primitives/loading_widget.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// True when the device data is a JSON object whose serialNumber is present and not null. Missing
// data or data of another type gives false, and pull() then does nothing.
bool hasSerialNumber()
{
    const auto& device = DataService::instance().deviceData;
    if (!device || !device->is_object())
        return false;
    const auto it = device->find("serialNumber");
    return it != device->end() && !it->is_null();
}

// Adapts a deletion that yields a bool to the Task<void> of SyncFamily::deleteAll. The result is
// dropped, so only an exception reaches the dialog as a failure. Taking the task by value keeps it
// in this coroutine's frame until it has finished.
QCoro::Task<void> discard(QCoro::Task<bool> task)
{
    co_await std::move(task);
}

} // namespace

SyncDialog::SyncDialog(SyncFamily family, QWidget* parent)
    : CornerCloseCard(new QWidget, 40, 40, parent)
    , m_family(std::move(family))
{
    // Reads m_family because the parameter has already been moved from.
    setObjectName(QStringLiteral("syncDialog_") + m_family.name);
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Scale::px(5));
    auto* heading = new QLabel(translate(QStringLiteral("syncData")));
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(Scale::px(10));
    // The order must match the Operation enum, since button() uses the enum value as an index into
    // m_buttons: deleteFromDevice is added third and so answers to deleteAll, which is 2.
    addButton(QStringLiteral("pullChanged"), QStringLiteral("check"));
    addButton(QStringLiteral("pullAll"), QStringLiteral("check"));
    addButton(QStringLiteral("deleteFromDevice"), QStringLiteral("delete_forever"));
    addButton(QStringLiteral("pushToWebWeb"), QStringLiteral("send_to_mobile"));

    connect(button(Operation::pullChanged), &QPushButton::clicked, this,
        [this] { startDetached(pull(true), QStringLiteral("pulling changed records")); });
    connect(button(Operation::pullAll), &QPushButton::clicked, this,
        [this] { startDetached(pull(false), QStringLiteral("pulling all records")); });
    connect(button(Operation::deleteAll), &QPushButton::clicked, this, &SyncDialog::askDelete);
    connect(button(Operation::push), &QPushButton::clicked, this,
        [this] { startDetached(push(), QStringLiteral("pushing all records")); });
    connect(this, &CornerCloseCard::closeRequested, this, &SyncDialog::closeSelf);
    // open() gives the focus to the dialog, which hands it on to the first button.
    setFocusProxy(button(Operation::pullChanged));
}

QPushButton* SyncDialog::addButton(const QString& key, const QString& icon)
{
    auto* button = new QPushButton(translate(key));
    button->setObjectName(QStringLiteral("sync_") + key);
    button->setIcon(Icons::icon(icon, palette().color(QPalette::ButtonText), 20));
    // 220 wide as a rule; a longer translation widens the button rather than being cut.
    button->setMinimumSize(Scale::size(220, 30));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Outside a QDialog a push button reacts to Return only with auto-default on.
    button->setAutoDefault(true);
    // The column must already be installed on body(); the constructor does that before its first
    // call.
    qobject_cast<QVBoxLayout*>(body()->layout())->addWidget(button, 0, Qt::AlignHCenter);
    m_buttons.append(button);
    return button;
}

QPushButton* SyncDialog::button(Operation operation) const
{
    // value() yields null, not a failure, for an index outside the list.
    return m_buttons.value(int(operation));
}

SyncDialog* SyncDialog::articles()
{
    SyncFamily family;
    family.name = QStringLiteral("articles");
    family.pull = [](bool changedOnly) { return PosMwUtils::fetchAllArticles(changedOnly); };
    family.deleteAll = [] { return discard(PosMwUtils::deleteAllArticles()); };
    family.push = [] { return PosMwUtils::sendAllToServer(); };
    family.pullKey = QStringLiteral("syncArticleNr");
    family.pushKey = QStringLiteral("sendAllArticlesFinished");
    return new SyncDialog(std::move(family));
}

SyncDialog* SyncDialog::categories(std::function<void()> onRefresh)
{
    SyncFamily family;
    family.name = QStringLiteral("categories");
    family.pull = [](bool changedOnly) { return PosMwUtils::fetchAllCategories(changedOnly); };
    family.deleteAll = [] { return discard(PosMwUtils::deleteAllCategories()); };
    family.push = [] { return PosMwUtils::sendAllCategoriesToServer(); };
    family.pullKey = QStringLiteral("syncCategoryNr");
    family.pushKey = QStringLiteral("sendAllCategoriesFinished");
    // Left empty by default, in which case pull() skips this step after a failure.
    family.onPullFailed = std::move(onRefresh);
    return new SyncDialog(std::move(family));
}

SyncDialog* SyncDialog::clients()
{
    SyncFamily family;
    family.name = QStringLiteral("clients");
    family.pull = [](bool changedOnly) { return PosMwUtils::fetchAllClients(changedOnly); };
    family.deleteAll = [] { return PosMwUtils::deleteAllClients(); };
    family.push = [] { return PosMwUtils::sendAllClientsToServer(); };
    family.pullKey = QStringLiteral("syncClientNr");
    family.pushKey = QStringLiteral("sendAllClientsFinished");
    return new SyncDialog(std::move(family));
}

// Without a context the root navigator is used. When there is no navigator the dialog is deleted
// here, so the caller must not rely on the pointer after this call.
void SyncDialog::open(QWidget* context, SyncDialog* dialog)
{
    Navigator* navigator = context ? Navigator::of(context) : Navigator::root();
    if (!navigator) {
        delete dialog;
        return;
    }
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
    dialog->setFocus();
}

// Takes the dialog off its navigator, or schedules its deletion when no navigator removes it. The
// deletion is deferred because this also runs from the dialog's own closeRequested signal.
void SyncDialog::closeSelf()
{
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->removeOverlay(this))
        return;
    deleteLater();
}

QCoro::Task<void> SyncDialog::pull(bool changedOnly)
{
    // Without a serial number the pull ends silently: the dialog stays open and operationFinished
    // is not emitted.
    if (m_running || !hasSerialNumber())
        co_return;
    QPointer<SyncDialog> self(this);
    m_running = true;
    LoadingOverlay loading(this);
    loading.show();
    std::optional<qint64> count;
    // Stored for later because co_await is not allowed inside a catch block, and the alert has to
    // be awaited.
    std::exception_ptr failure;
    try {
        count = co_await m_family.pull(changedOnly);
    } catch (...) {
        failure = std::current_exception();
    }
    loading.hide();
    if (!self)
        co_return;
    m_running = false;
    // The copy keeps the message key and the callback usable even if onPullFailed, a listener or a
    // signal handler destroys the dialog.
    const SyncFamily family = m_family;
    if (failure && family.onPullFailed)
        family.onPullFailed();
    // Runs after a failed pull too, unlike in deleteAll().
    DataService::instance().notifyListeners();
    Q_EMIT operationFinished();
    if (self)
        closeSelf();
    if (failure) {
        co_await showAlertDialog(failureText(failure));
        co_return;
    }
    // A failed pull has returned above, so count holds a value. With 12 the text is that of
    // pullKey with p set to 12; with 0 it is that of syncNochange.
    const QString text = *count != 0
        ? translate(family.pullKey, { { QStringLiteral("p"), QString::number(*count) } })
        : translate(QStringLiteral("syncNochange"));
    co_await showAlertDialog(text, AlertOptions().withTitle(translate(QStringLiteral("success"))));
}

void SyncDialog::askDelete()
{
    if (m_running)
        return;
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    YesNoOptions options;
    options.confirmText = translate(QStringLiteral("yes"));
    options.backText = translate(QStringLiteral("no"));
    options.buttonWidth = 100;
    // The question may be answered after this dialog has gone, so the callback holds a QPointer
    // instead of a bare this. deleteAll() tests m_running again, as another operation may have
    // started in the meantime.
    QPointer<SyncDialog> self(this);
    options.onConfirm = [self] {
        if (self)
            startDetached(self->deleteAll(), QStringLiteral("deleting all records"));
    };
    navigator->showOverlay(new YesNoDialog(std::move(options)), { OverlayPlacement::Center, false });
}

QCoro::Task<void> SyncDialog::deleteAll()
{
    if (m_running)
        co_return;
    QPointer<SyncDialog> self(this);
    m_running = true;
    LoadingOverlay loading(this);
    loading.show();
    std::exception_ptr failure;
    try {
        co_await m_family.deleteAll();
    } catch (...) {
        failure = std::current_exception();
    }
    loading.hide();
    if (!self)
        co_return;
    m_running = false;
    // Listeners are told only of a deletion that succeeded; the signal and the closing follow
    // either way.
    if (!failure)
        DataService::instance().notifyListeners();
    Q_EMIT operationFinished();
    if (self)
        closeSelf();
    if (failure)
        co_await showAlertDialog(failureText(failure));
}

QCoro::Task<void> SyncDialog::push()
{
    if (m_running)
        co_return;
    QPointer<SyncDialog> self(this);
    m_running = true;
    LoadingOverlay loading(this);
    loading.show();
    // Copied before the wait because the alert needs it after closeSelf(), when the dialog may be
    // gone.
    const QString pushKey = m_family.pushKey;
    std::exception_ptr failure;
    try {
        co_await m_family.push();
    } catch (...) {
        failure = std::current_exception();
    }
    loading.hide();
    if (!self)
        co_return;
    // Cleared before the signal so that a handler already sees isRunning() as false.
    m_running = false;
    Q_EMIT operationFinished();
    closeSelf();
    if (failure) {
        co_await showAlertDialog(failureText(failure));
        co_return;
    }
    co_await showAlertDialog(
        translate(pushKey), AlertOptions().withTitle(translate(QStringLiteral("success"))));
}
