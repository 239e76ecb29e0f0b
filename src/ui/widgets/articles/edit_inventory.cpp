/*
 * Builds the form that corrects the stock of one article at a time and runs its look-ups and
 * saves. Code, price and quantity live in three text controllers; typing, the on-screen keypad,
 * the scanner and the look-up write to these, and their change signals refresh the labels and the
 * keypad's copy. A first confirm looks the code up, which sets m_found and m_current; a further
 * one saves m_result, which changeQuantity derives from m_current and the quantity text. Look-ups
 * and saves are coroutines that may outlive the widget, so those that use members after a wait
 * test a QPointer first.
 */
#include "widgets/articles/edit_inventory.h"

#include "keyboard/escape_route.h"
#include "keyboard/first_focus.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/article_lookup.h"
#include "utils/bill_utils.h"
#include "utils/builders.h"
#include "utils/decimal_text_input_formatter.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/formats.h"
#include "utils/icons.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/articles/article_platform.h"
#include "widgets/home/main_input.h"
#include "widgets/home/quantity_item.h"
#include "widgets/modal_sheet.h"
#include "widgets/numeric_keyboard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcInventory, "esir.ui.inventory")

constexpr int kPriceLimit = 14;
constexpr int kQuantityLimit = 15;
constexpr double kInputWidth = 340;

// A switch counts as off while DataService holds no preferences.
bool preferenceOn(PrefSwitch key)
{
    const auto& prefs = DataService::instance().prefs;
    return prefs && prefs->isOn(key);
}

// Falls back to "0,00" because submitArticle refuses a price that readNumber cannot read, and an
// empty text is unreadable.
QString priceText(double price)
{
    const QString text = getDoubleInPriceFormat(price);
    return text.isEmpty() ? QStringLiteral("0,00") : text;
}

} // namespace

// Three keys share the width, and a fifth of the height beyond 320 caps the key height, which ends
// between 42 and 80. For 418 × 740 a key is (418 - 40) / 3 - 3 = 123 wide. With maxSize its height
// is 123 / 1.5 = 82, cut to 80; without it 123 / 3.5 = 35, raised to 42.
QSizeF EditInventory::keySize(double width, double height, bool maxSize)
{
    const double w = std::min(width, 600.0);
    const double keyWidth = (w - 40) / 3 - 3;
    double keyHeight = keyWidth / (maxSize ? 1.5 : 3.5);
    keyHeight = std::min({ keyHeight, 80.0, (height - 320) / 5 });
    return { keyWidth, std::max(keyHeight, 42.0) };
}

