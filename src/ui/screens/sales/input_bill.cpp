/*
 * Builds the bill's input panel with one of two faces, a form with its own number keypad or the
 * cash-register keypad, and drives a single BillEntry from either. In the form, keys pass through
 * the event filter to a handler per field, and the entry's signals come back as focus moves,
 * toasts and redraws. The on-screen keypad works on whichever field had the focus last: field
 * texts are copied into it, and its changes are formatted and written back. When the shared state
 * changes, the keyboard returns to the input, at once or after the dialog covering the panel has
 * closed.
 */
#include "screens/sales/input_bill.h"

#include "adaptive_scaffold/breakpoints.h"
#include "keyboard/escape_route.h"
#include "layouts/home_panels.h"
#include "screens/sales/legacy_input_bill.h"
#include "screens/sales/sales_actions.h"
#include "screens/sales/sales_geometry.h"
#include "screens/sales/scan_redirect.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/decimal_text_input_formatter.h"
#include "utils/detached_task.h"
#include "utils/formats.h"
#include "utils/icons.h"
#include "utils/input_formatter.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "utils/scale.h"
#include "utils/scale_weight.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/home/quantity_item.h"
#include "widgets/numeric_keyboard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The limits count separators as well: "999.999.999,99" is 14 characters long, and
// "999.999.999,999" is 15.
constexpr int kPriceMaxLength = 14;
constexpr int kQuantityMaxLength = 15;
constexpr int kBillLongToastMs = 3000;

// May be null; prefOn() then reports the switch as off, and the constructor chooses the form.
Preferences* preferences()
{
    return DataService::instance().prefs.get();
}

bool prefOn(PrefSwitch key)
{
    const Preferences* prefs = preferences();
    return prefs && prefs->isOn(key);
}

