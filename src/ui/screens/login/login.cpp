/*
 * Lets a cashier choose a name and type a PIN, and logs the cashier in when the two match. The
 * constructor builds the screen and starts getCashiers, which stores the list and preselects the
 * cashier of the last login. Keypad and dots work on one text controller; the keypad hands the PIN
 * to submitPin, which leaves the verdict to LoginPinCheck. A refusal shows a toast and empties the
 * entry, while a match is stored in DataService before the loading route replaces this one.
 * Through redraw the chooser and the dots follow the selected cashier and the typed text.
 */
#include "screens/login/login.h"

#include "keyboard/escape_route.h"
#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "screens/help/help_icon.h"
#include "screens/login/login_pin_check.h"
#include "screens/screen_background.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "utils/toast_presenter.h"
#include "widgets/home/pin_dots.h"
#include "widgets/numeric_keyboard.h"
#include "widgets/toast_bar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr double kKeyboardMaxWidth = 450;

// The cashier chooser, whose open list stays inside the window: as wide as the longest name allows,
// moved left when it would stand out on the right.
class CashierChooser final : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        // The base class opens and places the list first; the correction below works on that
        // geometry.
        QComboBox::showPopup();
        QWidget* popup = view()->window();
        // The list is a window of its own with global coordinates, so this window's area is mapped
        // to global ones before they are compared.
        const QRect area(window()->mapToGlobal(QPoint(0, 0)), window()->size());
        QRect geometry = popup->geometry();
        // The width is cut first, so that moving the list left cannot push it out on the other
        // side. In a window spanning x 0 to 799, a list at 600 that is 300 wide ends at 899; it is
        // moved to end at 799 and then starts at 500.
        geometry.setWidth(std::min(geometry.width(), area.width()));
        if (geometry.right() > area.right())
            geometry.moveRight(area.right());
        if (geometry.left() < area.left())
            geometry.moveLeft(area.left());
        popup->setGeometry(geometry);
    }
};

QString nameOf(const Cashier& cashier)
{
    // A cashier without a name is treated as one with an empty name, so the chooser and the
    // comparisons work on plain strings.
    return cashier.name.value_or(QString());
}

int pinLengthOf(const Cashier& cashier)
{
    // Without a PIN the length is 0, and no entry can match: LoginPinCheck refuses an empty one as
    // missing and a longer one as wrong.
    return cashier.pin ? static_cast<int>(cashier.pin->size()) : 0;
}

QLabel* avatar(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("loginAvatar"));
    const int radius = Scale::px(48);
    // The side is twice the scaled radius that the style sheet uses as border radius, which keeps
    // the disc round at every scale.
    label->setFixedSize(2 * radius, 2 * radius);
    label->setAlignment(Qt::AlignCenter);
    // The avatar sits on the primary background: a lighter disc keeps it visible.
    label->setStyleSheet(QStringLiteral("#loginAvatar { background: %1; border-radius: %2px; }")
                             .arg(theme_applier::activeTheme().colorScheme.primary.lighter(115).name())
                             .arg(radius));
    label->setPixmap(Icons::pixmap(QStringLiteral("account_circle"), Qt::white, 96));
    return label;
}

} // namespace

