/*
 * Shows the slides with the device's details laid over them and leads on once the terms are
 * accepted and a device token is held. refresh turns the state of DataService and m_termsAccepted
 * into texts, visibility and focus, then ends in placeChildren, which sets the geometry by hand.
 * login serves both the button and the keys: without a token it starts fetchToken, with one it
 * leaves the page. The first show schedules showTermsOfUse, whose accept signal runs acceptTerms.
 * Both coroutines can outlive the page, so after a wait they reach it through a QPointer.
 */
#include "screens/intro/intro_page.h"

#include "localization/theme_applier.h"
#include "screens/intro/terms_of_use_dialog.h"
#include "utils/detached_task.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/env.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "widgets/carousel.h"
#include "widgets/page_dots.h"
#include "widgets/progress_ring.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcIntro, "esir.intro")

constexpr int kDesktopWidth = 1020; // the "DESKTOP" breakpoint

// Gives the number of slides, 3 when the variable is not set. Zero is accepted and means no
// slides; a negative number is handled like text that does not read, so both "-1" and "abc" log a
// warning and give 3.
int slideCountFromEnv()
{
    const QString text = Env::value(QStringLiteral("INTRO_SLIDE_COUNT"), QStringLiteral("3"));
    bool ok = false;
    const int count = text.trimmed().toInt(&ok);
    if (!ok || count < 0) {
        // Not a whole number: the slides of the default set are shown rather than none.
        qCWarning(lcIntro).noquote() << "INTRO_SLIDE_COUNT is not a whole number:" << text;
        return 3;
    }
    return count;
}

// Keeps an empty value visible as "-", so a label of the bottom bar never looks missing.
QString orDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

// The initialisers follow the order of the members in the header, and that order matters: m_logo,
// the bar's labels, m_errorText and m_spinner take as parent a widget that must have been built
// before them.
IntroPage::IntroPage(QWidget* parent)
    : QWidget(parent)
    , m_slidePrefix(Env::value(QStringLiteral("INTRO_SLIDE_PREFIX"), QStringLiteral("i9100")))
    , m_slideCount(slideCountFromEnv())
    , m_carousel(new Carousel(this))
    , m_dots(new PageDots(this))
    , m_topBand(new QFrame(this))
    , m_logo(new QLabel(m_topBand))
    , m_bottomBar(new QFrame(this))
    , m_branch(new QLabel(m_bottomBar))
    , m_serial(new QLabel(m_bottomBar))
    , m_version(new QLabel(m_bottomBar))
    , m_errorCard(new QFrame(this))
    , m_errorText(new QLabel(m_errorCard))
    , m_loginButton(new QPushButton(this))
    , m_spinner(new ProgressRing(24, 3, m_loginButton))
{
    setObjectName(QStringLiteral("introPage"));
    setFocusPolicy(Qt::StrongFocus);
    // Without preferences the terms count as not accepted, so the button stays hidden and the
    // terms are offered.
    m_termsAccepted = DataService::instance().prefs
        && DataService::instance().prefs->get(pref::termsOfUseAccepted).value_or(false);

    // A slide that does not load is logged but still added as a null pixmap. That keeps one entry
    // per path, so the carousel's page numbers go on matching the dots, whose count is
    // m_slideCount.
    QList<QPixmap> slides;
    for (const QString& path : slidePaths()) {
        QPixmap slide(path);
        if (slide.isNull())
            qCWarning(lcIntro).noquote() << "intro slide missing:" << path;
        slides << slide;
    }
    m_carousel->setSlides(slides);
    m_carousel->setAutoPlay(true);
    connect(m_carousel, &Carousel::pageChanged, this, [this](int index) {
        m_slideIndex = index;
        m_dots->setCurrent(index);
    });
    m_dots->setCount(m_slideCount);

    m_topBand->setObjectName(QStringLiteral("introTopBand"));
    m_topBand->setStyleSheet(QStringLiteral("#introTopBand { background: rgba(0, 0, 0, 140); }"));
    m_logo->setObjectName(QStringLiteral("introLogo"));
    m_logo->setAlignment(Qt::AlignCenter);
    const QPixmap logo(QStringLiteral(":/assets/images/intro-logo.png"));
    if (!logo.isNull())
        m_logo->setPixmap(logo.scaledToHeight(Scale::px(80), Qt::SmoothTransformation));

    m_bottomBar->setObjectName(QStringLiteral("introBottomBar"));
    m_bottomBar->setStyleSheet(QStringLiteral("#introBottomBar { background: rgba(255, 255, 255, 170); }"
                                              "#introBottomBar QLabel { color: #212121; }"));
    auto* bar = new QHBoxLayout(m_bottomBar);
    bar->setContentsMargins(Scale::margins(5, 0, 5, 0));
    m_branch->setObjectName(QStringLiteral("introBranch"));
    m_serial->setObjectName(QStringLiteral("introSerialNumber"));
    m_version->setObjectName(QStringLiteral("introVersion"));
    m_serial->setAlignment(Qt::AlignCenter);
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(m_branch, 1);
    bar->addWidget(m_serial, 1);
    bar->addWidget(m_version, 1);

    m_errorCard->setObjectName(QStringLiteral("introErrorCard"));
    m_errorCard->setStyleSheet(QStringLiteral("#introErrorCard { background: white; border-radius: %1px; }")
                                   .arg(Scale::px(8)));
    auto* card = new QHBoxLayout(m_errorCard);
    card->setContentsMargins(Scale::margins(16, 12, 16, 12));
    auto* errorIcon = new QLabel(m_errorCard);
    errorIcon->setPixmap(Icons::pixmap(QStringLiteral("error"), theme_applier::activeTheme().colorScheme.error, 32));
    m_errorText->setObjectName(QStringLiteral("introErrorText"));
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignCenter);
    card->addWidget(errorIcon);
    card->addWidget(m_errorText, 1);

    m_loginButton->setObjectName(QStringLiteral("introLoginButton"));
    QFont buttonFont = m_loginButton->font();
    buttonFont.setPixelSize(Scale::fontPx(20));
    m_loginButton->setFont(buttonFont);
    // The keyboard rests on the button once it shows (see refresh); Enter there reaches the page,
    // which logs in on it too.
    m_loginButton->setFocusPolicy(Qt::StrongFocus);
    m_loginButton->setStyleSheet(QStringLiteral("#introLoginButton { border-radius: %1px; color: white; }")
                                     .arg(Scale::px(10)));
    m_spinner->setColors(QColor(255, 255, 255, 60), Qt::white);
    connect(m_loginButton, &QPushButton::clicked, this, &IntroPage::login);

    // A change in DataService, such as a token arriving or being refused, comes in through this
    // signal; the direct call after it fills the page for the state that already holds.
    connect(&DataService::instance(), &DataService::changed, this, &IntroPage::refresh);
    refresh();
}