EditInventory::EditInventory(Mode mode, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_digitsOnlyQuantity(preferenceOn(pref::disableQuantityDecimals))
    , m_code(new TextController(QString(), this))
    , m_price(new TextController(QString(), this))
    , m_quantity(new TextController(QString(), this))
    , m_keypadText(new TextController(QString(), this))
{
    // Escape empties a form that holds an article or a code; an empty one it leaves.
    escape_route::onEscape(this, [this] {
        // A price or quantity typed without a code does not count as filled.
        if (!m_found && m_code->text().isEmpty())
            return false;
        clearForm();
        return true;
    });
    setObjectName(QStringLiteral("editInventory"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 8, 16, 16));
    column->setSpacing(Scale::px(8));

    // The inputs, the keypad and the two buttons take their size from the window they show in.
    const QWidget* window = Navigator::root() ? Navigator::root()->window() : nullptr;
    // It shows in a sheet at most ModalSheet::kMaxWidth wide, inside this form's margins.
    const double available
        = std::min(window ? window->width() / Scale::factor() : 450.0, double(ModalSheet::kMaxWidth)) - 32;
    // The 32 taken off above are this form's left and right margins of 16. With 418 available the
    // inputs get 418 - 90 = 328; from 430 on they stay at 340.
    const double inputWidth = std::min(kInputWidth, available - 90); // room for the quantity's + and -

    m_title = new QLabel(translate(inventory_rules::titleKey(m_mode)));
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setWordWrap(true);
    column->addWidget(m_title);

    MainInputOptions codeOptions;
    codeOptions.controller = m_code;
    codeOptions.hintText = translate(QStringLiteral("article"));
    codeOptions.labelText = QStringLiteral(" "); // the found article's name goes here
    codeOptions.icon = QStringLiteral("qr_code");
    // 48 narrower than the other inputs, which leaves room for the camera button in the same row.
    codeOptions.width = Scale::exact(inputWidth - 48);
    codeOptions.numeric = true;
    codeOptions.inputFormatters = { digitsOnlyFormatter() };
    // Enter goes through submitCode rather than findOrAdd because it also has to place the focus
    // afterwards.
    codeOptions.onSubmitted = [this] { startDetached(submitCode(), QStringLiteral("an inventory look-up")); };
    codeOptions.onClear = [this] { m_codeInput->lineEdit()->setFocus(); };
    m_codeInput = new MainInput(codeOptions);
    m_codeInput->setObjectName(QStringLiteral("inventoryCode"));
    m_camera = new QToolButton;
    m_camera->setObjectName(QStringLiteral("inventoryCamera"));
    m_camera->setToolTip(translate(QStringLiteral("barcode")));
    m_camera->setAccessibleName(m_camera->toolTip());
    m_camera->setIcon(
        Icons::icon(QStringLiteral("qr_code_scanner"), palette().color(QPalette::ButtonText), 28));
    m_camera->setIconSize(Scale::size(28, 28));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_codeInput);
    codeRow->addWidget(m_camera, 0, Qt::AlignBottom);
    codeRow->addStretch(1);
    column->addLayout(codeRow);

    MainInputOptions priceOptions;
    priceOptions.controller = m_price;
    priceOptions.hintText = translate(QStringLiteral("price"));
    priceOptions.icon = QStringLiteral("payment");
    priceOptions.width = Scale::exact(inputWidth);
    priceOptions.numeric = true;
    priceOptions.inputFormatters = { inputFormatter(DecimalTextInputFormatter(2)) };
    m_priceInput = new MainInput(priceOptions);
    m_priceInput->setObjectName(QStringLiteral("inventoryPrice"));
    column->addWidget(m_priceInput);

    QuantityItemOptions quantityOptions;
    quantityOptions.controller = m_quantity;
    quantityOptions.width = Scale::exact(inputWidth);
    quantityOptions.integerOnly = m_digitsOnlyQuantity;
    quantityOptions.numeric = true;
    quantityOptions.previousFocus = m_priceInput->lineEdit();
    quantityOptions.onSubmitted
        = [this] { startDetached(findOrAdd(), QStringLiteral("an inventory confirmation")); };
    m_quantityInput = new QuantityItem(quantityOptions);
    m_quantityInput->setObjectName(QStringLiteral("inventoryQuantity"));
    column->addWidget(m_quantityInput);

    auto* figures = new QGridLayout;
    auto* currentCaption = new QLabel(translate(QStringLiteral("currentQuantity")));
    currentCaption->setWordWrap(true);
    m_currentValue = new QLabel;
    m_currentValue->setObjectName(QStringLiteral("inventoryCurrent"));
    auto* resultCaption = new QLabel(translate(QStringLiteral("resultQuantity")));
    resultCaption->setWordWrap(true);
    m_resultValue = new QLabel;
    m_resultValue->setObjectName(QStringLiteral("inventoryResult"));
    QFont large = m_resultValue->font();
    large.setPixelSize(Scale::fontPx(20));
    large.setBold(true);
    m_resultValue->setFont(large);
    figures->addWidget(currentCaption, 0, 0);
    figures->addWidget(m_currentValue, 0, 1, Qt::AlignRight);
    figures->addWidget(resultCaption, 1, 0);
    figures->addWidget(m_resultValue, 1, 1, Qt::AlignRight);
    figures->setColumnStretch(0, 1);
    column->addLayout(figures);

    // Without a root window 800 is assumed, from which the 60 or 100 still come off.
    const double height = (window ? window->height() / Scale::factor() : 800)
        - (AdaptiveLayoutRoute::instance().isLarge() ? 100 : 60);
    const bool maxSize = preferenceOn(pref::maxSizeKeyboard);
    const double w = std::min(available, 600.0);
    // The floor of 42 beats the 38 of the normal keypad, so only the large keypad gives taller
    // buttons: at a height of 550 they are (550 - 320) / 5 = 46, from 570 on 50.
    const double buttonHeight = std::max(std::min((height - 320) / 5, maxSize ? 50.0 : 38.0), 42.0);

    m_confirm = new QPushButton;
    m_confirm->setObjectName(QStringLiteral("inventoryConfirm"));
    m_confirm->setIcon(Icons::icon(QStringLiteral("check"), palette().color(QPalette::ButtonText), 20));
    m_cancel = new QPushButton(translate(QStringLiteral("cancel")));
    m_cancel->setObjectName(QStringLiteral("inventoryCancel"));
    m_cancel->setIcon(Icons::icon(QStringLiteral("clear"), palette().color(QPalette::ButtonText), 20));
    for (QPushButton* button : { m_confirm, m_cancel }) {
        button->setMinimumSize(Scale::size(std::max(w / 2 - 30, 100.0), buttonHeight));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    connect(m_confirm, &QPushButton::clicked, this,
        [this] { startDetached(findOrAdd(), QStringLiteral("an inventory confirmation")); });
    // Cancel empties the form for the next article and leaves it open.
    connect(m_cancel, &QPushButton::clicked, this, &EditInventory::clearForm);

    const QSizeF key = keySize(available, height, maxSize);
    NumericKeyboardOptions keypad;
    keypad.buttonWidth = Scale::exact(key.width());
    keypad.buttonHeight = Scale::exact(key.height());
    keypad.controller = m_keypadText;
    keypad.showLetters = preferenceOn(pref::lettersOnKeyboard);
    keypad.onChanged = [this](const QString& text) { keypadChanged(text); };
    keypad.onSubmit
        = [this](const QString&) { startDetached(findOrAdd(), QStringLiteral("an inventory confirmation")); };
    m_keypad = new NumericKeyboard(keypad);
    column->addWidget(m_keypad);
    column->addStretch(1);

    // Changes of the three texts: the result follows the quantity; the keypad edits the target's
    // current text; the code's label follows the found article.
    connect(m_quantity, &TextController::textChanged, this, &EditInventory::changeQuantity);
    // The code is included because the name label and the confirm button's caption depend on
    // whether it still names the found article.
    for (TextController* controller : { m_code, m_price, m_quantity })
        connect(controller, &TextController::textChanged, this, [this] {
            syncKeypad();
            refresh();
        });
    // The signal covers the whole application. Focus on anything but the three inputs leaves
    // m_target alone, so the keypad goes on editing the last input used.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == m_priceInput->lineEdit())
            setTarget(Target::price);
        else if (now == m_quantityInput->input()->lineEdit())
            setTarget(Target::quantity);
        else if (now == m_codeInput->lineEdit())
            setTarget(Target::code);
    });
    m_codeInput->lineEdit()->installEventFilter(this);
    // Screen order: the camera beside the code, then the price, the quantity and the two buttons.
    const QList<QWidget*> chain { m_codeInput->lineEdit(), m_camera, m_priceInput->lineEdit(),
        m_quantityInput->input()->lineEdit(), m_confirm, m_cancel };
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // A scanned code goes into the code input from the first key on.
    focusWhenShown(this, m_codeInput->lineEdit());
    // The confirm button and the two figures have no text until this first call.
    refresh();

    // The pointer is passed as a parameter and not captured: a coroutine copies its parameters
    // into its frame, while the captures of this temporary lambda would be gone after the first
    // suspension.
    QPointer<EditInventory> self(this);
    startDetached(
        [](QPointer<EditInventory> self) -> QCoro::Task<void> {
            // Stays false when the question fails, which hides the button.
            bool hasCamera = false;
            try {
                hasCamera = co_await PosMwUtils::hasCamera();
            } catch (...) {
                qCWarning(lcInventory).noquote() << "camera:" << failureText(std::current_exception());
            }
            if (self)
                self->m_camera->setVisible(hasCamera);
        }(self),
        QStringLiteral("asking for the camera"));
    connect(m_camera, &QToolButton::clicked, this, &EditInventory::openScanner);
}