QToolButton* sideButton(const QString& icon, const QString& name, const QString& tip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(Icons::icon(icon, QApplication::palette().color(QPalette::Highlight), 28));
    button->setIconSize(Scale::size(28, 28));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    // Reachable by Tab but not focused by a click, so that pressing the button leaves the keyboard
    // in the field being typed in.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

bool hasDigit(const QString& text)
{
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

} // namespace

InputBill::InputBill(QWidget* parent)
    : QWidget(parent)
    , m_entry(new BillEntry(this))
{
    setObjectName(QStringLiteral("inputBill"));
    const Preferences* prefs = preferences();
    const std::optional<QString> inputType = prefs ? prefs->get(pref::billInputType) : std::nullopt;
    // A missing or empty preference means the form; any value other than "standard" means the
    // cash-register keypad.
    m_isStandardInput = !inputType || inputType->isEmpty() || *inputType == QLatin1String("standard");
    // These members are set before a face is built because the builders read them.
    m_openDrawer = prefOn(pref::openDrawer);
    m_isHoreca = DataService::instance().isHorecaEnabled();
    // Lets the entry hold back some of its messages while the panel is hidden.
    m_entry->setShownCheck([this] { return isVisible(); });

    if (m_isStandardInput)
        buildForm();
    else
        buildKeypadFace();

    connect(m_entry, &BillEntry::changed, this, &InputBill::redraw);
    connect(m_entry, &BillEntry::focusRequested, this, &InputBill::focusField);
    connect(m_entry, &BillEntry::toastRequested, this, &InputBill::showToastText);
    connect(m_entry, &BillEntry::codeSelectionRequested, this, [this] {
        // The keypad face has no code field to select.
        if (!m_codeInput)
            return;
        QLineEdit* edit = m_codeInput->lineEdit();
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
    connect(&DataService::instance(), &DataService::changed, this, &InputBill::onStateChanged);
    new ScanRedirect(this);
    // The constructor cannot wait for the answer; readCamera() updates the face when it arrives.
    startDetached(readCamera(), QStringLiteral("reading the camera flag"));
    redraw();
}

void InputBill::buildForm()
{
    MainInputOptions code;
    code.controller = m_entry->code();
    code.hintText = translate(QStringLiteral("article"));
    // The same single space that redraw() writes when the code names no article; otherwise the
    // article's name stands here.
    code.labelText = QStringLiteral(" ");
    code.icon = QStringLiteral("qr_code");
    code.numeric = true;
    code.inputFormatters = { digitsOnlyFormatter() };
    // An empty code no longer names the loaded article, so the label and the confirm button's text
    // have to be worked out anew.
    code.onClear = [this] {
        focusField(BillField::code);
        redraw();
    };
    m_codeInput = new MainInput(code);
    m_codeInput->setObjectName(QStringLiteral("codeInput"));
    m_codeInput->label()->setObjectName(QStringLiteral("codeArticleName"));
    m_camera = sideButton(QStringLiteral("photo_camera"), QStringLiteral("cameraButton"), QString());
    m_camera->setAccessibleName(translate(QStringLiteral("barcode")));
    connect(m_camera, &QToolButton::clicked, this, &InputBill::showQRCodeScanner);

    MainInputOptions price;
    price.controller = m_entry->price();
    price.hintText = translate(QStringLiteral("price"));
    price.icon = QStringLiteral("payments");
    price.numeric = true;
    price.inputFormatters = { inputFormatter(DecimalTextInputFormatter(2)) };
    price.onClear = [this] {
        focusField(BillField::price);
        redraw();
    };
    m_priceInput = new MainInput(price);
    m_priceInput->setObjectName(QStringLiteral("priceInput"));
    m_drawer = sideButton(QStringLiteral("point_of_sale"), QStringLiteral("drawerButton"), QString());
    m_drawer->setAccessibleName(translate(QStringLiteral("openDrawer")));
    connect(m_drawer, &QToolButton::clicked, this, [this] {
        startDetached(sales_actions::openCashDrawer(this), QStringLiteral("opening the cash drawer"));
    });

    QuantityItemOptions quantity;
    quantity.controller = m_entry->quantity();
    quantity.integerOnly = BillEntry::wholeQuantities();
    quantity.numeric = true;
    quantity.showScale = prefOn(pref::prefScaleEnabled);
    quantity.nextFocus = m_codeInput->lineEdit();
    quantity.previousFocus = m_priceInput->lineEdit();
    quantity.readScale = &scale_weight::read;
    m_quantityItem = new QuantityItem(quantity);
    m_quantityItem->setObjectName(QStringLiteral("quantityItem"));

    // Ours run before the fields' own key handling.
    for (QLineEdit* edit :
        { m_codeInput->lineEdit(), m_priceInput->lineEdit(), m_quantityItem->input()->lineEdit() })
        edit->installEventFilter(this);
    // Inside the entry Escape empties the form or steps back a field before it leaves anything.
    escape_route::onEscape(m_codeInput->lineEdit(),
                           [this] { return m_isStandardInput && handleCodeKey(Qt::Key_Escape); });
    escape_route::onEscape(m_priceInput->lineEdit(),
                           [this] { return m_isStandardInput && handlePriceKey(Qt::Key_Escape); });
    escape_route::onEscape(m_quantityItem->input()->lineEdit(),
                           [this] { return m_isStandardInput && handleQuantityKey(Qt::Key_Escape); });

    // One button for two steps: redraw() names it "confirm" until the code matches the loaded
    // article, and "addToBill" from then on.
    m_confirm = new QPushButton;
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_confirm->setIcon(Icons::icon(QStringLiteral("check"), Qt::white, 20));
    connect(m_confirm, &QPushButton::clicked, this,
        [this] { startDetached(confirm(), QStringLiteral("confirming the typed line")); });
    m_cancel = new QPushButton(translate(QStringLiteral("cancel")));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setIcon(
        Icons::icon(QStringLiteral("clear"), QApplication::palette().color(QPalette::ButtonText), 20));
    connect(m_cancel, &QPushButton::clicked, m_entry, &BillEntry::clearForm);

    // The keypad has a text of its own rather than a field's, because it serves three fields in
    // turn and what it reports is formatted before it reaches the price or quantity.
    m_keypadText = new TextController({}, this);
    NumericKeyboardOptions keys;
    keys.controller = m_keypadText;
    keys.showLetters = prefOn(pref::lettersOnKeyboard);
    keys.onChanged = [this](const QString& text) { onKeypadChanged(text); };
    // The submitted text is ignored: onKeypadChanged() has already carried it into the field that
    // the entry reads.
    keys.onSubmit
        = [this](const QString&) { startDetached(m_entry->checkKey(), QStringLiteral("the check key")); };
    m_keypad = new NumericKeyboard(keys);
    // The flag tells an emptying by the user from one caused by syncKeypadText(), which also
    // writes an empty text when the active field is empty.
    connect(m_keypadText, &TextController::textChanged, this, [this](const QString& text) {
        // A long press on backspace empties the keypad's text without a report: empty the field.
        if (!m_syncingKeypad && text.isEmpty())
            textOf(m_activeField)->clear();
    });
    // A look-up, a scan or a clear changes the fields without the keypad. Whichever field reports,
    // the active one is copied, so a change in another field does no harm.
    for (TextController* field : { m_entry->code(), m_entry->price(), m_entry->quantity() })
        connect(field, &TextController::textChanged, this, &InputBill::syncKeypadText);
    // The signal covers the whole application; onFocusChange() picks out the three fields of this
    // form.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChange(now); });

    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_codeInput, 1);
    codeRow->addWidget(m_camera);
    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(m_priceInput, 1);
    priceRow->addWidget(m_drawer);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(m_confirm);
    actions->addWidget(m_cancel);
    if (m_isHoreca) {
        m_horecaButton = HomePanels::horecaButton(42, 50, false);
        actions->addWidget(m_horecaButton);
    }
    actions->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(10, 5, 10, 5));
    column->setSpacing(Scale::px(6));
    column->addLayout(codeRow);
    column->addLayout(priceRow);
    column->addWidget(m_quantityItem);
    if (m_isHoreca) {
        m_horecaLabel = HomePanels::horecaLabel();
        column->addWidget(m_horecaLabel, 0, Qt::AlignRight);
    }
    column->addLayout(actions);
    column->addWidget(m_keypad, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // Comes after the layouts have given the button a parent: showing a parentless widget would
    // open it as a window of its own.
    m_drawer->setVisible(m_openDrawer);
    setTabOrder(m_codeInput->lineEdit(), m_priceInput->lineEdit());
    setTabOrder(m_priceInput->lineEdit(), m_quantityItem->input()->lineEdit());
    setTabOrder(m_quantityItem->input()->lineEdit(), m_confirm);
    setTabOrder(m_confirm, m_cancel);
    // The camera and the drawer last, so that Tab runs through the fields first.
    setTabOrder(m_cancel, m_camera);
    setTabOrder(m_camera, m_drawer);
    // Focus given to the panel as a whole lands in the code field.
    setFocusProxy(m_codeInput->lineEdit());
    m_codeInput->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void InputBill::buildKeypadFace()
{
    LegacyInputBillOptions options;
    // The returned task carries the texts that were used, or nothing when no line was placed, for
    // the keypad to echo.
    options.onSubmit = [this](KeypadEntry typed) { return m_entry->keypadEntry(std::move(typed)); };
    // The value known so far; readCamera() passes on the real one through setHasCamera().
    options.hasCamera = m_hasCamera;
    options.openDrawer = m_openDrawer;
    options.scaleEnabled = prefOn(pref::prefScaleEnabled);
    m_legacy = new LegacyInputBill(options);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(10, 5, 10, 5));
    column->addWidget(m_legacy);
    setFocusProxy(m_legacy);
}

QSize InputBill::sizeHint() const
{
    return Scale::size(400, 560);
}

QSize InputBill::minimumSizeHint() const
{
    // The keys follow the space given; they never hold the panel open.
    return Scale::size(200, 200);
}

QCoro::Task<void> InputBill::readCamera()
{
    QPointer<InputBill> self(this);
    const bool camera = co_await PosMwUtils::hasCamera();
    // The panel may have been closed during the wait; its members must not be touched then.
    if (!self)
        co_return;
    m_hasCamera = camera;
    if (m_legacy)
        m_legacy->setHasCamera(camera);
    redraw();
}

void InputBill::showQRCodeScanner()
{
    // The scanner can answer after the panel is gone, so the callback holds a QPointer and not a
    // bare this.
    QPointer<InputBill> self(this);
    sales_actions::openScanner(this, [self](const QString& code) {
        if (self)
            self->setCode(code);
    });
}

void InputBill::setCode(const QString& code)
{
    if (code.isEmpty()) {
        showToastText(translate(QStringLiteral("errorBarcode")), kBillLongToastMs);
        return;
    }
    m_entry->code()->setText(code);
    // The entry is passed as a parameter and not captured: parameters are copied into the
    // coroutine's frame, while captures stay in the temporary lambda, which is gone by the time a
    // suspended look-up resumes. A scanned barcode goes straight on the bill; a code that hits an
    // article number just fills the form.
    startDetached(
        [](QPointer<BillEntry> entry) -> QCoro::Task<void> {
            if (entry)
                co_await entry->findOrAdd(true, true);
        }(m_entry),
        QStringLiteral("a scanned code"));
}

void InputBill::startNewCode()
{
    if (!m_isStandardInput)
        return; // the keypad face empties its buffer after every code
    // A loaded article takes its price and quantity with it. Without one just the code goes, so
    // that a quantity typed ahead of the scan is kept for the article it finds.
    if (m_entry->article())
        m_entry->clearForm();
    else
        m_entry->code()->clear();
}

QCoro::Task<void> InputBill::confirm()
{
    // Read before the look-up, which may load another article. A new barcode is thus only filled
    // in at the first press, and the second press, when the code matches, adds it.
    const bool matches = m_entry->codeMatchesArticle();
    co_await m_entry->findOrAdd(true, matches);
}

QCoro::Task<void> InputBill::codeEnter()
{
    QPointer<InputBill> self(this);
    const LookupOutcome outcome = co_await m_entry->findOrAdd(true, true);
    if (!self)
        co_return;
    if (outcome.result == 1) {
        // Result 1 means that the form was filled but nothing added, so typing goes on with the
        // price. redraw() disables a locked price field, which could not take the focus, hence the
        // step to the quantity.
        focusField(m_entry->priceLocked() ? BillField::quantity : BillField::price);
        // Puts the cursor behind the filled-in price without selecting it.
        m_priceInput->lineEdit()->end(false);
    } else if (!m_codeInput->lineEdit()->hasFocus()) {
        focusField(BillField::code);
    }
}

QCoro::Task<void> InputBill::quantityEnter()
{
    QPointer<InputBill> self(this);
    const LookupOutcome outcome = co_await m_entry->findOrAdd(true, true);
    if (!self)
        co_return;
    // A negative result means that there was no usable code or that the search failed, so the
    // keyboard stays with the quantity. After an add attempt or a finished search it goes to the
    // code.
    focusField(outcome.result < 0 ? BillField::quantity : BillField::code);
}

bool InputBill::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_isStandardInput)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // A held Enter acts once: its repeats land where its press moved the keyboard, and must not
    // add the article there.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && key->isAutoRepeat()
        && (watched == m_codeInput->lineEdit() || watched == m_priceInput->lineEdit()
            || watched == m_quantityItem->input()->lineEdit()))
        return true;
    // The handler's answer decides the key's fate: true swallows it, false lets the field process
    // it, as it must for digits and editing keys.
    if (watched == m_codeInput->lineEdit())
        return handleCodeKey(key->key());
    if (watched == m_priceInput->lineEdit())
        return handlePriceKey(key->key());
    if (watched == m_quantityItem->input()->lineEdit())
        return handleQuantityKey(key->key());
    return QWidget::eventFilter(watched, event);
}

