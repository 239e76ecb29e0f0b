/*
 * Paints the total as one custom button and turns mouse, keys and state changes into its actions.
 * Each change signal of DataService repaints the button, tells screen readers that its name
 * changed, restarts the flash and starts a save of the position's bill. A short press or Enter
 * ends in tap, while the hold timer or Delete ends in longPress. The height follows the top-level
 * window, which is watched through an event filter that moves along when the button lands in
 * another window.
 */
#include "screens/sales/main_button.h"

#include "keyboard/escape_route.h"
#include "layouts/bill_sheet.h"
#include "layouts/home_geometry.h"
#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/formats.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "widgets/primitives/painted_button_accessible.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>

namespace {

// Linear blend of each channel, alpha included: t = 0 gives `from`, t = 1 gives `to`, and 0.5 lies
// halfway. Keep t between 0 and 1, since fromRgbF expects channels in that range.
QColor mix(const QColor& from, const QColor& to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
        float(from.greenF() + (to.greenF() - from.greenF()) * t),
        float(from.blueF() + (to.blueF() - from.blueF()) * t),
        float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

// Escape goes back; Enter presses the focused answer, which is confirm until Tab moves on.
void bindDialogKeys(YesNoDialog* dialog)
{
    // Without autoDefault a QPushButton reacts to Space but not to Enter.
    for (QPushButton* button : dialog->buttons())
        button->setAutoDefault(true);
    if (QPushButton* back = dialog->backButton()) {
        escape_route::onEscape(dialog, [back] {
            back->click();
            return true;
        });
    }
}

} // namespace

MainButton::MainButton(double width, QWidget* parent)
    : QWidget(parent)
    , m_width(width)
    , m_longPressTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("mainButton"));
    // A screen reader reads it as a button named by what it shows.
    painted_button_accessible::expose(staticMetaObject.className(),
        { [](QWidget* button) { static_cast<MainButton*>(button)->tap(); },
            [](const QWidget* button) {
                const auto* total = static_cast<const MainButton*>(button);
                return total->title() + total->amountText();
            } });
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(Scale::px(width));
    applyHeight();
    m_longPressTimer->setSingleShot(true);
    m_longPressTimer->setInterval(kLongPressMs);
    // The flag is set before the action, so the mouse release that follows the hold does not count
    // as a tap as well.
    connect(m_longPressTimer, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        longPress();
    });
    // The accessible name contains the amount, so it has to be announced as changed along with the
    // repaint.
    connect(&DataService::instance(), &DataService::changed, this, [this] {
        update();
        QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameChanged);
        onAddToInvoice();
    });
    // The flash colour exists from the first frame on; the first build flashes and saves too.
    QTimer::singleShot(0, this, [this] {
        setUpFlash();
        onAddToInvoice();
    });
}

QString MainButton::title() const
{
    return translate(QStringLiteral("total"));
}

QString MainButton::amountText() const
{
    // The leading space lets paintEvent and the accessible name join title and amount directly;
    // paintEvent trims it when the amount gets its own line.
    return QStringLiteral(" (") + getDoubleInPriceFormat(DataService::instance().currentSum())
        + QStringLiteral(" RSD)");
}

std::optional<QColor> MainButton::background() const
{
    // No value means that the flash is not set up yet, and paintEvent then falls back to the
    // palette's button colours.
    if (!m_flash)
        return std::nullopt;
    const ColorScheme& scheme = theme_applier::activeTheme().colorScheme;
    const QColor flash = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    return mix(scheme.primary, flash, m_flash->currentValue().toDouble());
}