TermsOfUseDialog* IntroPage::termsDialog() const
{
    return m_termsDialog.data();
}

QStringList IntroPage::slidePaths() const
{
    QStringList paths;
    for (int n = 1; n <= m_slideCount; ++n)
        paths << QStringLiteral(":/assets/images/%1-%2.jpg").arg(m_slidePrefix).arg(n);
    return paths;
}

// The breakpoint is scaled like the other sizes, and a window exactly that wide already counts as
// wide. placeChildren also uses the result to choose the button's width.
double IntroPage::viewportFraction() const
{
    return width() >= Scale::px(kDesktopWidth) ? 0.5 : 1.0;
}

// Derives the whole display from the current state and keeps nothing from the last run, so it can
// be called at any time and repeatedly. A new piece of state that affects the display belongs here
// rather than in its caller.
void IntroPage::refresh()
{
    const DataService& data = DataService::instance();
    m_branch->setText(orDash(data.branch()));
    m_serial->setText(orDash(data.serialNumber()));
    m_version->setText(QString::number(data.versionCode()));

    m_loginButton->setVisible(m_termsAccepted);
    // Until the button shows, the page itself holds the keyboard: a focus given to a hidden button
    // would rest on nothing. Once it shows, the keyboard moves on to it.
    if (m_termsAccepted && focusProxy() != m_loginButton) {
        // The button was made visible above, before it is given the focus. The proxy is set once,
        // and the focus moves only if the page itself held it, so an open dialog or another widget
        // keeps the keyboard.
        setFocusProxy(m_loginButton);
        if (window()->focusWidget() == this)
            m_loginButton->setFocus(Qt::OtherFocusReason);
    }
    // An outcome that is not known yet counts as still waiting. With no token, an unset or true
    // isAuthorized shows the spinner and false shows "repeat"; with a token the spinner is off and
    // the text is "login", whatever isAuthorized says.
    const bool waiting = !data.authData && data.isAuthorized.value_or(true);
    m_spinner->setVisible(waiting);
    m_spinner->setSpinning(waiting);
    if (data.authData)
        m_loginButton->setText(translate(QStringLiteral("login")));
    else if (!waiting)
        m_loginButton->setText(translate(QStringLiteral("repeat")));
    else
        m_loginButton->setText(QString());
    // While the spinner stands in for its text, the button is still the way in.
    m_loginButton->setAccessibleName(
        m_loginButton->text().isEmpty() ? translate(QStringLiteral("login")) : QString());

    // Only an outcome that is present and false is a refusal; an unset one must not flash the
    // error card while the fetch runs.
    const bool refused = data.isAuthorized.has_value() && !*data.isAuthorized;
    // The text falls back to the general message when no specific error is held, and the serial
    // number, or "-", is filled in for "p".
    m_errorCard->setVisible(refused);
    if (refused) {
        m_errorText->setText(translate(data.authError.value_or(QStringLiteral("deviceRegisteredErrorOther")),
                                       { { QStringLiteral("p"), orDash(data.serialNumber()) } }));
    }
    // The error text changes the card's height and the accepted terms move the dots, so the
    // geometry is worked out again after the contents are set.
    placeChildren();
}