// Compares with the live text, so editing the code after a look-up turns the next confirm back
// into a look-up, although m_found is still set.
bool EditInventory::codeNamesFound() const
{
    return m_found && inventory_rules::codeNames(m_code->text(), *m_found);
}

// Derives the texts from the state and changes none of it, so any method may call it after a
// change.
void EditInventory::refresh()
{
    if (QLabel* label = m_codeInput->label())
        label->setText(codeNamesFound() ? m_found->name : QStringLiteral(" "));
    m_confirm->setText(
        translate(codeNamesFound() ? QStringLiteral("saveQuantity") : QStringLiteral("confirm")));
    m_currentValue->setText(getDoubleInQuantityFormat(m_current));
    m_resultValue->setText(getDoubleInQuantityFormat(m_result));
}

// An unreadable or empty quantity counts as 0: "add" and "sub" then show the current stock, "set"
// shows 0. With 12 in stock, "2,5" gives 14.5 for "add", 9.5 for "sub" and 2.5 for "set". It must
// also run whenever m_current changes, as no text signal announces that.
void EditInventory::changeQuantity()
{
    m_result
        = inventory_rules::resultQuantity(m_mode, m_current, inventory_rules::readNumber(m_quantity->text()));
    refresh();
}

// ---- The keypad ---------------------------------------------------------------------------------