void MainButton::setUpFlash()
{
    if (m_flash)
        return;
    m_flash = new QVariantAnimation(this);
    m_flash->setStartValue(0.0);
    m_flash->setEndValue(1.0);
    m_flash->setDuration(kFlashMs);
    // QWidget::update has several overloads; the empty qOverload picks the one without arguments,
    // which drops the animated value. The paint reads it again through background().
    connect(m_flash, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The signal comes at the end of both halves. Only the forward half starts another run, so a
    // full flash takes 2 x 300 ms and then rests at 0.0.
    connect(m_flash, &QVariantAnimation::finished, this, [this] {
        // There and back: the button ends in the primary colour.
        if (m_flash->direction() == QAbstractAnimation::Forward) {
            m_flash->setDirection(QAbstractAnimation::Backward);
            m_flash->start();
        }
    });
    m_flash->setCurrentTime(0);
}

void MainButton::onAddToInvoice()
{
    // The position has to be read before stop and start, because starting a stopped animation
    // rewinds it. A change when the fading colour stands at 120 ms climbs again from 120 to 300,
    // then fades back.
    if (m_flash) {
        // A change during a flash starts it again from where the colour stands.
        const int at = m_flash->currentTime();
        m_flash->stop();
        m_flash->setDirection(QAbstractAnimation::Forward);
        m_flash->start();
        m_flash->setCurrentTime(at);
    }
    // The save stands outside the flash condition, so it also runs while there is no animation. It
    // is detached: the button does not wait for it to finish.
    startDetached(
        DataService::instance().updatePositionInvoice(), QStringLiteral("saving the position's bill"));
}

void MainButton::tap()
{
    bill_sheet::show(this);
}

void MainButton::longPress()
{
    // A sum of zero ends here without a question, and so does a missing navigator. The dialog is
    // created only after both checks, so no early return leaves one behind.
    DataService& data = DataService::instance();
    if (data.currentSum() == 0)
        return;
    Navigator* navigator = Navigator::root() ? Navigator::root() : Navigator::of(this);
    if (!navigator)
        return;
    YesNoOptions options;
    options.text = translate(QStringLiteral("clearInvoice"));
    // The callback captures nothing and fetches the service anew, so it does not depend on this
    // button still existing when the answer comes.
    options.onConfirm = [] {
        DataService& service = DataService::instance();
        service.clearInvoice();
        service.cleanExternal();
    };
    auto* dialog = new YesNoDialog(options);
    dialog->setObjectName(QStringLiteral("clearInvoiceDialog"));
    bindDialogKeys(dialog);
    // The confirm button gets the focus only once the dialog is up, which is what makes Enter
    // confirm straight away.
    navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
    if (dialog->confirmButton())
        dialog->confirmButton()->setFocus(Qt::OtherFocusReason);
}

QSize MainButton::sizeHint() const
{
    return { Scale::px(m_width), height() };
}

void MainButton::applyHeight()
{
    const QWidget* top = m_window ? m_window.data() : window();
    // The geometry helper works in unscaled units, so the pixel height is divided by the scale
    // factor first: 1400 px at factor 2 gives 700. The same 700 stands in while the button has no
    // window other than itself.
    const double screenHeight = top && top != this ? top->height() / Scale::factor() : 700;
    setFixedHeight(Scale::px(home_geometry::horecaButtonHeight(screenHeight)));
}

void MainButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The top-level window can differ from one show to the next. The filter is taken off the old
    // window first, so that its resizes no longer set the height; m_window reads null if that
    // window was destroyed.
    if (window() != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    applyHeight();
}

void MainButton::hideEvent(QHideEvent* event)
{
    // Nothing held or flashing goes on out of sight: the button comes back in its own colour.
    m_longPressTimer->stop();
    // With the press forgotten, a release that arrives after hiding does nothing.
    m_pressed = false;
    if (m_flash && m_flash->state() == QAbstractAnimation::Running) {
        // stop() does not emit finished, so the backward half is not started here. Direction and
        // time are then reset for the next flash.
        m_flash->stop();
        m_flash->setDirection(QAbstractAnimation::Forward);
        m_flash->setCurrentTime(0);
    }
    QWidget::hideEvent(event);
}

bool MainButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        applyHeight();
    // The resize is only observed; passing it on lets the window handle it as usual.
    return QWidget::eventFilter(watched, event);
}

void MainButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void MainButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    // Each press starts with a clean flag, whatever the last hold left in it.
    m_longPressed = false;
    m_longPressTimer->start();
}

void MainButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    m_longPressTimer->stop();
    // Sliding off the button before letting go cancels the tap, and a press that already ran as a
    // long press does not tap either.
    if (!m_longPressed && rect().contains(event->position().toPoint()))
        tap();
    m_longPressed = false;
}

void MainButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        tap();
        return;
    case Qt::Key_Delete:
        longPress();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MainButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<QColor> flash = background();
    const QColor fill = flash ? *flash : palette().color(QPalette::Button);
    // The ring suits the fill at rest (the primary colour); a flash passes.
    const focus_ring::FilledRing ring = focus_ring::ringOnFill(theme_applier::activeTheme().colorScheme.primary);
    // The fill draws back by the ring's width where the ring needs clear space, otherwise by one
    // pixel for the smoothed edge. The ring's radius grows by the same inset to keep both curves
    // parallel.
    const double inset = ring.clearFill ? ring.ring.width() : 1;
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath shape;
    shape.addRoundedRect(area, Scale::exact(20), Scale::exact(20));
    painter.fillPath(shape, fill);
    if (hasFocus())
        focus_ring::paint(painter, QRectF(rect()), ring.ring, Scale::exact(20) + inset);

    QFont font = this->font();
    font.setPixelSize(Scale::fontPx(20));
    painter.setFont(font);
    painter.setPen(flash ? QColor(Qt::white) : palette().color(QPalette::ButtonText));
    const QString first = title();
    const QString second = amountText();
    const QFontMetrics metrics(font);
    const QRectF text = area.adjusted(Scale::exact(12), 0, -Scale::exact(12), 0);
    // One line while both pieces fit, else the amount wraps onto a second line.
    if (metrics.horizontalAdvance(first + second) <= text.width()) {
        painter.drawText(text, Qt::AlignCenter, first + second);
    } else {
        const QString amount = second.trimmed();
        painter.drawText(text, Qt::AlignCenter,
            first + QLatin1Char('\n') + metrics.elidedText(amount, Qt::ElideRight, int(text.width())));
    }
}