// The overlays lie on top of a carousel that fills the page, which is why no layout manages them.
// It needs the current texts and m_termsAccepted, so it runs at the end of refresh as well as on a
// resize.
void IntroPage::placeChildren()
{
    const int w = width();
    const int h = height();
    m_carousel->setGeometry(rect());
    m_carousel->setViewportFraction(viewportFraction());

    const int barHeight = Scale::px(30);
    m_bottomBar->setGeometry(0, h - barHeight, w, barHeight);
    m_topBand->setGeometry(0, 0, w, Scale::px(120));
    m_logo->setGeometry(m_topBand->rect());

    const int side = Scale::px(25);
    const int buttonHeight = Scale::px(50);
    // At a scale of 1, a page 600 wide gives a button of 550 with 25 free on either side. A page
    // 1200 wide has a fraction of 0.5, so the button takes the smaller of 400 and 1150 and starts
    // at 400.
    int buttonWidth = w - 2 * side;
    if (viewportFraction() < 1.0)
        buttonWidth = std::min(w / 3, buttonWidth);
    const int buttonTop = h - Scale::px(35) - buttonHeight;
    m_loginButton->setGeometry((w - buttonWidth) / 2, buttonTop, buttonWidth, buttonHeight);
    // The spinner is a child of the button, so its position is relative to the button and not to
    // the page.
    m_spinner->move((buttonWidth - m_spinner->width()) / 2, (buttonHeight - m_spinner->height()) / 2);

    const QSize dots = m_dots->sizeHint();
    // Until the button shows, the dots take its place: their lower edge stands where the button's
    // lower edge would be, and it moves up to the button's top once the terms are accepted.
    const int dotsBottom = m_termsAccepted ? buttonTop : h - Scale::px(35);
    m_dots->setGeometry((w - dots.width()) / 2, dotsBottom - dots.height(), dots.width(), dots.height());

    const int cardWidth = std::min(w - 2 * side, Scale::px(520));
    m_errorCard->setFixedWidth(cardWidth);
    // The wrapped text makes the height depend on the width. A layout without such a dependence
    // reports -1, and then the size hint is used.
    const int cardHeight = m_errorCard->heightForWidth(cardWidth) > 0 ? m_errorCard->heightForWidth(cardWidth)
                                                                       : m_errorCard->sizeHint().height();
    m_errorCard->setGeometry((w - cardWidth) / 2, h - Scale::px(140) - cardHeight, cardWidth, cardHeight);

    // The last one raised lies on top, so the login button stays clickable where the others
    // overlap it. The carousel is not raised and remains below them.
    m_topBand->raise();
    m_bottomBar->raise();
    m_dots->raise();
    m_errorCard->raise();
    m_loginButton->raise();
}

void IntroPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

// The focus is taken on each show and passes to the button once that is the focus proxy. The terms
// are scheduled on the first show only; the page is the timer's context, so nothing fires after
// its destruction, and the acceptance is checked when the delay ends.
void IntroPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    QTimer::singleShot(kTermsDelayMs, this, [this] {
        if (!m_termsAccepted)
            showTermsOfUse();
    });
}