// The number pad's Enter is Return: the same key, whichever the cashier reaches for.
bool InputBill::handleCodeKey(int key)
{
    switch (key) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        startDetached(codeEnter(), QStringLiteral("a typed code"));
        return true;
    // Down runs code, price, quantity and back to code, and Up runs the other way; a locked price
    // is left out of the ring when coming from the code or the quantity.
    case Qt::Key_Down:
        focusField(m_entry->priceLocked() ? BillField::quantity : BillField::price);
        return true;
    case Qt::Key_Up:
        focusField(BillField::quantity);
        return true;
    case Qt::Key_Escape:
        m_entry->clearForm();
        return true;
    default:
        return false;
    }
}

bool InputBill::handlePriceKey(int key)
{
    switch (key) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    // Enter merely moves on from the price; the look-up or the adding waits for Enter in the code
    // or quantity field.
    case Qt::Key_Down:
        focusField(BillField::quantity);
        return true;
    // Empties the whole price, not the one character after the cursor.
    case Qt::Key_Delete:
        m_entry->price()->clear();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Escape:
        focusField(BillField::code);
        return true;
    default:
        return false;
    }
}

bool InputBill::handleQuantityKey(int key)
{
    switch (key) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        startDetached(quantityEnter(), QStringLiteral("a typed quantity"));
        return true;
    case Qt::Key_Down:
        focusField(BillField::code);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Escape:
        focusField(m_entry->priceLocked() ? BillField::code : BillField::price);
        return true;
    default:
        return false; // plus, minus, Delete and the scale: the quantity field's own
    }
}