Login::Login(QWidget* parent)
    : QWidget(parent)
    , m_pinController(new TextController(QString(), this))
    , m_chooser(new CashierChooser(this))
    , m_pinDots(new PinDots(4, this))
{
    // The system back action does not leave this screen.
    escape_route::refuse(this);
    setObjectName(QStringLiteral("loginPage"));
    // The usual primary focus ring would vanish on the primary ground (the help button's).
    setStyleSheet(focus_ring::toolButtonSheet(theme_applier::activeTheme().colorScheme.primary));
    const DataService& data = DataService::instance();
    // Without loaded preferences the screen works in the ordinary mode, with a name and a PIN.
    m_pinOnly = data.prefs && data.prefs->isOn(pref::pinOnlyLogin);

    // The name is also the selector of the style sheet below; renaming one without the other loses
    // the white text.
    m_chooser->setObjectName(QStringLiteral("loginCashierChooser"));
    // The keyboard keeps typing into the keypad: the chooser never takes the focus.
    m_chooser->setFocusPolicy(Qt::NoFocus);
    QFont chooserFont = m_chooser->font();
    chooserFont.setPixelSize(Scale::fontPx(22));
    m_chooser->setFont(chooserFont);
    m_chooser->setStyleSheet(QStringLiteral("#loginCashierChooser { color: white; background: transparent; border: none; }"
                                            "#loginCashierChooser QAbstractItemView { background: %1; color: white; }"
                                            "#loginCashierChooser QAbstractItemView::item { color: white; padding: %2px %3px; }"
                                            "#loginCashierChooser QAbstractItemView::item:selected"
                                            " { background: rgba(255, 255, 255, 50); }")
                                 .arg(theme_applier::activeTheme().colorScheme.primary.name())
                                 .arg(Scale::px(4))
                                 .arg(Scale::px(8)));
    // Hidden until redraw has names to offer; in PIN-only mode it stays hidden.
    m_chooser->hide();
    // textActivated comes only from a choice by the user, so the index that redraw sets does not
    // call chooseCashier.
    connect(m_chooser, &QComboBox::textActivated, this, &Login::chooseCashier);

    // The expected length goes in as a function, not as a number, because it changes when the list
    // arrives or another cashier is chosen.
    m_keyboard = new NumericKeyboard(
        NumericKeyboardOptions::pinEntry(
            m_pinController, [this] { return m_expectedPinLength; }, [this](const QString& pin) { submitPin(pin); }),
        this);
    m_keyboard->setObjectName(QStringLiteral("loginKeyboard"));
    m_keyboard->setMaximumWidth(Scale::px(kKeyboardMaxWidth));

    // Clearing the controller after a refusal empties the dots through this connection as well.
    connect(m_pinController, &TextController::textChanged, m_pinDots, &PinDots::setText);

    auto* help = new HelpIcon(QStringLiteral("prijava-prodavca"), this);
    help->setObjectName(QStringLiteral("loginHelp"));
    auto* topRow = new QHBoxLayout;
    topRow->addStretch();
    topRow->addWidget(help);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 10, 10, 24));
    column->addLayout(topRow);
    column->addStretch();
    column->addWidget(avatar(this), 0, Qt::AlignHCenter);
    column->addStretch();
    column->addWidget(m_chooser, 0, Qt::AlignHCenter);
    column->addStretch();
    column->addWidget(m_pinDots);
    column->addStretch();
    column->addWidget(m_keyboard, 0, Qt::AlignHCenter);
    column->addStretch();

    // Whoever gives the screen the focus gives it to the keypad.
    setFocusProxy(m_keyboard);
    // Started last: the coroutine begins at once, and its redraw needs the chooser, the dots and
    // the controller in place.
    startDetached(getCashiers(), QStringLiteral("cashier list"));
}

Login::~Login() = default;

QCoro::Task<void> Login::getCashiers()
{
    QPointer<Login> self(this);
    QList<Cashier> cashiers = co_await PosMwUtils::getUsers();
    if (!self)
        co_return;
    m_cashiers = std::move(cashiers);
    // Set for an empty list too. No cashier is selected then, the expected length keeps its
    // starting value of 4, and the signal below still goes out.
    m_loaded = true;
    if (!m_cashiers.isEmpty()) {
        const DataService& data = DataService::instance();
        const auto last = data.prefs ? data.prefs->get(pref::lastLoggedIn) : std::nullopt;
        // The first cashier is the fallback when no last login is stored or its name is no longer
        // in the list. With cashiers A, B and C and a stored name B, the loop replaces A by B and
        // stops.
        m_selectedCashier = m_cashiers.first();
        if (last) {
            for (const Cashier& cashier : m_cashiers) {
                if (nameOf(cashier) == *last) {
                    m_selectedCashier = cashier;
                    break;
                }
            }
        }
        // Set before redraw, which shows as many dots as this number: a PIN of six characters
        // gives six.
        m_expectedPinLength = pinLengthOf(*m_selectedCashier);
    }
    redraw();
    // Emitted after redraw, so listeners find the chooser and the dots already up to date.
    Q_EMIT cashiersLoadedChanged();
}

