/*
 * Runs a cash-register style entry panel: digits collect in one text buffer, and the key pressed
 * next decides what the number means. X, price and % move the buffer into the pending values of
 * DataService's legacyInputData, while PLU takes it as the article code and submits it together
 * with those values, so they have to be entered before the code. An answer to the submission is
 * written back into the same shared data as an echo, which the value box shows instead of the
 * pending values. On-screen keys, the hardware keyboard, the scanner and the scale all feed this
 * one state, and refresh() draws it.
 */
#include "screens/sales/legacy_input_bill.h"

#include "adaptive_scaffold/breakpoints.h"
#include "layouts/home_panels.h"
#include "screens/sales/buffer_line.h"
#include "screens/sales/legacy_value_box.h"
#include "screens/sales/sales_actions.h"
#include "screens/sales/sales_geometry.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/bill_utils.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/formats.h"
#include "utils/icons.h"
#include "utils/large_route.h"
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "utils/scale.h"
#include "utils/scale_weight.h"
#include "utils/text_controller.h"
#include "widgets/keyboard_button.h"
#include "widgets/numeric_keyboard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kLegacyShortToastMs = 600;
constexpr int kLegacyLongToastMs = 3000;

// The button takes no focus, so tapping it leaves the keyboard with the panel and hardware digits
// keep arriving in keyPressEvent(). It is created without a parent; the layout it is added to
// supplies one.
QToolButton* roundButton(const QString& icon, const QString& name)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(Icons::icon(icon, QApplication::palette().color(QPalette::Highlight), 28));
    button->setIconSize(Scale::size(28, 28));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Adapts a plain action to the key's callback, whose optional text argument is dropped because
// these keys act on the buffer instead of typing a character.
KeyboardButtonOptions functionKey(const QString& text, std::function<void()> action)
{
    KeyboardButtonOptions key;
    key.text = text;
    key.onPressed = [action = std::move(action)](std::optional<QString>) { action(); };
    return key;
}

DataService& state()
{
    return DataService::instance();
}

} // namespace