QLineEdit* InputBill::editOf(BillField field) const
{
    // The keypad face has no fields, so callers must be ready for null.
    if (!m_isStandardInput)
        return nullptr;
    switch (field) {
    case BillField::price:
        return m_priceInput->lineEdit();
    case BillField::quantity:
        return m_quantityItem->input()->lineEdit();
    case BillField::code:
        break;
    }
    return m_codeInput->lineEdit();
}

// Works with either face, since the texts belong to the entry and not to the widgets.
TextController* InputBill::textOf(BillField field) const
{
    switch (field) {
    case BillField::price:
        return m_entry->price();
    case BillField::quantity:
        return m_entry->quantity();
    case BillField::code:
        break;
    }
    return m_entry->code();
}

void InputBill::focusField(BillField field)
{
    if (QLineEdit* edit = editOf(field))
        edit->setFocus(Qt::OtherFocusReason);
}

void InputBill::showToastText(const QString& message, int durationMs)
{
    showToast(message, ToastOptions().inContext(this).withDuration(durationMs));
}

// Focus that goes anywhere but the three fields, or out of the application (null), leaves
// m_activeField alone, so the on-screen keypad goes on writing to the field used last.
void InputBill::onFocusChange(QWidget* now)
{
    if (!now || !m_isStandardInput)
        return;
    BillField field;
    if (now == m_priceInput->lineEdit())
        field = BillField::price;
    else if (now == m_quantityItem->input()->lineEdit())
        field = BillField::quantity;
    else if (now == m_codeInput->lineEdit())
        field = BillField::code;
    else
        return;
    // Set before the sync, which copies the text of the active field.
    m_activeField = field;
    syncKeypadText();
    redraw();
}

