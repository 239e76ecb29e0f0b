/*
 * Asks for the code of the security element and has it checked, in one of two forms chosen once at
 * construction: a six-character PAK typed into a field, or a four-digit PIN entered on an
 * on-screen keypad. Both forms share one text controller and end in submitPin(), which rejects a
 * wrong length itself and otherwise starts verify(). An accepted code replaces the screen with
 * "loading"; a refusal stores its message, clears the entry and goes through redraw(), which
 * derives the changing parts of the screen from the members. Separately, getData() fetches the
 * details shown when the header is tapped.
 */
#include "screens/card_pin/card_pin.h"

#include "keyboard/escape_route.h"
#include "keyboard/tab_chain.h"
#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "screens/card_pin/card_pin_info.h"
#include "screens/help/help_icon.h"
#include "screens/screen_background.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/lpfr_utils.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/home/pin_dots.h"
#include "widgets/numeric_keyboard.h"
#include "widgets/pak_field.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr double kKeyboardMaxWidth = 450;

// Missing settings, a missing entry or a value that is not a JSON boolean all count as off: the
// string "true" gives false, and so does the number 1.
bool vpfrEnabled()
{
    const auto& settings = DataService::instance().deviceSettings;
    if (!settings || !settings->is_object())
        return false;
    const auto it = settings->find("vpfrEnabled");
    return it != settings->end() && it->is_boolean() && it->get<bool>();
}

QToolButton* iconButton(const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    // Reached by Tab, not taken by a tap: a tap on the eye must leave the typed digits to the keypad.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The code length is computed from m_isVpfr in the initialiser list, and members are initialised
// in the order of their declaration, so m_isVpfr has to stay declared before m_codeLength. The
// mode is not read again later: a changed setting takes effect on the next screen built.
CardPin::CardPin(QWidget* parent)
    : QWidget(parent)
    , m_isVpfr(vpfrEnabled())
    , m_codeLength(m_isVpfr ? 6 : 4)
    , m_pinController(new TextController(QString(), this))
    , m_header(iconButton(QStringLiteral("cardPinHeader"), this))
    , m_prompt(new QLabel(this))
    , m_statusLine(new QLabel(this))
    , m_eye(iconButton(QStringLiteral("cardPinEye"), this))
    , m_close(iconButton(QStringLiteral("cardPinClose"), this))
{
    // The system back action does not leave this screen.
    escape_route::refuse(this);
    setObjectName(QStringLiteral("cardPinPage"));
    const DataService& data = DataService::instance();
    // Without stored preferences the code starts hidden.
    m_showCode = data.prefs && data.prefs->get(pref::cardPinIsVisible);
    const QColor secondary = theme_applier::activeTheme().colorScheme.secondary;
    // The usual primary focus ring would vanish on the primary ground (help, close, header, eye).
    setStyleSheet(focus_ring::toolButtonSheet(theme_applier::activeTheme().colorScheme.primary));

    m_header->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_header->setIcon(Icons::icon(m_isVpfr ? QStringLiteral("shield") : QStringLiteral("credit_card"), secondary, 64));
    m_header->setIconSize(Scale::size(64, 64));
    m_header->setStyleSheet(QStringLiteral("#cardPinHeader { color: %1; }").arg(secondary.name()));
    connect(m_header, &QToolButton::clicked, this, &CardPin::showInformation);

    QFont titleFont = m_prompt->font();
    titleFont.setPixelSize(Scale::fontPx(22));
    m_prompt->setFont(titleFont);
    m_prompt->setObjectName(QStringLiteral("cardPinPrompt"));
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setWordWrap(true);
    m_prompt->setStyleSheet(QStringLiteral("color: %1;").arg(secondary.name()));
    m_statusLine->setObjectName(QStringLiteral("cardPinStatusLine"));
    m_statusLine->setAlignment(Qt::AlignCenter);
    m_statusLine->setStyleSheet(QStringLiteral("color: %1;").arg(secondary.name()));

    // The size matches the one redraw() asks for when it makes the eye's icon, 32 for the PAK and
    // 24 for the PIN; change both together.
    m_eye->setIconSize(m_isVpfr ? Scale::size(32, 32) : Scale::size(24, 24));
    // A toggle: checked while the PIN is shown.
    m_eye->setCheckable(true);
    m_eye->setAccessibleName(translate(QStringLiteral("showPin")));
    // Connected to clicked, not toggled: redraw() calls setChecked(), which emits toggled but not
    // clicked, so updating the button cannot flip the setting back.
    connect(m_eye, &QToolButton::clicked, this, &CardPin::toggleShowCode);

    m_close->setIcon(Icons::icon(QStringLiteral("close"), secondary, 24));
    m_close->setIconSize(Scale::size(24, 24));
    m_close->setAccessibleName(translate(QStringLiteral("close")));
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->pushReplacementNamed(QString());
    });

    auto* codeRow = new QHBoxLayout;
    codeRow->addStretch();
    if (m_isVpfr) {
        // The field works on the shared controller itself, so clearing the controller in refuse()
        // concerns this field too.
        m_pakField = new PakField(m_codeLength, m_pinController, this);
        connect(m_pakField, &PakField::completed, this, &CardPin::submitPin);
        codeRow->addWidget(m_pakField);
        codeRow->addSpacing(Scale::px(15));
    } else {
        m_pinDots = new PinDots(m_codeLength, this);
        m_pinDots->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The dots hold no input of their own: they follow the controller, which the keypad below
        // is also given.
        connect(m_pinController, &TextController::textChanged, m_pinDots, &PinDots::setText);
        codeRow->addWidget(m_pinDots);
        codeRow->addSpacing(Scale::px(10));
    }
    codeRow->addWidget(m_eye);
    codeRow->addStretch();

    auto* topRight = new QHBoxLayout;
    topRight->setContentsMargins(Scale::margins(10, 10, 10, 0));
    topRight->addStretch();
    auto* help = new HelpIcon(QStringLiteral("unos-pin-koda-bezbednosnog-elementa"), this);
    help->setObjectName(QStringLiteral("cardPinHelp"));
    topRight->addWidget(help);
    topRight->addWidget(m_close);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, Scale::px(16));
    column->addLayout(topRight);
    // The PAK form uses fixed gaps and a single stretch at the bottom, so its content sits at the
    // top. The PIN form puts stretches between the parts and spreads them over the height.
    if (m_isVpfr)
        column->addSpacing(Scale::px(20));
    else
        column->addStretch();
    column->addWidget(m_header, 0, Qt::AlignHCenter);
    column->addSpacing(Scale::px(20));
    column->addWidget(m_prompt);
    column->addWidget(m_statusLine);
    if (m_isVpfr)
        column->addSpacing(Scale::px(20));
    else
        column->addStretch();
    column->addLayout(codeRow);
    if (!m_isVpfr) {
        column->addStretch();
        m_keyboard = new NumericKeyboard(
            NumericKeyboardOptions::pinEntry(
                m_pinController, [this] { return m_codeLength; }, [this](const QString& pin) { submitPin(pin); }),
            this);
        m_keyboard->setObjectName(QStringLiteral("cardPinKeyboard"));
        m_keyboard->setMaximumWidth(Scale::px(kKeyboardMaxWidth));
        column->addWidget(m_keyboard, 0, Qt::AlignHCenter);
    }
    column->addStretch();

    // Reading order; the code entry still takes the keyboard first.
    QList<QWidget*> order { help, m_close, m_header };
    if (m_pakField)
        order << m_pakField;
    order << m_eye;
    if (m_keyboard)
        order << m_keyboard;
    keepTabOrder(this, order);

    // Needs the mode's entry widget to exist already, since it passes the show or hide state on to
    // it.
    redraw();
    // Whoever gives the screen the focus gives it to the code entry.
    if (m_pakField)
        setFocusProxy(m_pakField);
    else
        setFocusProxy(m_keyboard);
    // Started last because a QCoro task runs at once up to its first suspension, and getData()
    // ends in redraw(), which needs the widgets built above.
    startDetached(getData(), QStringLiteral("card PIN data"));
}