TextController* EditInventory::targetController() const
{
    switch (m_target) {
    case Target::price:
        return m_price;
    case Target::quantity:
        return m_quantity;
    case Target::code:
        break;
    }
    return m_code;
}

QLineEdit* EditInventory::targetEdit() const
{
    switch (m_target) {
    case Target::price:
        return m_priceInput->lineEdit();
    case Target::quantity:
        return m_quantityInput->input()->lineEdit();
    case Target::code:
        break;
    }
    return m_codeInput->lineEdit();
}

// The code has no length limit. The keypad's copy has to be reloaded here, or the next key would
// extend the text of the previous target.
void EditInventory::setTarget(Target target)
{
    m_target = target;
    m_keypad->setMaxLength(target == Target::price ? std::optional<int>(kPriceLimit)
            : target == Target::quantity           ? std::optional<int>(kQuantityLimit)
                                                   : std::nullopt);
    syncKeypad();
}

void EditInventory::syncKeypad()
{
    // The keypad edits a copy of the target's text.
    m_syncingKeypad = true;
    // The flag makes keypadChanged ignore a report of this change. Taken for a key press, it would
    // clear the price and the quantity while the code is the target.
    m_keypadText->setText(targetController()->text());
    m_syncingKeypad = false;
}

// Carries a key press from the keypad's copy to the target's controller. The controller's change
// signal then calls syncKeypad, so the copy takes on the formatted text and the next key builds on
// that.
void EditInventory::keypadChanged(const QString& text)
{
    if (m_syncingKeypad)
        return;
    switch (m_target) {
    case Target::price:
        // The target's text is left as it was, and syncKeypad puts the keypad back to it, so the
        // surplus key has no effect.
        if (text.size() > kPriceLimit) {
            showToast(translate(QStringLiteral("errorPriceLimit")), ToastOptions().inContext(this));
            syncKeypad();
            break;
        }
        // A text that cannot be formatted as a price empties the input.
        m_price->setText(getPriceInFormat(text).value_or(QString()));
        break;
    case Target::quantity:
        if (text.size() > kQuantityLimit) {
            showToast(translate(QStringLiteral("errorQuantityLimit")), ToastOptions().inContext(this));
            syncKeypad();
            break;
        }
        // With decimals switched off the digits are taken as they are; otherwise they are
        // formatted, and an unreadable text empties the input.
        m_quantity->setText(m_digitsOnlyQuantity ? text : getQuantityInFormat(text).value_or(QString()));
        break;
    case Target::code:
        // Price and quantity belonged to the code before this key, so they go. m_found stays until
        // the next look-up or clear; codeNamesFound tells whether it still applies.
        m_code->setText(text);
        m_price->clear();
        m_quantity->clear();
        break;
    }
    QLineEdit* edit = targetEdit();
    // The text was replaced from outside the input; with the cursor at its end, typing by hand
    // continues after the keypad's last character.
    edit->setCursorPosition(int(edit->text().size()));
}