void IntroPage::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return QWidget::keyPressEvent(event);
    event->accept();
    // One press, one action: the release and the repeats of a held key do nothing.
    if (!event->isAutoRepeat())
        login();
}

// The releases of the keys handled above are accepted here so that they do not travel on to a
// parent widget.
void IntroPage::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void IntroPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The device's language arrives while the intro shows.
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

// Goes through the conditions in order: accepted terms, then a token, then the route. A press that
// finds no token only starts the fetch; the user presses again once the token has arrived.
void IntroPage::login()
{
    if (!m_termsAccepted)
        return;
    DataService& data = DataService::instance();
    if (!data.authData) {
        if (m_fetching)
            return; // the fetch this screen started is still on its way
        // A QCoro task runs at once up to its first wait, so m_fetching is already set and the old
        // outcome cleared when refresh draws the waiting state.
        startDetached(fetchToken(), QStringLiteral("device token fetch"));
        refresh();
        return;
    }
    // Missing preferences mean no automatic login.
    const bool autologin = data.prefs && data.prefs->isOn(pref::prefAutologinEnabled);
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushReplacementNamed(autologin ? QStringLiteral("loading") : QStringLiteral("login"));
}

// m_fetching must be reset on both ways out, or login would ignore further presses while no token
// is held. An exception is passed on to whoever runs the task, after the reset.
QCoro::Task<void> IntroPage::fetchToken()
{
    QPointer<IntroPage> self(this);
    m_fetching = true;
    try {
        // Clears the last outcome before its first wait, so the button shows the progress
        // indicator until the new one is known.
        co_await DataService::instance().getAuthData(true);
    } catch (...) {
        if (self)
            self->m_fetching = false;
        throw;
    }
    if (self)
        self->m_fetching = false;
}

// Prefers the root navigator and falls back to the one around this page. m_termsDialog is a
// QPointer that becomes null when the dialog is destroyed, so a second call opens nothing while
// the first dialog lives.
void IntroPage::showTermsOfUse()
{
    Navigator* navigator = Navigator::root() ? Navigator::root() : Navigator::of(this);
    if (!navigator || m_termsDialog)
        return;
    m_termsDialog = new TermsOfUseDialog;
    connect(m_termsDialog, &TermsOfUseDialog::acceptRequested, this,
            [this] { startDetached(acceptTerms(), QStringLiteral("terms of use")); });
    navigator->showOverlay(m_termsDialog, { OverlayPlacement::Center, false });
}

// Records the acceptance only after the setting has been sent without an error. On a failure the
// dialog stays open with its button enabled again, so the user can retry. Page and dialog may each
// disappear during a wait, hence the separate guarded pointers.
QCoro::Task<void> IntroPage::acceptTerms()
{
    QPointer<IntroPage> self(this);
    QPointer<TermsOfUseDialog> dialog = m_termsDialog;
    if (dialog)
        dialog->setBusy(true);
    Json settings = Json::object();
    settings["syncReceipts"] = true;
    // The outcome is carried out of the try block in a flag because C++ allows no co_await inside
    // a catch handler, and the error message below has to be awaited.
    bool stored = false;
    try {
        const OrError<bool> answer = co_await PosMwUtils::setSettingsFromMap(settings);
        stored = !isError(answer);
    } catch (const std::exception&) {
        stored = false; // a failure answer that is no JSON
    }
    if (dialog)
        dialog->setBusy(false);
    if (!stored) {
        if (dialog) {
            co_await showMyDialog(dialog.data(), translate(QStringLiteral("setSyncReceiptsError")),
                                  translate(QStringLiteral("error")));
        }
        co_return;
    }
    // Stored outside the check for the page: the acceptance holds for the next start even if the
    // page has gone in the meantime.
    DataService& data = DataService::instance();
    if (data.prefs)
        data.prefs->set(pref::termsOfUseAccepted, true);
    // The login button shows before the terms close, so that the keyboard they give back finds it.
    if (self) {
        self->m_termsAccepted = true;
        self->refresh();
    }
    if (dialog) {
        if (Navigator* navigator = Navigator::of(dialog))
            navigator->removeOverlay(dialog);
    }
}