CardPin::~CardPin() = default;

QCoro::Task<void> CardPin::getData()
{
    // The screen can be closed and destroyed while an answer is awaited. The guarded pointer turns
    // null then, and it is checked after each wait before a member is touched.
    QPointer<CardPin> self(this);
    // Starts out as an error, so that an exception leaves the variant without a Json and the
    // certificate stays unset.
    OrError<Json> certificate = ErrorResponse {};
    try {
        certificate = co_await PosMwUtils::getCertificate();
    } catch (const std::exception&) {
        // A failure answer that is no JSON: no certificate lines, as for an error record.
    }
    if (!self)
        co_return;
    // An error record in place of the certificate shows no certificate lines.
    if (auto* record = std::get_if<Json>(&certificate))
        m_certificate = std::move(*record);
    std::optional<InternalStatus> internal = co_await LpfrUtils::getInternalStatus();
    if (!self)
        co_return;
    m_internalStatus = std::move(internal);
    // State first, then the redraw, then the signal: a listener finds the data in place and the
    // screen up to date.
    m_dataLoaded = true;
    redraw();
    Q_EMIT dataLoadedChanged();
}

// Collects a snapshot for the texts. The processor status is read afresh on each call, while the
// certificate and internal status are those of getData() and stay at their initial values until it
// has finished.
CardPinInfo CardPin::info() const
{
    CardPinInfo info;
    info.certificate = m_certificate;
    info.status = DataService::instance().lpfrStatus;
    info.internalStatus = m_internalStatus;
    info.isVpfr = m_isVpfr;
    return info;
}

QString CardPin::informationText() const
{
    return info().text();
}

void CardPin::showInformation()
{
    // The root navigator is preferred and the nearest one is the fallback; with neither, the tap
    // does nothing. The text is built at this moment, so a dialog opened before getData() finishes
    // does not gain the later details.
    Navigator* navigator = Navigator::root() ? Navigator::root() : Navigator::of(this);
    if (!navigator)
        return;
    YesNoOptions options;
    options.text = informationText();
    options.hideBack = true;
    auto* dialog = new YesNoDialog(options);
    dialog->setObjectName(QStringLiteral("cardPinInformation"));
    navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
}