// ---- Look-up and save ---------------------------------------------------------------------------

QCoro::Task<void> EditInventory::findOrAdd()
{
    if (m_found && (m_code->text().isEmpty() || codeNamesFound())) {
        const std::optional<double> amount = inventory_rules::readNumber(m_quantity->text());
        // Applies to the typed amount in all three modes, so "set" does not accept 0 either.
        if (!amount || *amount <= 0) {
            showError(translate(QStringLiteral("errorAmount")));
            Q_EMIT stepFinished();
            co_return;
        }
        // No member is used after this wait, so no QPointer is needed here.
        co_await submitArticle();
        co_return;
    }
    co_await lookUp();
}

// Enter never saves while the code names the found article; it just moves on to the quantity. With
// the code emptied it saves, and otherwise it looks the code up. The focus goes to the quantity
// after a hit or an unmatched scale barcode, and back to the code in the other cases.
QCoro::Task<void> EditInventory::submitCode()
{
    QPointer<EditInventory> self(this);
    if (codeNamesFound()) {
        m_quantityInput->input()->lineEdit()->setFocus();
        co_return;
    }
    const bool saves = m_found && m_code->text().isEmpty();
    // Keeps this value on the saving path, which sends the focus back to the code for the next
    // article.
    Lookup outcome = Lookup::empty;
    if (saves)
        co_await findOrAdd();
    else
        outcome = co_await lookUp();
    if (!self)
        co_return;
    if (outcome == Lookup::found || outcome == Lookup::scaleUnmatched) {
        m_quantityInput->input()->lineEdit()->setFocus();
        co_return;
    }
    QLineEdit* edit = m_codeInput->lineEdit();
    edit->setFocus();
    edit->setCursorPosition(int(edit->text().size()));
}