void InputBill::syncKeypadText()
{
    // The keypad face never creates this text.
    if (!m_keypadText)
        return;
    // Raised around the write because the change is reported while setText() runs; without it,
    // copying an empty text would be taken for a long press on backspace.
    m_syncingKeypad = true;
    m_keypadText->setText(textOf(m_activeField)->text());
    m_syncingKeypad = false;
}

void InputBill::onKeypadChanged(const QString& text)
{
    // Writing to this field comes back through syncKeypadText(), so the keypad's text also takes
    // on the formatted form and the next key builds on that.
    TextController* field = textOf(m_activeField);
    const QString before = field->text();
    // The code has no length limit here.
    const std::optional<int> limit = m_activeField == BillField::price ? std::optional(kPriceMaxLength)
        : m_activeField == BillField::quantity                         ? std::optional(kQuantityMaxLength)
                                                                       : std::nullopt;
    // No digit goes onto a text that is already as long as the field allows.
    if (limit && before.size() >= *limit && text.size() > before.size()) {
        // The keypad has already taken the key into its own text; copying the field back undoes
        // that. With 14 characters in the price, a fifteenth is dropped this way without a
        // message.
        syncKeypadText();
        return;
    }
    switch (m_activeField) {
    case BillField::price:
        // Reached when one change jumps past the limit from below it, say from 13 to 15
        // characters. The text is shown as it came, and the check above then refuses further
        // growth.
        if (text.size() > kPriceMaxLength) {
            showToastText(translate(QStringLiteral("errorPriceLimit")), kBillLongToastMs);
            field->setText(text);
        } else {
            // What has no digit left, such as a lone comma, empties the field instead of being
            // formatted.
            field->setText(hasDigit(text) ? getPriceInFormat(text).value_or(QString()) : QString());
        }
        break;
    case BillField::quantity:
        if (text.size() > kQuantityMaxLength) {
            showToastText(translate(QStringLiteral("errorQuantityLimit")), kBillLongToastMs);
            field->setText(text);
        } else if (BillEntry::wholeQuantities()) {
            // Whole quantities have no decimals to place, so the text goes in unformatted.
            field->setText(text);
        } else {
            field->setText(hasDigit(text) ? getQuantityInFormat(text).value_or(QString()) : QString());
        }
        break;
    case BillField::code:
        field->setText(text);
        break;
    }
    // Keeps the cursor behind the last character, so that typing on a real keyboard continues
    // there.
    if (QLineEdit* edit = editOf(m_activeField))
        edit->end(false);
    redraw();
}