void CardPin::toggleShowCode()
{
    m_showCode = !m_showCode;
    DataService& data = DataService::instance();
    // Stored so that the next screen opens with the same choice; without preferences it lasts only
    // as long as this screen.
    if (data.prefs)
        data.prefs->set(pref::cardPinIsVisible, m_showCode);
    redraw();
}

void CardPin::submitPin(const QString& code)
{
    if (m_submitting)
        return; // one check at a time
    // All three go together, or the attempts left from an earlier refusal would appear under a
    // mere length error. For example, "12" in the four-digit form sets only the message, and the
    // status line then shows "-" as its status word.
    m_pinMessage.reset();
    m_pinAttemptsLeft.reset();
    m_pinStatusWord.reset();
    if (code.isEmpty())
        m_pinMessage = translate(m_isVpfr ? QStringLiteral("requiredPak") : QStringLiteral("requiredPin"));
    else if (code.size() != m_codeLength)
        m_pinMessage = translate(m_isVpfr ? QStringLiteral("wrongPAK") : QStringLiteral("wrongPIN"));
    if (m_pinMessage) {
        refuse();
        return;
    }
    startDetached(verify(code), QStringLiteral("card PIN check"));
}

// The code is taken by value: the coroutine keeps its own copy across the wait, whereas a
// reference could outlive the caller's string.
QCoro::Task<void> CardPin::verify(QString code)
{
    QPointer<CardPin> self(this);
    // Set before the first wait, so a second submission arriving meanwhile is turned away in
    // submitPin().
    m_submitting = true;
    const VerifyPinResponse answer = co_await LpfrUtils::verifyPin(code);
    if (!self)
        co_return;
    m_submitting = false;
    const QString statusCode = answer.statusCode.value_or(QString());
    if (statusCode == QLatin1String(kAcceptedCode)) {
        if (Navigator* navigator = Navigator::of(this))
            navigator->pushReplacementNamed(QStringLiteral("loading"));
        co_return;
    }
    // The local processor's refusals are told apart by their status code.
    const QString key = m_isVpfr ? QStringLiteral("wrongPAK") : QString(QStringLiteral("wrongPIN_") + statusCode);
    m_pinMessage = translate(key);
    m_pinAttemptsLeft = answer.attemptsLeft;
    m_pinStatusWord = answer.secureElementStatusCode;
    refuse();
}

// Callers set the message members first, since redraw() reads them. Clearing the controller
// empties the dots through textChanged, and a PAK field gets the focus back for another try.
void CardPin::refuse()
{
    m_pinController->clear();
    if (m_pakField)
        m_pakField->setFocus(Qt::OtherFocusReason);
    redraw();
    Q_EMIT refused();
}

// Can be called at any time after construction of the widgets, as it works from the current
// members and the shared status. The header shows "-" until a status with a uid is known.
void CardPin::redraw()
{
    const auto& status = DataService::instance().lpfrStatus;
    m_header->setText(status && status->uid ? *status->uid : QStringLiteral("-"));
    // Named after the processor it stands for; tapping it shows the information.
    m_header->setAccessibleName(info().uidLine());
    m_header->setAccessibleDescription(translate(QStringLiteral("infoView")));
    if (m_pinMessage) {
        m_prompt->setText(*m_pinMessage);
        const QString word = m_pinStatusWord.value_or(QStringLiteral("-"));
        // Tests whether a count was given, not its value: zero attempts left is still shown as 0.
        if (m_pinAttemptsLeft) {
            m_statusLine->setText(translate(QStringLiteral("wrongPINAttemptsStatusCode"),
                                            { { QStringLiteral("p"), QString::number(*m_pinAttemptsLeft) },
                                              { QStringLiteral("sw"), word } }));
        } else {
            m_statusLine->setText(translate(QStringLiteral("wrongPINStatusCode"), { { QStringLiteral("sw"), word } }));
        }
    } else {
        m_prompt->setText(translate(m_isVpfr ? QStringLiteral("insertSecurePak") : QStringLiteral("insertSecurePin")));
    }
    // Hidden while there is no message, so the line needs no text of its own in that case.
    m_statusLine->setVisible(m_pinMessage.has_value());
    const QColor secondary = theme_applier::activeTheme().colorScheme.secondary;
    m_eye->setChecked(m_showCode);
    m_eye->setIcon(Icons::icon(m_showCode ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), secondary,
                               m_isVpfr ? 32 : 24));
    if (m_pinDots)
        m_pinDots->setShowText(m_showCode);
    if (m_pakField)
        m_pakField->setShowText(m_showCode);
}

// Qt paints a parent before its child widgets, so this ground lies beneath the buttons and texts.
void CardPin::paintEvent(QPaintEvent*)
{
    paintScreenBackground(this);
}

