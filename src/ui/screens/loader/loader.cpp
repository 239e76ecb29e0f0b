/*
 * Plays an endless ring while a chain of coroutine steps prepares the terminal, then replaces
 * itself with the next screen. The constructor starts initializeData, which waits briefly, reads
 * the settings, logs in the automatic cashier when the preference is on and lets checkPin choose
 * the route. The results go into the shared DataService, from which mainScreenArguments reads the
 * cashier back, so the login has to be over before the route is chosen. Steps that use the widget
 * after a wait look at a QPointer first, because the screen can go meanwhile.
 */
#include "screens/loader/loader.h"

#include "keyboard/escape_route.h"
#include "models/errors/error_exception.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/lpfr_utils.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "widgets/progress_ring.h"

#include <QCoroTimer>
#include <QDebug>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <chrono>

Loader::Loader(QWidget* parent)
    : QWidget(parent)
    , m_ring(new ProgressRing(150, 15, this))
    , m_animation(new QVariantAnimation(this))
{
    // The system back action does not leave this screen.
    escape_route::refuse(this);
    setObjectName(QStringLiteral("loaderPage"));
    setAutoFillBackground(true);
    // The ring takes no keyboard. The page holds no control: while it loads the keyboard rests
    // on the page, named as its ring.
    m_ring->setFocusPolicy(Qt::NoFocus);
    m_ring->setAccessibleName(translate(QStringLiteral("pleaseWait")));
    setAccessibleName(m_ring->accessibleName());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ring, 0, Qt::AlignCenter);

    // The value climbs from 0 to 1 in 1000 ms and starts over without end (loop count -1), so
    // after 250 ms the ring is given 0.25. The animation is only set up here; showEvent starts it.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1000);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, m_ring,
            [this](const QVariant& value) { m_ring->setValue(value.toDouble()); });

    // The coroutine runs at once, but only up to its start delay, so the constructor is over
    // before any request goes out.
    startDetached(initializeData(), QStringLiteral("loader"));
}

void Loader::showEvent(QShowEvent* event)
{
    // Starting a stopped animation begins at its start value, so a screen shown again fills its
    // ring from empty.
    QWidget::showEvent(event);
    m_animation->start();
}

void Loader::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A page covered by the next screen fills no ring.
    m_animation->stop();
}

RouteArguments Loader::mainScreenArguments()
{
    const auto& cashier = DataService::instance().cashier;
    // Having nobody logged in counts like a missing right: both give selectedIndex 4, the settings
    // entry.
    if (cashier && cashier->hasRights(QStringLiteral("invoice")))
        return {};
    return { { QStringLiteral("selectedIndex"), kSettingsMenu } };
}

QCoro::Task<void> Loader::initializeData()
{
    QPointer<Loader> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(kStartDelayMs));
    if (!self)
        co_return;
    // The settings come first and are waited for, so the later steps run with the new ones
    // whenever they could be read.
    co_await setDeviceSettings();
    const DataService& data = DataService::instance();
    if (data.prefs && data.prefs->isOn(pref::prefAutologinEnabled))
        co_await autoLogin();
    // The requests run to their end; only the screen's own steps stop when it is gone.
    if (!self)
        co_return;
    co_await checkPin();
}

QCoro::Task<void> Loader::setDeviceSettings()
{
    OrError<Json> answer;
    // Neither a thrown failure nor an error record ends the chain: initializeData goes on to the
    // login and the fiscal status either way.
    try {
        answer = co_await PosMwUtils::getSettings();
    } catch (const std::exception& e) {
        // A failure answer that is no JSON must not hold the loader up.
        qWarning().noquote() << "the settings could not be read:" << e.what();
        co_return;
    }
    // An error record leaves the settings as they were.
    if (auto* settings = std::get_if<Json>(&answer))
        DataService::instance().deviceSettings = std::move(*settings);
}

QCoro::Task<void> Loader::autoLogin()
{
    // An empty answer is stored too. Nobody is logged in then, the invoice loses its cashier name,
    // and mainScreenArguments picks the settings entry.
    std::optional<Cashier> cashier = co_await PosMwUtils::getUser();
    DataService& data = DataService::instance();
    data.cashier = std::move(cashier);
    data.setTabLength();
    data.invoice.cashier = data.cashier ? data.cashier->name : std::nullopt;
}

QCoro::Task<void> Loader::checkPin()
{
    QPointer<Loader> self(this);
    // The failure is carried out of the handlers in these variables because C++ allows no co_await
    // inside a catch block, and the error dialog has to be awaited.
    QString failure;
    bool failed = false;
    bool pinRequired = false;
    try {
        Status status = co_await LpfrUtils::getStatus();
        // Read before the status is moved away in the next statement. A status without a code list
        // asks for no PIN.
        pinRequired = status.gsc && status.gsc->contains(QStringLiteral("1500"));
        DataService::instance().lpfrStatus = std::move(status);
    } catch (const ErrorException& error) {
        // This handler stands before the general one so that an ErrorException is reported with
        // its own toString text.
        failed = true;
        failure = error.toString();
    } catch (const std::exception& error) {
        failed = true;
        failure = QString::fromUtf8(error.what());
    }
    // The status is already stored at this point; only the dialog and the change of route need the
    // screen.
    if (!self)
        co_return;
    if (failed) {
        co_await goToSettingsScreenOnError(failure);
        co_return;
    }
    if (pinRequired)
        replaceWith(QStringLiteral("cardPin"));
    else
        replaceWith(QString(), mainScreenArguments());
}

QCoro::Task<void> Loader::goToSettingsScreenOnError(QString details)
{
    QPointer<Loader> self(this);
    // The cashier may leave the dialog open for long, so the screen is checked again once it
    // closes.
    co_await showAlertDialog(translate(QStringLiteral("unavailablePfr")),
                             AlertOptions().inContext(this).withDetails(details).withTitle(translate(QStringLiteral("error"))));
    if (!self)
        co_return;
    // After a failed status the settings entry opens whatever rights the cashier has, unlike the
    // choice in mainScreenArguments.
    replaceWith(QString(), { { QStringLiteral("selectedIndex"), kSettingsMenu } });
}

void Loader::replaceWith(const QString& route, const RouteArguments& arguments)
{
    m_animation->stop();
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushReplacementNamed(route, arguments);
}