LegacyInputBill::LegacyInputBill(LegacyInputBillOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_buffer(new TextController({}, this))
    , m_line(new BufferLine)
    , m_camera(roundButton(QStringLiteral("photo_camera"), QStringLiteral("cameraButton")))
    , m_box(new LegacyValueBox)
    , m_sideButtons(new QWidget)
{
    // Strong focus lets the panel itself receive key presses; there is no line edit behind m_line,
    // which only displays the buffer.
    setObjectName(QStringLiteral("legacyInputBill"));
    setFocusPolicy(Qt::StrongFocus);
    // Read once: the hospitality widgets are created further down only if this is true, so the
    // rest of the code checks m_isHoreca or the pointers before using them.
    m_isHoreca = state().isHorecaEnabled();

    // Tapping the line takes the keyboard and also sets the shared flag. Without the flag
    // mayHoldFocus() would be false, and claimFocus() would not bring the focus back after it is
    // lost.
    connect(m_line, &BufferLine::tapped, this, [this] {
        setFocus(Qt::MouseFocusReason);
        state().setLegacyInputFocus(true);
    });
    m_camera->setAccessibleName(translate(QStringLiteral("barcode")));
    connect(m_camera, &QToolButton::clicked, this, &LegacyInputBill::showQRCodeScanner);
    connect(m_box, &LegacyValueBox::closeRequested, this, &LegacyInputBill::closeBox);

    auto* side = new QVBoxLayout(m_sideButtons);
    side->setContentsMargins(0, 0, 0, 0);
    if (m_options.openDrawer) {
        QToolButton* drawer = roundButton(QStringLiteral("point_of_sale"), QStringLiteral("drawerButton"));
        drawer->setAccessibleName(translate(QStringLiteral("openDrawer")));
        connect(drawer, &QToolButton::clicked, this, [this] {
            startDetached(sales_actions::openCashDrawer(this), QStringLiteral("opening the cash drawer"));
        });
        side->addWidget(drawer);
    }
    if (m_options.scaleEnabled) {
        QToolButton* scale = roundButton(QStringLiteral("scale"), QStringLiteral("scaleButton"));
        scale->setAccessibleName(translate(QStringLiteral("weight")));
        connect(scale, &QToolButton::clicked, this,
            [this] { startDetached(setScale(), QStringLiteral("reading the scale")); });
        side->addWidget(scale);
    }
    side->addStretch();

    // Without loaded preferences the keypad shows digits only.
    const bool letters = state().prefs && state().prefs->isOn(pref::lettersOnKeyboard);
    NumericKeyboardOptions keys;
    keys.buttonWidth = m_options.buttonWidth;
    keys.buttonHeight = m_options.buttonHeight;
    // The keypad edits m_buffer directly, so on-screen digits do not pass through appendDigit().
    // The callback below therefore has to end the echo and redraw by itself.
    keys.controller = m_buffer;
    keys.showLetters = letters;
    keys.onChanged = [this](const QString&) {
        state().legacyInputData.showOld = false;
        refresh();
    };
    keys.leftButton = new KeyboardButton(functionKey(QStringLiteral(","), [this] { commaPressed(); }));
    keys.rightButton = new KeyboardButton(functionKey(
        QStringLiteral("PLU"), [this] { startDetached(pluPressed(), QStringLiteral("the PLU key")); }));
    keys.leftButton->setAccessibleName(translate(QStringLiteral("decimalComma")));
    m_keypad = new NumericKeyboard(keys);

    m_functionKeys = {
        new KeyboardButton(functionKey(QStringLiteral("X"), [this] { quantityPressed(); })),
        new KeyboardButton(functionKey(translate(QStringLiteral("price")), [this] { pricePressed(); })),
        new KeyboardButton(functionKey(QStringLiteral("%"), [this] { discountPressed(); })),
    };
    quantityKey()->setAccessibleName(translate(QStringLiteral("quantity")));
    discountKey()->setAccessibleName(translate(QStringLiteral("itemDiscount")));
    KeyboardButtonOptions backspace;
    backspace.icon = QStringLiteral("backspace");
    backspace.onPressed = [this](std::optional<QString>) { backspacePressed(); };
    // A long press empties only the number being typed; quantity, price and discount already taken
    // over stay pending.
    backspace.onLongPress = [this] {
        m_buffer->clear();
        refresh();
    };
    m_backspace = new KeyboardButton(backspace);
    m_backspace->setAccessibleName(translate(QStringLiteral("delete")));

    // Hospitality: the positions button in the key row on the medium layouts, or the named button
    // (wide layout) or the position's label at the top right.
    QHBoxLayout* top = nullptr;
    if (m_isHoreca) {
        top = new QHBoxLayout;
        top->addStretch();
        m_horecaNamed = HomePanels::horecaButton(42, 160, true);
        m_horecaLabel = HomePanels::horecaLabel();
        m_horecaKey = HomePanels::horecaButton(m_options.buttonHeight, m_options.buttonWidth, false);
        top->addWidget(m_horecaNamed);
        top->addWidget(m_horecaLabel);
    }

    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(m_line, 1);
    lineRow->addWidget(m_camera);
    auto* boxRow = new QHBoxLayout;
    boxRow->addWidget(m_box, 1);
    boxRow->addWidget(m_sideButtons);
    auto* functionRow = new QHBoxLayout;
    functionRow->setSpacing(0);
    for (KeyboardButton* key : std::as_const(m_functionKeys))
        functionRow->addWidget(key);
    if (m_horecaKey)
        functionRow->addWidget(m_horecaKey);
    functionRow->addWidget(m_backspace);
    functionRow->addStretch();
    auto* keyArea = new QVBoxLayout;
    keyArea->setSpacing(Scale::px(5));
    keyArea->addWidget(m_keypad);
    keyArea->addLayout(functionRow);

    // Installing this column on the panel also gives a parent to the widgets in the nested rows,
    // which were created without one.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Scale::px(8));
    if (m_isHoreca)
        column->addLayout(top);
    column->addLayout(lineRow);
    column->addLayout(boxRow);
    auto* keysCentred = new QHBoxLayout;
    keysCentred->addStretch();
    keysCentred->addLayout(keyArea);
    keysCentred->addStretch();
    column->addLayout(keysCentred);
    column->addStretch(1);

    // Shown or hidden only once they have a parent: a parentless widget shown is a window of its own.
    m_camera->setVisible(m_options.hasCamera);
    m_sideButtons->setVisible(m_options.openDrawer || m_options.scaleEnabled);
    connect(&DataService::instance(), &DataService::changed, this, &LegacyInputBill::onStateChanged);
    // Has to follow the creation of the keypad, the function keys and the backspace key, because
    // setKeySize() uses them without a null check.
    setKeySize(m_options.buttonWidth, m_options.buttonHeight);
    refresh();
}

QString LegacyInputBill::buffer() const
{
    return m_buffer->text();
}

// Takes unscaled sizes and stores them that way; scaling is applied only when they are handed to
// the widgets, so calling this again does not scale twice.
void LegacyInputBill::setKeySize(double width, double height)
{
    m_options.buttonWidth = width;
    m_options.buttonHeight = height;
    m_keypad->setButtonSize(Scale::exact(width), Scale::exact(height));
    // The function keys share the width of three digit keys.
    const bool horeca = horecaInKeyRow();
    // X, price, % and backspace make four keys, the positions key a fifth. With a width of 80 the
    // row is 240 wide: 60 for each of four keys, or 48 for each of five. Another key in this row
    // means changing these divisors.
    const double share = 3 * width / (horeca ? 5 : 4);
    for (KeyboardButton* key : std::as_const(m_functionKeys))
        key->setKeySize(Scale::exact(share), Scale::exact(height));
    m_backspace->setKeySize(Scale::exact(share), Scale::exact(height));
    if (m_horecaKey) {
        m_horecaKey->setVisible(horeca);
        m_horecaKey->setFixedSize(Scale::px(share), Scale::px(height));
    }
}

void LegacyInputBill::setHasCamera(bool hasCamera)
{
    m_options.hasCamera = hasCamera;
    m_camera->setVisible(hasCamera);
}

// True only between the two extremes: the window is wider than the mobile limit but the layout is
// not the large one, which shows the named button instead.
bool LegacyInputBill::horecaInKeyRow() const
{
    return m_isHoreca && WidthPlatformBreakpoint::windowWidth(this) > sales_geometry::kMobileWidth
        && !AdaptiveLayoutRoute::instance().isLarge();
}

// A missing value becomes an empty string, not a zero, so the box and the submitted entry can tell
// "not entered" from 0. Three decimals select the quantity format; any other number selects the
// price format.
QString LegacyInputBill::getFormated(std::optional<double> value, int decimals)
{
    if (!value)
        return {};
    return decimals == 3 ? getDoubleInQuantityFormat(*value) : getDoubleInPriceFormat(*value);
}

// Stays silent while the panel is hidden, for instance when a coroutine finishes after the user
// has moved to another page.
void LegacyInputBill::toast(const QString& key, int durationMs)
{
    if (isVisible())
        showToast(translate(key), ToastOptions().inContext(this).withDuration(durationMs));
}

// Turns the typed number into the pending quantity and empties the buffer, so the next digits
// start a new number. Typing 3, X, 101, PLU submits code 101 with quantity 3. With an empty buffer
// a quantity set earlier is kept.
void LegacyInputBill::quantityPressed()
{
    if (m_buffer->text().isEmpty())
        return;
    state().legacyInputData = state().legacyInputData.setQuantity(m_buffer->text());
    m_buffer->clear();
    refresh();
}

void LegacyInputBill::pricePressed()
{
    if (m_buffer->text().isEmpty())
        return;
    state().legacyInputData = state().legacyInputData.setPrice(m_buffer->text());
    m_buffer->clear();
    refresh();
}

// Whether the user may give a discount is not asked here but in pluPressed(), before anything is
// submitted.
void LegacyInputBill::discountPressed()
{
    if (m_buffer->text().isEmpty())
        return;
    state().legacyInputData = state().legacyInputData.setDiscount(m_buffer->text());
    m_buffer->clear();
    refresh();
}

// Allows one comma per number. An empty buffer becomes "0,", so comma and 5 give "0,5"; "12"
// becomes "12,", and a second comma changes nothing.
void LegacyInputBill::commaPressed()
{
    const QString text = m_buffer->text();
    if (text.contains(QLatin1Char(',')))
        return;
    m_buffer->setText(text.isEmpty() ? QStringLiteral("0,") : text + QLatin1Char(','));
    refresh();
}

void LegacyInputBill::backspacePressed()
{
    const QString text = m_buffer->text();
    if (!text.isEmpty())
        m_buffer->setText(text.chopped(1));
    refresh();
}

// Expects a digit from 0 to 9, since it is added to the character '0': 7 gives '7'. The echo is
// switched off before listeners are notified, so they already see the new state.
void LegacyInputBill::appendDigit(int digit, bool notify)
{
    m_buffer->setText(m_buffer->text() + QChar(u'0' + digit));
    state().legacyInputData.showOld = false;
    if (notify)
        state().notifyListeners();
    refresh();
}

// Submits the buffer as an article code with the pending values. The panel may be destroyed while
// the submission is awaited, so after that point its members are touched only if self is still
// set, while the shared data is updated in either case.
QCoro::Task<void> LegacyInputBill::pluPressed()
{
    QPointer<LegacyInputBill> self(this);
    const QString code = m_buffer->text();
    if (code.isEmpty())
        co_return;
    // A comma marks a decimal number, which cannot be a code. The buffer is kept, so the number
    // can still be corrected or used as a quantity or price.
    if (code.contains(QLatin1Char(','))) {
        toast(QStringLiteral("articleNotExist"), kLegacyShortToastMs);
        co_return;
    }
    DataService& service = state();
    const LegacyInputData pending = service.legacyInputData;
    if (pending.discount && !bill_utils::mayChangeDiscount(service)) {
        toast(QStringLiteral("discountChangeNotAllowed"), kLegacyLongToastMs);
        // Only the discount is dropped. The code stays in the buffer, so pressing PLU again
        // submits the same article without it.
        service.legacyInputData = pending.setDiscount(std::nullopt);
        refresh();
        co_return;
    }
    std::optional<KeypadEntryResult> answer;
    if (m_options.onSubmit) {
        // Values that were not entered travel as empty strings.
        KeypadEntry entry { code, getFormated(pending.quantity, 3), getFormated(pending.price, 2),
            getFormated(pending.discount, 2) };
        answer = co_await m_options.onSubmit(std::move(entry));
    }
    DataService& after = state();
    if (self)
        m_buffer->clear();
    // The pending values are used up even when no answer came, so they cannot slip onto the next
    // article. The echo has to be written after this call.
    after.legacyInputData.clean();
    if (answer) {
        LegacyInputData& echo = after.legacyInputData;
        // The echo reads like "Coffee / kom": the unit falls back to "kom" when the article has
        // none, and the text is empty when the answer carries no article.
        echo.article = answer->article ? answer->article->name + QStringLiteral(" / ")
                + answer->article->uom.value_or(QStringLiteral("kom"))
                                       : QString();
        echo.prevQuantity = answer->quantity;
        echo.prevPrice = answer->price;
        echo.prevDiscount = answer->discount;
        echo.showOld = true;
        after.notifyListeners();
    }
    if (self)
        refresh();
}

// Puts the weight where the X key would put a typed quantity and leaves the buffer alone, so a
// code already typed is kept. If no weight could be read, the earlier quantity stays.
QCoro::Task<void> LegacyInputBill::setScale()
{
    QPointer<LegacyInputBill> self(this);
    const std::optional<double> weight = co_await scale_weight::read();
    if (!weight)
        co_return;
    DataService& service = state();
    service.legacyInputData = service.legacyInputData.setQuantity(getDoubleInQuantityFormat(*weight));
    if (self)
        refresh();
}

// Discards both the pending values and the echo but not the digits in the buffer. The prev values
// may stay, because they are drawn only while showOld is set.
void LegacyInputBill::closeBox()
{
    LegacyInputData& values = state().legacyInputData;
    values.quantity.reset();
    values.price.reset();
    values.discount.reset();
    values.article.clear();
    values.showOld = false;
    state().notifyListeners();
}

void LegacyInputBill::showQRCodeScanner()
{
    // The scanner may report after the panel is gone; the guarded pointer then turns the callback
    // into a no-op.
    QPointer<LegacyInputBill> self(this);
    sales_actions::openScanner(this, [self](const QString& code) {
        if (self)
            self->setCode(code);
    });
}

// A scanned code replaces whatever was being typed and is submitted at once, as if PLU had been
// pressed, so a quantity, price or discount entered beforehand applies to it. An empty scan leaves
// the buffer unchanged.
void LegacyInputBill::setCode(const QString& code)
{
    if (code.isEmpty()) {
        toast(QStringLiteral("errorBarcode"), kLegacyLongToastMs);
        return;
    }
    m_buffer->setText(code);
    refresh();
    startDetached(pluPressed(), QStringLiteral("a scanned code"));
}

// Redraws everything from the buffer and the shared data. It also runs on DataService::changed, so
// it resets showOld without notifying; announcing a change from here could call it again.
void LegacyInputBill::refresh()
{
    LegacyInputData& values = state().legacyInputData;
    // Once the bill is printed or cleared the echo has nothing left to speak of.
    if (state().invoice.items.isEmpty())
        values.showOld = false;
    m_line->setText(m_buffer->text());
    m_line->setActive(state().legacyInputFocus);
    const QString quantity = translate(QStringLiteral("quantity"));
    const QString price = translate(QStringLiteral("price"));
    const QString discount = translate(QStringLiteral("itemDiscount"));
    if (values.showOld) {
        const QString heading = values.article.isEmpty()
            ? QString()
            : translate(QStringLiteral("addedToInvoice")) + QStringLiteral(": ");
        m_box->setContent(heading, values.article,
            { { quantity, values.prevQuantity }, { price, values.prevPrice },
                { discount, values.prevDiscount } });
    } else {
        m_box->setContent({}, {},
            { { quantity, getFormated(values.quantity, 3) }, { price, getFormated(values.price, 2) },
                { discount, getFormated(values.discount, 2) } });
    }
    if (m_isHoreca) {
        const bool large = AdaptiveLayoutRoute::instance().isLarge();
        if (m_horecaNamed)
            m_horecaNamed->setVisible(large);
        if (m_horecaLabel)
            m_horecaLabel->setVisible(!large);
        if (m_horecaKey)
            m_horecaKey->setVisible(horecaInKeyRow());
    }
}

// The panel may take the keyboard only while it is visible, the shared flag grants it and nothing
// lies on top of it. A control that wants to keep the keyboard needs that flag cleared.
bool LegacyInputBill::mayHoldFocus() const
{
    return isVisible() && state().legacyInputFocus && sales_actions::isOnTop(this);
}

void LegacyInputBill::claimFocus()
{
    if (mayHoldFocus() && !hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void LegacyInputBill::onStateChanged()
{
    refresh();
    claimFocus();
}

void LegacyInputBill::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
    claimFocus();
    // Again after the page stack has focused the new page.
    QTimer::singleShot(0, this, &LegacyInputBill::claimFocus);
}

// As long as mayHoldFocus() is true, lost focus comes back by itself. The timer is bound to this
// object, so it does not fire once the panel is destroyed.
void LegacyInputBill::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Decided on the next turn: by then the article search has said whether it keeps the keyboard.
    QTimer::singleShot(0, this, &LegacyInputBill::claimFocus);
}

// Gives the hardware keyboard the same handlers as the on-screen keys. Handled keys return early;
// the rest go to QWidget, which ignores them so that a parent can react.
void LegacyInputBill::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts with Ctrl or Alt belong to the window, not to the till's keys.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        appendDigit(key - Qt::Key_0, true);
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        startDetached(pluPressed(), QStringLiteral("the PLU key"));
        return;
    case Qt::Key_Backspace:
        backspacePressed();
        return;
    // Both characters enter a decimal comma, so the decimal key works whichever of the two the
    // keyboard layout sends.
    case Qt::Key_Comma:
    case Qt::Key_Period:
        commaPressed();
        return;
    case Qt::Key_X:
        quantityPressed();
        return;
    // The asterisk, plus and minus act as quantity, price and discount only on the numeric pad;
    // from the main keys they are passed on.
    case Qt::Key_Asterisk:
        if (keypad) {
            quantityPressed();
            return;
        }
        break;
    // The letters do not follow the English words: C sets the price and P the discount.
    case Qt::Key_C:
        pricePressed();
        return;
    case Qt::Key_Plus:
        if (keypad) {
            pricePressed();
            return;
        }
        break;
    case Qt::Key_P:
        discountPressed();
        return;
    case Qt::Key_Minus:
        if (keypad) {
            discountPressed();
            return;
        }
        break;
    // Without a scale, Page Down is passed on and keeps its usual meaning for the parent.
    case Qt::Key_PageDown:
        if (m_options.scaleEnabled) {
            startDetached(setScale(), QStringLiteral("reading the scale"));
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}