void Login::redraw()
{
    const bool showChooser = !m_cashiers.isEmpty() && !m_pinOnly;
    if (showChooser) {
        QStringList names;
        for (const Cashier& cashier : m_cashiers)
            names << nameOf(cashier);
        // Clearing and refilling move the current index; the blocker keeps these passing changes
        // from any listener.
        const QSignalBlocker blocker(m_chooser);
        m_chooser->clear();
        m_chooser->addItems(names);
        // The selection has a value whenever the list is not empty, because getCashiers sets both
        // together. findText answers -1 for an unknown name, which becomes 0, the first entry.
        m_chooser->setCurrentIndex(std::max(0, m_chooser->findText(nameOf(*m_selectedCashier))));
        // Measured only now, since the width depends on the names just added.
        fitChooserList();
    }
    m_chooser->setVisible(showChooser);
    m_pinDots->setCount(m_expectedPinLength);
    m_pinDots->setText(m_pinController->text());
}

void Login::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The page's width limits the list's, so a new size calls for a new measurement.
    fitChooserList();
}

void Login::fitChooserList()
{
    // A plain item delegate: it sizes and paints the names alike, where the menu-style one elides
    // names it measured as fitting.
    if (!qobject_cast<QStyledItemDelegate*>(m_chooser->itemDelegate()))
        m_chooser->setItemDelegate(new QStyledItemDelegate(m_chooser));
    QAbstractItemView* view = m_chooser->view();
    view->setTextElideMode(Qt::ElideNone);
    // A longest name of 180 pixels, a frame of 1 on each side and a scroll bar of 16 ask for 198.
    // On a page 200 wide with a scaled margin of 20 the list gets 180. On a page narrower than the
    // margin the limit turns negative, and the outer max makes it 0.
    const int wanted = view->sizeHintForColumn(0) + 2 * view->frameWidth()
        + view->verticalScrollBar()->sizeHint().width();
    view->setMinimumWidth(std::max(0, std::min(wanted, width() - Scale::px(20))));
}

void Login::chooseCashier(const QString& name)
{
    // The chooser delivers only the text, so of two cashiers with the same name the first is
    // taken. A name that is not in the list leaves the selection as it was.
    for (const Cashier& cashier : m_cashiers) {
        if (nameOf(cashier) == name) {
            m_selectedCashier = cashier;
            m_expectedPinLength = pinLengthOf(cashier);
            break;
        }
    }
    m_keyboard->setFocus(Qt::OtherFocusReason);
    redraw();
}

void Login::submitPin(const QString& pin)
{
    // With four positions expected, "12345" is refused for its length before any cashier is
    // compared.
    const LoginDecision decision
        = LoginPinCheck::check(pin, m_expectedPinLength, m_pinOnly, m_selectedCashier, m_cashiers);
    if (!decision.accepted()) {
        // The refusal is a translation key. The translated text is also kept for attemptMessage(),
        // whether or not a toast can be shown.
        m_attemptMessage = translate(decision.refusal);
        showRefusal(m_attemptMessage);
        // Cleared before redraw, which copies the controller's text into the dots.
        m_pinController->clear();
        redraw();
        return;
    }
    m_attemptMessage.clear();
    // An accepted decision carries a cashier in both modes, which is why it can be dereferenced
    // below without a test.
    m_selectedCashier = decision.cashier;
    DataService& data = DataService::instance();
    // Stored before the route changes, because the loader looks up this cashier's rights there to
    // choose the first entry. With automatic login on, the loader first puts its own cashier in
    // this place.
    data.cashier = decision.cashier;
    data.setTabLength();
    data.invoice.cashier = decision.cashier->name;
    // getCashiers preselects this name the next time the screen opens.
    if (data.prefs)
        data.prefs->set(pref::lastLoggedIn, nameOf(*decision.cashier));
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushReplacementNamed(QStringLiteral("loading"));
}

void Login::showRefusal(const QString& message)
{
    ToastPresenter* presenter = ToastPresenter::find(this);
    if (!presenter)
        return;
    // One refusal at a time: a new attempt replaces the bar of the last one.
    if (ToastBar* bar = presenter->currentBar(); bar && bar->color() == getToastColorByType(ToastType::error))
        presenter->closeCurrent();
    // The bar stays until the cashier closes it.
    presenter->enqueue(prepareSnackBar(message, std::numeric_limits<int>::max(), ToastType::error));
}

void Login::paintEvent(QPaintEvent*)
{
    paintScreenBackground(this);
}