// Tries the code as article number, barcode and scale barcode in turn and stops at the first hit.
// Members are left alone between the waits; the answer is kept in locals until the checks below
// have passed.
QCoro::Task<EditInventory::Lookup> EditInventory::lookUp()
{
    const QString code = m_code->text();
    if (code.isEmpty()) {
        Q_EMIT stepFinished();
        co_return Lookup::empty;
    }
    QPointer<EditInventory> self(this);
    // Numbers each look-up so that a late answer can be told from the current one. If a second
    // starts while the first waits, m_lookups is 2 and the first, holding 1, ends without touching
    // the form or emitting stepFinished.
    const quint64 lookup = ++m_lookups;
    // Dropped before the first wait, so a confirm pressed meanwhile cannot save the previous
    // article.
    m_found.reset();
    refresh();

    std::optional<Article> article;
    std::optional<double> scaleAmount;
    bool scaleCode = false;
    std::exception_ptr failure;
    try {
        // The article number first (a code with letters or too many digits is none), then the
        // barcode as typed, then a scale barcode's PLU.
        if (const std::optional<qint64> number = inventory_rules::articleNumber(code))
            article = co_await ArticleLookup::getByArticleId(*number);
        if (!article)
            article = co_await ArticleLookup::getByGtin(code);
        if (!article) {
            std::optional<QMap<QString, qint64>> parts;
            try {
                parts = bill_utils::getDataFromBC(code);
            } catch (const std::exception&) {
                // Not digits where a scale barcode has them: not a scale barcode.
            }
            // A missing "ai" reads as 0, which is no scale prefix.
            if (parts && inventory_rules::isScalePrefix(parts->value(QStringLiteral("ai")))) {
                // Set before the PLU is looked up, so a scale barcode without an article ends as
                // scaleUnmatched and not as notFound.
                scaleCode = true;
                scaleAmount = double(parts->value(QStringLiteral("amount")));
                const qint64 plu = parts->value(QStringLiteral("plu"));
                article = co_await ArticleLookup::getByArticleId(plu);
                // An answer with another number, or with none, is discarded. The scale branch
                // below relies on this when it reads articleId without a test.
                if (article && article->articleId != plu)
                    article.reset();
            }
        }
    } catch (...) {
        // Held back and not shown here, because the form may be gone or a newer look-up may have
        // replaced this one.
        failure = std::current_exception();
    }
    if (!self)
        co_return Lookup::failed;
    // A newer look-up started meanwhile: its answer decides.
    if (lookup != m_lookups)
        co_return Lookup::failed;
    if (failure) {
        showError(failureText(failure));
        Q_EMIT stepFinished();
        co_return Lookup::failed;
    }
    if (article && scaleCode) {
        m_found = article;
        m_current = article->qty.value_or(0);
        // The scanned barcode itself does not identify the article to codeNames. With the article
        // number in its place the next confirm saves instead of looking up again.
        m_code->setText(QString::number(*article->articleId));
        // A price already entered is kept here, whereas fillForm overwrites it.
        if (m_price->text().isEmpty())
            m_price->setText(priceText(article->price));
        // For an article sold by "kg" an amount of 1250 becomes 1.25; for another unit an amount
        // of 3 stays 3.
        m_quantity->setText(
            getDoubleInQuantityFormat(*scaleAmount * inventory_rules::scaleFactor(article->uom)));
        // Needed besides the signal of setText: an unchanged quantity text sends none, yet
        // m_current is new.
        changeQuantity();
        m_quantityInput->input()->lineEdit()->setFocus();
        Q_EMIT stepFinished();
        co_return Lookup::found;
    }
    if (scaleCode) {
        // m_found is empty at this point, so the next confirm looks the code up again.
        m_quantityInput->input()->lineEdit()->setFocus();
        Q_EMIT stepFinished();
        co_return Lookup::scaleUnmatched;
    }
    if (article) {
        fillForm(*article);
        Q_EMIT stepFinished();
        co_return Lookup::found;
    }
    showToast(translate(QStringLiteral("articleNotExist")), ToastOptions().inContext(this));
    Q_EMIT stepFinished();
    co_return Lookup::notFound;
}

// Takes over an article found by number or barcode. The price is overwritten. In "set" mode the
// quantity becomes the stored stock, or empty when none is known; "add" and "sub" keep what was
// typed, so 5 typed ahead for an article with 20 in stock shows 25 or 15.
void EditInventory::fillForm(const Article& article)
{
    m_found = article;
    m_current = article.qty.value_or(0);
    m_price->setText(priceText(article.price));
    if (m_mode == Mode::set)
        m_quantity->setText(article.qty ? getDoubleInQuantityFormat(*article.qty) : QString());
    m_quantityInput->input()->lineEdit()->setFocus();
    // A quantity typed before the article was found counts as soon as it is found.
    changeQuantity();
}