bool InputBill::isOnTop() const
{
    if (!isVisible())
        return false;
    return sales_actions::isOnTop(this);
}

// The width that counts is the window's, not the panel's.
bool InputBill::showHorecaButton() const
{
    return m_isHoreca && WidthPlatformBreakpoint::windowWidth(this) >= sales_geometry::kMobileWidth;
}

void InputBill::onStateChanged()
{
    // A line added, from here or elsewhere: typing goes on in the code field. A change made under a
    // dialog or sheet (a payment, a line edited, the bill printed or cleared) takes the keyboard
    // there once nothing covers the panel any more.
    if (isOnTop()) {
        if (m_isStandardInput)
            focusField(BillField::code);
    } else if (isVisible()) {
        // Several changes under the same dialog leave one flag, so the keyboard is fetched back
        // once. A hidden panel records nothing.
        m_changedUnderCover = true;
    }
}

void InputBill::onStackChanged()
{
    // With two dialogs stacked, closing the upper one leaves the flag standing; it is used up when
    // the panel is on top again.
    if (!m_changedUnderCover || !isOnTop())
        return;
    m_changedUnderCover = false;
    if (m_isStandardInput)
        focusField(BillField::code);
    else if (DataService::instance().legacyInputFocus)
        m_legacy->setFocus(Qt::OtherFocusReason);
}

// Runs at every show, so that a panel placed under another navigator follows the new one. The same
// navigator is not connected twice, or each change would be handled twice.
void InputBill::watchStack()
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator || navigator == m_navigator)
        return;
    if (m_navigator)
        disconnect(m_navigator.data(), nullptr, this, nullptr);
    m_navigator = navigator;
    // The page stack has given the keyboard back to the opener by the time it says so.
    connect(navigator, &Navigator::overlaysChanged, this, &InputBill::onStackChanged);
    connect(navigator, &Navigator::pagesChanged, this, &InputBill::onStackChanged);
}

// Derives the form's look from the entry's present state and keeps nothing of its own, so it can
// be called after any change. The keypad face draws itself.
void InputBill::redraw()
{
    if (!m_isStandardInput)
        return;
    const bool matches = m_entry->codeMatchesArticle();
    const bool locked = m_entry->priceLocked();
    m_codeInput->label()->setText(matches ? DataService::instance().currentItem.name : QStringLiteral(" "));
    m_camera->setVisible(m_hasCamera);
    m_priceInput->lineEdit()->setEnabled(!locked);
    m_confirm->setText(translate(matches ? QStringLiteral("addToBill") : QStringLiteral("confirm")));
    // isVisibleTo() tells whether the button would show along with the panel; isVisible() would be
    // false for as long as the panel itself is hidden. The keys are sized again because the button
    // takes part in that calculation.
    if (m_horecaButton && m_horecaButton->isVisibleTo(this) != showHorecaButton()) {
        m_horecaButton->setVisible(showHorecaButton());
        applySizes();
    }
}

void InputBill::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchStack();
    // The code field is focused at the first show only; later shows leave the focus to the
    // handling of state changes.
    if (m_shownOnce || !m_isStandardInput)
        return;
    m_shownOnce = true;
    // After the page stack has focused the new page: typing starts in the code field.
    QTimer::singleShot(0, this, [this] {
        // Focus that is already somewhere inside the panel is left where it is.
        QWidget* focused = QApplication::focusWidget();
        if (isOnTop() && !(focused && isAncestorOf(focused)))
            focusField(BillField::code);
    });
}

void InputBill::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applySizes();
}

void InputBill::applySizes()
{
    // The geometry works in unscaled units: 600 pixels at a factor of 1.5 count as 400. Results
    // are scaled again when they are set.
    const double width = this->width() / Scale::factor();
    const double height = this->height() / Scale::factor();
    const sales_geometry::KeypadSize size = sales_geometry::keypadSize(
        width, height, prefOn(pref::maxSizeKeyboard), m_horecaButton && showHorecaButton());
    // The form's widgets below do not exist with the keypad face, so this has to return first.
    if (m_legacy) {
        m_legacy->setKeySize(size.keyWidth, size.keyHeight);
        return;
    }
    m_keypad->setButtonSize(Scale::exact(size.keyWidth), Scale::exact(size.keyHeight));
    for (QPushButton* button : { m_confirm, m_cancel })
        button->setFixedSize(Scale::px(std::max(60.0, size.actionWidth)), Scale::px(size.actionHeight));
    if (m_horecaButton)
        m_horecaButton->setFixedHeight(Scale::px(size.actionHeight));
    const double sideRoom = 48;
    // The 20 is the column's left and right margin of 10 each, and sideRoom is kept for the button
    // beside the field. A width of 400 gives 332; below 188 the floor of 120 applies.
    const double fieldWidth = std::max(120.0, width - 20 - sideRoom);
    m_codeInput->setFixedWidth(Scale::px(fieldWidth));
    m_priceInput->setFixedWidth(Scale::px(fieldWidth));
    // The quantity leaves room on both sides, and once more when there is a scale button: a width
    // of 400 gives 284 without it and 236 with it, and never less than 80.
    m_quantityItem->input()->setFixedWidth(
        Scale::px(std::max(80.0, width - 20 - 2 * 48 - (m_quantityItem->scaleButton() ? 48 : 0))));
}