QCoro::Task<void> EditInventory::submitArticle()
{
    // A second confirm during a running save ends here, so one correction is not written twice.
    if (m_saving || !m_found)
        co_return;
    // Reads the formatted text back: "1.234,50" gives 1234.5. A price of 0 is accepted.
    const std::optional<double> price = inventory_rules::readNumber(m_price->text());
    if (!price) {
        showError(translate(QStringLiteral("errorPrice")));
        Q_EMIT stepFinished();
        co_return;
    }
    // Checks the resulting stock and not the typed amount: in "add" mode 1 on top of 10000000 is
    // refused.
    if (m_result > inventory_rules::kMaxQuantity) {
        showError(translate(QStringLiteral("errorQuantity")));
        Q_EMIT stepFinished();
        co_return;
    }
    QPointer<EditInventory> self(this);
    m_saving = true;
    // A copy made before the wait: later edits in the form do not reach the save, and the log line
    // can still be built from it after the widget is gone.
    const Article record = m_found->copyWith(*price, m_result);
    // Only these two properties change; a braced list straight in the awaited call trips GCC 12.
    const QStringList properties { QStringLiteral("price"), QStringLiteral("qty") };
    std::exception_ptr failure;
    try {
        co_await PosMwUtils::addArticle(record, true, properties);
    } catch (...) {
        failure = std::current_exception();
    }
    // The stock changed: the middleware's log hears of it even when the sheet was closed meanwhile.
    if (!failure)
        PosMwUtils::postLogMessage(inventory_rules::logLine(record, *record.qty));
    if (!self)
        co_return;
    // Released before the outcome is handled. After a failure the form keeps its contents, so the
    // same correction can be confirmed again.
    m_saving = false;
    if (failure) {
        showError(failureText(failure));
        Q_EMIT stepFinished();
        co_return;
    }
    showToast(translate(QStringLiteral("articleChanged")),
        ToastOptions().inContext(this).withType(ToastType::success));
    clearForm();
    Q_EMIT stepFinished();
}

// The order matters: clearing the quantity calls changeQuantity, which must find m_current at 0
// already. m_result is also reset by hand, since clearing an empty quantity sends no signal.
void EditInventory::clearForm()
{
    m_found.reset();
    m_current = 0;
    m_code->clear();
    m_price->clear();
    m_quantity->clear();
    m_result = 0;
    m_codeInput->lineEdit()->setFocus();
    refresh();
}

// Does not wait for the alert to be closed, so callers emit stepFinished while it may still be
// open.
void EditInventory::showError(const QString& message)
{
    startDetached(
        showAlertDialog(message, AlertOptions().inContext(this)), QStringLiteral("an inventory alert"));
}

// ---- Camera and keys ----------------------------------------------------------------------------

void EditInventory::openScanner()
{
    // No opener means that the platform offers no scanner, and a click then does nothing.
    const ScannerOpener opener = ArticlePlatform::instance().openScanner;
    if (!opener)
        return;
    QPointer<EditInventory> self(this);
    try {
        opener(this, [self](const QString& code) {
            if (!self)
                return;
            // The code must be set first because findOrAdd reads it. Scanning the article already
            // found goes straight to the save step, which still asks for a quantity above 0.
            self->m_code->setText(code);
            startDetached(self->findOrAdd(), QStringLiteral("an inventory confirmation"));
        });
    } catch (const std::exception& error) {
        showError(translate(QStringLiteral("errorBarcode")) + QString::fromUtf8(error.what()));
    }
}

bool EditInventory::eventFilter(QObject* watched, QEvent* event)
{
    // Down goes to the price, the next input, and Up wraps round to the quantity, the last one.
    // Returning true keeps the key from the line edit.
    if (watched == m_codeInput->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down) {
            m_priceInput->lineEdit()->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            m_quantityInput->input()->lineEdit()->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

