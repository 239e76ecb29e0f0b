/*
 * Builds the article form and runs it up to the point of saving: it lays out the fields, loads the
 * stored values, starts four reads and handles the choices, keys and scans. Texts live in one
 * controller per field, while the category uuid, tax labels, exemption reason and colour live in
 * members, because the visible text is only their display form; input() gathers both. The reads
 * and the tax category choice are coroutines that may resume after the form has closed, so they
 * check a QPointer to it before touching a member again.
 */
#include "widgets/articles/article_form.h"

#include "keyboard/escape_route.h"
#include "keyboard/first_focus.h"
#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/decimal_text_input_formatter.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/formats.h"
#include "utils/icons.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/articles/article_image_section.h"
#include "widgets/articles/article_platform.h"
#include "widgets/articles/catalogue_swatches.h"
#include "widgets/my_color_picker.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/select_field.h"
#include "widgets/settings/settings_field.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcArticleForm, "esir.ui.articleform")

// The e-invoice VAT categories, in the order they are offered.
const QStringList& taxCategoryCodes()
{
    static const QStringList codes { QStringLiteral("S"), QStringLiteral("AE10"), QStringLiteral("AE20"),
        QStringLiteral("Z"), QStringLiteral("E"), QStringLiteral("R"), QStringLiteral("O"), QStringLiteral("OE"),
        QStringLiteral("SS"), QStringLiteral("N") };
    return codes;
}

std::optional<QList<TaxRate>> offeredRates()
{
    // No value means that the rates are unknown, which differs from a known but empty list. The
    // rates of all tax categories are joined in their given order, and that order decides which
    // one firstRateWithLabel() finds.
    const auto& status = DataService::instance().lpfrStatus;
    if (!status || !status->currentTaxRates)
        return std::nullopt;
    QList<TaxRate> rates;
    for (const TaxCategory& category : status->currentTaxRates->taxCategories)
        rates.append(category.taxRates);
    return rates;
}

std::optional<TaxRate> firstRateWithLabel(const std::optional<QList<TaxRate>>& rates, const QString& label)
{
    // Unknown rates match no label, so callers may treat a found rate as proof that the list
    // exists.
    if (!rates)
        return std::nullopt;
    for (const TaxRate& rate : *rates) {
        if (rate.label == label)
            return rate;
    }
    return std::nullopt;
}

QString preference(PrefTextOr key)
{
    // Before the preferences are loaded, the key's own fallback stands in for the stored value.
    const auto& prefs = DataService::instance().prefs;
    return prefs ? prefs->get(key) : QString::fromLatin1(key.fallback);
}

bool isEnterKey(const QKeyEvent* event)
{
    // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// The offered tax rates are read once here, and every later tax choice works on that copy. The
// fields must be added before the opening steps below, which index the controllers, and the reads
// come last because they write into fields, the image section and the reason row.
ArticleForm::ArticleForm(std::optional<Article> article, OnSaved onSaved, QWidget* parent)
    : QWidget(parent)
    , m_article(std::move(article))
    , m_onSaved(std::move(onSaved))
    , m_offeredRates(offeredRates())
{
    // Escape takes the same way out as the second button of a new article.
    escape_route::onEscape(this, [this] {
        closeForm();
        return true;
    });
    setObjectName(QStringLiteral("articleForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 16, 16, 16));
    column->setSpacing(Scale::px(12));

    m_image = new ArticleImageSection(m_article ? m_article->uuid : QString(),
        m_article ? m_article->imageLastModified : std::nullopt);
    column->addWidget(m_image);

    // Without loaded preferences the quantity gets the decimal formatter.
    const bool digitsOnlyQuantity = DataService::instance().prefs
        && DataService::instance().prefs->isOn(pref::disableQuantityDecimals);
    // The order of these calls is the order on screen. A maximum length of 0 means no limit, and
    // the last argument marks a field that is filled from a pick list instead of by typing.
    column->addWidget(addField(Field::category, QStringLiteral("selectCategoryTitle"), QStringLiteral("category"), 0, {}, true));
    column->addWidget(addField(Field::name, QStringLiteral("articleName"), QStringLiteral("label"), 0));
    column->addWidget(addField(Field::uom, QStringLiteral("uom"), QStringLiteral("straighten"), 5));
    column->addWidget(addField(Field::price, QStringLiteral("price"), QStringLiteral("attach_money"), 14,
        inputFormatter(DecimalTextInputFormatter(2))));
    m_priceLock = new QCheckBox(translate(QStringLiteral("priceLocked")));
    m_priceLock->setObjectName(QStringLiteral("articlePriceLock"));
    column->addWidget(m_priceLock);
    column->addWidget(addField(Field::quantity, QStringLiteral("quantityInventory"), QStringLiteral("layers"), 14,
        digitsOnlyQuantity ? digitsOnlyFormatter() : inputFormatter(DecimalTextInputFormatter(3))));
    column->addWidget(addField(Field::articleId, QStringLiteral("articleId"), QStringLiteral("confirmation_number"), 7,
        digitsOnlyFormatter()));
    auto* barcodeRow = new QWidget;
    auto* barcodeLine = new QHBoxLayout(barcodeRow);
    barcodeLine->setContentsMargins(0, 0, 0, 0);
    barcodeLine->addWidget(addField(Field::barcode, QStringLiteral("barcode"), QStringLiteral("view_week"), 14), 1);
    m_scan = new QToolButton;
    m_scan->setObjectName(QStringLiteral("articleBarcodeScan"));
    m_scan->setToolTip(translate(QStringLiteral("barcode")));
    m_scan->setAccessibleName(m_scan->toolTip());
    m_scan->setIcon(Icons::icon(QStringLiteral("qr_code_scanner"), palette().color(QPalette::ButtonText), 28));
    m_scan->setIconSize(Scale::size(28, 28));
    barcodeLine->addWidget(m_scan, 0, Qt::AlignBottom);
    column->addWidget(barcodeRow);
    column->addWidget(addField(Field::externalId, QStringLiteral("externalId"), QStringLiteral("link"), 64));
    column->addWidget(addField(Field::taxLabel, QStringLiteral("vatGroup"), QStringLiteral("percent"), 0, {}, true));
    column->addWidget(addField(Field::taxCategory, QStringLiteral("EInvoiceTaxCategory"), QStringLiteral("receipt"), 0, {}, true));

    m_reasonRow = new QWidget;
    auto* reasonColumn = new QVBoxLayout(m_reasonRow);
    reasonColumn->setContentsMargins(0, 0, 0, 0);
    auto* reasonTitle = new QLabel(translate(QStringLiteral("eInvoiceReasonTitle")));
    reasonTitle->setObjectName(QStringLiteral("settingsFieldLabel"));
    reasonColumn->addWidget(reasonTitle);
    m_reasonField = new SelectField({}, [this](const SelectItem& item) { chooseReason(item.key); }, std::nullopt,
        translate(QStringLiteral("eInvoiceReasonTitle")), translate(QStringLiteral("eInvoiceReasonAd")),
        translate(QStringLiteral("eInvoiceReasonEdit")));
    reasonColumn->addWidget(m_reasonField);
    column->addWidget(m_reasonRow);

    auto* colorLabel = new QLabel(translate(QStringLiteral("groupSelectColor")));
    colorLabel->setObjectName(QStringLiteral("settingsFieldLabel"));
    column->addWidget(colorLabel);

    // Opening, step 1: the texts.
    const Article* a = m_article ? &*m_article : nullptr;
    m_controllers[Field::name]->setText(a ? a->name : QString());
    m_controllers[Field::uom]->setText(a ? a->uom.value_or(QString()) : QString());
    m_controllers[Field::barcode]->setText(a ? a->gtin.value_or(QString()) : QString());
    m_controllers[Field::externalId]->setText(a ? a->externalId.value_or(QString()) : QString());
    // A new article shows 1 until getNextId() brings a number. A stored article without a number
    // shows 1 as well, and getNextId() leaves it alone.
    m_controllers[Field::articleId]->setText(a && a->articleId ? QString::number(*a->articleId) : QStringLiteral("1"));
    m_controllers[Field::price]->setText(a ? getDoubleInPriceFormat(a->price) : QString());
    m_controllers[Field::quantity]->setText(a && a->qty ? getDoubleInQuantityFormat(a->qty) : QString());
    m_controllers[Field::taxCategory]->setText(a ? a->taxCategory.value_or(QString()) : QString());
    m_taxReason = a ? a->taxReason.value_or(QString()) : QString();
    m_priceLock->setChecked(a && a->priceLocked);

    // Step 2: the stored labels that the fiscal processor still offers.
    if (m_offeredRates && a) {
        // With stored labels A and B of which only B is still offered, m_taxLabels becomes just B.
        // Several surviving labels are all kept, though the field shows the first. When the rates
        // are unknown the list stays empty.
        for (const QString& label : a->taxGroups) {
            if (firstRateWithLabel(m_offeredRates, label))
                m_taxLabels.append(label);
        }
        if (!m_taxLabels.isEmpty())
            setTaxField(firstRateWithLabel(m_offeredRates, m_taxLabels.constFirst()));
    }

    // Step 3: category and colour.
    m_categoryUuid = a ? a->categoryUuid.value_or(QString()) : QString();
    // A new article starts with the default colour. If there is none, the first swatch is handed
    // to the picker without being stored in m_color here, and the swatch list must then not be
    // empty.
    m_color = a ? std::optional<QColor>(a->colorValue()) : Article::defaultColor();
    const QList<QColor> colors = catalogueSwatchColors();
    m_colorPicker = new MyColorPicker([this](const QColor& color) { m_color = color; }, colors,
        m_color ? m_color : std::optional<QColor>(colors.constFirst()), 42);
    column->addWidget(m_colorPicker);

    const bool stored = m_article.has_value();
    // Both callbacks run long after the constructor has returned, so `stored` is captured by
    // value. It also picks the text and icon of the second button, which must agree with what the
    // callback does.
    m_buttons = new ActionButtons([this] { startDetached(save(), QStringLiteral("saving an article")); }, std::nullopt,
        [this, stored] {
            if (stored)
                askDelete();
            else
                closeForm();
        },
        translate(stored ? QStringLiteral("delete") : QStringLiteral("cancel")), QStringLiteral("check"),
        stored ? QStringLiteral("delete") : QStringLiteral("clear"));
    column->addWidget(m_buttons);
    column->addStretch(1);

    connect(m_scan, &QToolButton::clicked, this, &ArticleForm::scanBarcode);
    // Clearing the text is not enough for these two fields: input() takes the category from
    // m_categoryUuid and the labels from m_taxLabels, so the values behind the text must go too.
    // The e-invoice tax category needs no such step, as input() reads its text.
    connect(m_fields[Field::category]->clearAction(), &QAction::triggered, this, [this] { m_categoryUuid.clear(); });
    connect(m_fields[Field::taxLabel]->clearAction(), &QAction::triggered, this, [this] {
        m_taxLabels.clear();
        m_taxRates.clear();
    });

    // No category or reason has been read yet, so both rows start hidden and appear when their
    // reads bring entries.
    refreshCategoryRow();
    refreshReasons();
    // The name is the first field typed into; the picture and the category above it are chosen.
    focusWhenShown(this, lineEdit(Field::name));

    // Step 4: the reads, each updating its own part when it answers.
    m_readsRunning = 4;
    // The counter is set to the full number beforehand because a read can finish at once, as
    // getNextId() does for a stored article; counting up per read could reach zero too early. A
    // further read needs a higher start value and its own call of readFinished().
    startDetached(setCategories(), QStringLiteral("reading the categories"));
    startDetached(getNextId(), QStringLiteral("reading the next article number"));
    startDetached(initPrefs(), QStringLiteral("reading the article defaults"));
    startDetached(loadImage(), QStringLiteral("reading the article image"));
}

ArticleForm::~ArticleForm() = default;

// Creates a field with its controller, registers both under `field` and installs the event filter
// for the form's key handling. `key` is the translation key of the label and also ends the object
// name, so changing it renames the widget. The controller belongs to the form.
SettingsField* ArticleForm::addField(Field field, const QString& key, const QString& icon, int maxLength,
                                     InputFormatter formatter, bool tapToChoose)
{
    auto* controller = new TextController(QString(), this);
    // The barcode asks for the number keyboard but is given no formatter, so letters in a code are
    // not filtered out.
    const bool numeric = field == Field::price || field == Field::quantity || field == Field::articleId
        || field == Field::barcode;
    auto* widget = new SettingsField(controller, translate(key), icon,
        numeric ? SettingsField::KeyboardType::number : SettingsField::KeyboardType::text);
    widget->setObjectName(QStringLiteral("articleField_") + key);
    QLineEdit* edit = widget->lineEdit();
    m_controllers.insert(field, controller);
    m_fields.insert(field, widget);
    edit->installEventFilter(this);
    if (tapToChoose) {
        // A pick-list field cannot be typed into, so it returns before the typing rules are
        // attached; eventFilter() recognises it by this read-only flag.
        edit->setReadOnly(true);
        edit->setCursor(Qt::PointingHandCursor);
        return widget;
    }
    // Every typed edit goes through the field's rule; an edit past the field's length is refused.
    // A stored value longer than the length is shown whole: only typing is limited.
    auto before = std::make_shared<QString>();
    // QLineEdit emits textEdited before textChanged, so during an edit `before` still holds the
    // text from before it. The slot reads edit->text() and not the signal's argument, because the
    // edit handler may have replaced the text in between. The string is shared, as both slots
    // outlive this call.
    connect(edit, &QLineEdit::textChanged, this, [before, edit] { *before = edit->text(); });
    connect(edit, &QLineEdit::textEdited, this, [before, edit, formatter, maxLength](const QString& typed) {
        const TextEditValue old = TextEditValue::withCursorAtEnd(*before);
        TextEditValue value { typed, edit->cursorPosition(), edit->cursorPosition() };
        if (formatter)
            value = formatter(old, value);
        // With a limit of 5, a sixth character restores the old text. A stored text of 8
        // characters can still be shortened to 7, since it did not grow. A paste that is too long
        // is refused whole, not cut.
        if (maxLength > 0 && value.text.size() > maxLength && value.text.size() > old.text.size())
            value = old;
        // QLineEdit::setText() clears the undo history, so it is called only when the rule changed
        // something.
        if (edit->text() != value.text)
            edit->setText(value.text);
        // Setting the text moves the cursor to the end, so the position that the rule returned is
        // applied afterwards.
        edit->setCursorPosition(int(value.selectionEnd));
    });
    return widget;
}

QLineEdit* ArticleForm::lineEdit(Field field) const
{
    // Gives null for a field that has not been added, which happens only while the constructor is
    // still building the form.
    return m_fields.value(field) ? m_fields.value(field)->lineEdit() : nullptr;
}

SettingsField* ArticleForm::field(Field field) const
{
    return m_fields.value(field);
}

QWidget* ArticleForm::categoryRow() const
{
    return m_fields.value(Field::category);
}

QPushButton* ArticleForm::okButton() const
{
    return m_buttons->okButton();
}

QPushButton* ArticleForm::secondButton() const
{
    return m_buttons->cancelButton();
}

ArticleFormInput ArticleForm::input() const
{
    // The texts are handed over as typed, without any check or conversion. The category goes out
    // as its uuid and the tax labels as plain labels, not as the path and percentage that the
    // fields show.
    ArticleFormInput in;
    in.name = m_controllers[Field::name]->text();
    in.price = m_controllers[Field::price]->text();
    in.priceLocked = m_priceLock->isChecked();
    in.quantity = m_controllers[Field::quantity]->text();
    in.articleId = m_controllers[Field::articleId]->text();
    in.barcode = m_controllers[Field::barcode]->text();
    in.uom = m_controllers[Field::uom]->text();
    in.externalId = m_controllers[Field::externalId]->text();
    in.taxLabels = m_taxLabels;
    in.taxCategory = m_controllers[Field::taxCategory]->text();
    in.taxReason = m_taxReason;
    in.categoryUuid = m_categoryUuid;
    in.color = m_color;
    return in;
}

// Sees the events of every field's line edit before the edit does. Returning true keeps the event
// from the edit; what is not handled here goes on to it.
bool ArticleForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QWidget::eventFilter(watched, event);
    Field field {};
    bool found = false;
    // The event names only the watched object, so the field is found by comparing line edits. An
    // edit that is not one of the form's fields gets no special keys.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (it.value()->lineEdit() == edit) {
            field = it.key();
            found = true;
            break;
        }
    }
    if (!found)
        return QWidget::eventFilter(watched, event);
    // Pick-list fields come first: on them Enter opens the list and does not move on. Keys not
    // handled here, such as Tab, fall through.
    if (edit->isReadOnly()) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            openChoice(field);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (isEnterKey(key) || key->key() == Qt::Key_Space) {
                openChoice(field);
                return true;
            }
            if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
                // Triggering the action, and not just emptying the text, also runs the slots that
                // drop the category uuid or the tax labels.
                m_fields[field]->clearAction()->trigger();
                return true;
            }
        }
    }
    // Enter moves on to the next field, as a barcode scanner ends every code with it; Ctrl+Enter
    // saves.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnterKey(key) && !(key->modifiers() & Qt::ControlModifier)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ArticleForm::keyPressEvent(QKeyEvent* event)
{
    // Receives the keys that the focused child left unhandled, so Ctrl+Enter saves from a typed
    // field because eventFilter() lets it pass.
    if (isEnterKey(event) && (event->modifiers() & Qt::ControlModifier)) {
        startDetached(save(), QStringLiteral("saving an article"));
        return;
    }
    if (isEnterKey(event)) {
        // Gives Enter the effect of a click on the focused button; the check box and the scan
        // button count as buttons too.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// ---- Opening reads ------------------------------------------------------------------------------

void ArticleForm::readFinished()
{
    // Each opening read calls this once, whether it succeeded or failed, so the fourth call emits
    // the signal. A read whose form has gone does not call it.
    if (--m_readsRunning == 0)
        Q_EMIT openingReadsFinished();
}

QCoro::Task<void> ArticleForm::setCategories()
{
    // The form can be deleted while the read is waiting. The pointer then becomes null, and
    // nothing of the form may be touched after the wait without checking it.
    QPointer<ArticleForm> self(this);
    std::optional<QList<Category>> categories;
    try {
        categories = co_await PosMwUtils::getCategories();
    } catch (...) {
        qCWarning(lcArticleForm).noquote() << "Error:" << failureText(std::current_exception());
    }
    if (!self)
        co_return;
    // A failed read leaves the map empty and the row hidden, but still counts as finished. On
    // success the row is refreshed because the article's uuid can be turned into a path only now.
    if (categories) {
        m_categories = Category::getMapWithPath(*categories);
        refreshCategoryRow();
    }
    readFinished();
}

QCoro::Task<void> ArticleForm::getNextId()
{
    // A stored article keeps its number, so nothing is asked, but the read still has to be
    // counted.
    if (m_article) {
        readFinished();
        co_return;
    }
    QPointer<ArticleForm> self(this);
    QString next;
    try {
        next = co_await PosMwUtils::getNextArticleId();
    } catch (...) {
        qCWarning(lcArticleForm).noquote() << "Error:" << failureText(std::current_exception());
    }
    if (!self)
        co_return;
    // The middleware's number replaces whatever the field holds by now.
    if (!next.trimmed().isEmpty())
        m_controllers[Field::articleId]->setText(next.trimmed());
    readFinished();
}

QCoro::Task<void> ArticleForm::initPrefs()
{
    QPointer<ArticleForm> self(this);
    // Applies to a new article and to a stored one without a number, replacing the tax values that
    // the constructor set. QCoro tasks start running when called, so this part is done before the
    // first wait.
    if (!m_article || !m_article->articleId) {
        m_controllers[Field::taxCategory]->setText(preference(pref::defaultEInvoiceTax));
        m_taxReason = preference(pref::defaultEInvoiceTaxReason);
        const QString defaultTax = preference(pref::defaultTax);
        m_taxLabels.clear();
        // A preferred label that is no longer offered is ignored, and the field then stays empty.
        if (!defaultTax.isEmpty() && firstRateWithLabel(m_offeredRates, defaultTax))
            m_taxLabels.append(defaultTax);
        if (!m_taxLabels.isEmpty()) {
            m_taxRates.clear();
            // The rates can be dereferenced and the first match taken without a check: m_taxLabels
            // is filled only after firstRateWithLabel() found that label in them. Every rate with
            // the label is collected, and the field shows the first.
            for (const TaxRate& rate : *m_offeredRates) {
                if (rate.label == m_taxLabels.constFirst())
                    m_taxRates.append(rate);
            }
            m_controllers[Field::taxLabel]->setText(m_taxRates.constFirst().labelAndPercentage());
        } else {
            m_taxRates.clear();
            m_controllers[Field::taxLabel]->clear();
        }
        refreshReasons();
    }
    // The code is kept for the comparison after the wait. It comes from the preferences or the
    // stored article, and an empty one has no reasons to read.
    const QString code = m_controllers[Field::taxCategory]->text();
    if (!code.isEmpty()) {
        QList<VatExemptionReason> reasons = co_await readReasons(code);
        if (!self)
            co_return;
        // A category chosen meanwhile brought its own reasons.
        if (m_controllers[Field::taxCategory]->text() == code) {
            m_exemptionReasons = std::move(reasons);
            refreshReasons();
        }
    }
    // If the question fails, the earlier value stays, which is true at the start, so the scan
    // button remains visible.
    bool hasCamera = m_hasCamera;
    try {
        hasCamera = co_await PosMwUtils::hasCamera();
    } catch (...) {
        qCWarning(lcArticleForm).noquote() << "Error:" << failureText(std::current_exception());
    }
    // Returning without readFinished() is right only here and after the other waits, where the
    // form no longer exists.
    if (!self)
        co_return;
    m_hasCamera = hasCamera;
    m_image->setHasCamera(hasCamera);
    m_scan->setVisible(hasCamera);
    readFinished();
}

QCoro::Task<void> ArticleForm::loadImage()
{
    QPointer<ArticleForm> self(this);
    co_await m_image->loadArticleImage();
    if (self)
        readFinished();
}

// Never passes a failure on: an error answer and an exception are both logged and become an empty
// list, which hides the reason row. It uses no member, so it needs no guard, but its callers must
// check theirs after waiting. The code is taken by value because the coroutine can outlive the
// caller's string.
QCoro::Task<QList<VatExemptionReason>> ArticleForm::readReasons(QString code)
{
    try {
        const OrError<QList<VatExemptionReason>> answer = co_await PosMwUtils::getVatExemptionReason(code);
        if (const auto* error = std::get_if<ErrorResponse>(&answer)) {
            qCWarning(lcArticleForm).noquote() << "Error:" << error->message;
            co_return QList<VatExemptionReason>();
        }
        co_return std::get<QList<VatExemptionReason>>(answer);
    } catch (...) {
        // An answer that cannot be read counts as a refusal.
        qCWarning(lcArticleForm).noquote() << "Error:" << failureText(std::current_exception());
    }
    co_return QList<VatExemptionReason>();
}

// ---- Choices ------------------------------------------------------------------------------------

void ArticleForm::openChoice(Field field)
{
    // Just the three fields created as pick lists have a choice; the others do nothing.
    switch (field) {
    case Field::category:
        showCategoryChoice();
        break;
    case Field::taxLabel:
        showTaxLabelChoice();
        break;
    case Field::taxCategory:
        showTaxCategoryChoice();
        break;
    default:
        break;
    }
}

void ArticleForm::showCategoryChoice()
{
    // The list shows the path, while the uuid travels along as hidden text and comes back with the
    // picked item. A category without a uuid gives an empty one, which the form treats as no
    // category.
    QList<SelectItem> items;
    for (const Category& category : m_categories)
        items.append({ category.path, std::nullopt, category.uuid.value_or(QString()) });
    const Category* current = m_categoryUuid.isEmpty() ? nullptr : m_categories.find(m_categoryUuid);
    // The dialog's callback may run when the form has gone, so it holds a guarded pointer and not
    // `this`.
    QPointer<ArticleForm> self(this);
    startDetached(showSelectDialog(this, items,
                      [self](const SelectItem& item) {
                          if (self)
                              self->chooseCategory(item.key, item.hiddenText.value_or(QString()));
                      },
                      current ? current->path : QString(), translate(QStringLiteral("selectCategoryTitle"))),
        QStringLiteral("choosing a category"));
}

void ArticleForm::showTaxLabelChoice()
{
    // Unknown rates give an empty list. The bare label is the hidden text because the visible one
    // includes the percentage and would not match in chooseTaxLabel().
    QList<SelectItem> items;
    if (m_offeredRates) {
        for (const TaxRate& rate : *m_offeredRates)
            items.append({ rate.labelAndPercentage(), std::nullopt, rate.label });
    }
    QPointer<ArticleForm> self(this);
    startDetached(showSelectDialog(this, items,
                      [self](const SelectItem& item) {
                          if (self)
                              self->chooseTaxLabel(item.hiddenText.value_or(QString()));
                      },
                      m_taxRates.isEmpty() ? QString() : m_taxRates.constFirst().labelAndPercentage(),
                      translate(QStringLiteral("vatGroup"))),
        QStringLiteral("choosing a tax label"));
}

void ArticleForm::showTaxCategoryChoice()
{
    QList<SelectItem> items;
    for (const QString& code : taxCategoryCodes())
        items.append({ taxCategoryKey(code), std::nullopt, std::nullopt });
    QPointer<ArticleForm> self(this);
    startDetached(showSelectDialog(this, items,
                      [self](const SelectItem& item) {
                          if (self) {
                              // The code is the part before the first separator: an item starting
                              // with "AE10 - " gives AE10, even if the translated text contains
                              // the separator again.
                              startDetached(self->chooseTaxCategory(item.key.section(QStringLiteral(" - "), 0, 0)),
                                  QStringLiteral("choosing an e-invoice tax category"));
                          }
                      },
                      taxCategoryKey(m_controllers[Field::taxCategory]->text()),
                      translate(QStringLiteral("eInvoiceCategoryTitle"))),
        QStringLiteral("choosing an e-invoice tax category"));
}

QString ArticleForm::taxCategoryKey(const QString& code)
{
    // Used both for the items and for the preselected entry, so the two match exactly. The
    // separator must stay the one that showTaxCategoryChoice() splits at.
    return code + QStringLiteral(" - ") + translate(QStringLiteral("eInvoiceTax_") + code);
}

void ArticleForm::chooseCategory(const QString& path, const QString& uuid)
{
    // Text and uuid are set together; a later refreshCategoryRow() derives the text again from the
    // uuid.
    m_controllers[Field::category]->setText(path);
    m_categoryUuid = uuid;
}

void ArticleForm::chooseTaxLabel(const QString& label)
{
    // A choice replaces all labels: an article with A and B that gets A chosen keeps only A. A
    // label that is not offered empties the labels, the rate and the field.
    const std::optional<TaxRate> rate = firstRateWithLabel(m_offeredRates, label);
    m_taxLabels = rate ? QStringList { rate->label } : QStringList();
    setTaxField(rate);
}

void ArticleForm::setTaxField(const std::optional<TaxRate>& rate)
{
    // Keeps the rate and the shown text in step but leaves m_taxLabels to the caller, which lets
    // the constructor keep several labels while showing one.
    m_taxRates = rate ? QList<TaxRate> { *rate } : QList<TaxRate>();
    m_controllers[Field::taxLabel]->setText(rate ? rate->labelAndPercentage() : QString());
}

QCoro::Task<void> ArticleForm::chooseTaxCategory(QString code)
{
    QPointer<ArticleForm> self(this);
    m_controllers[Field::taxCategory]->setText(code);
    // A reason belongs to its tax category, so the old one is dropped before the wait and cannot
    // be combined with the new code.
    m_taxReason.clear();
    refreshReasons();
    QList<VatExemptionReason> reasons = co_await readReasons(code);
    // Dropped when the form has gone or another category was chosen meanwhile.
    if (!self || m_controllers[Field::taxCategory]->text() != code)
        co_return;
    m_exemptionReasons = std::move(reasons);
    refreshReasons();
}

void ArticleForm::chooseReason(const QString& key)
{
    m_taxReason = key;
    // The picked reason also becomes the preference that initPrefs() gives to the next new
    // article, even when it was picked while editing a stored one.
    if (auto& prefs = DataService::instance().prefs)
        prefs->set(pref::defaultEInvoiceTaxReason, key);
    refreshReasons();
}

void ArticleForm::refreshReasons()
{
    QList<SelectItem> items;
    for (const VatExemptionReason& reason : std::as_const(m_exemptionReasons))
        items.append({ reason.key, reason.text, std::nullopt });
    m_reasonField->setItems(items);
    m_reasonField->setSelectedKey(m_taxReason);
    // The row is shown only while there are reasons to pick from. Hiding it does not clear
    // m_taxReason, which input() still hands over.
    m_reasonRow->setVisible(!m_exemptionReasons.isEmpty());
}

void ArticleForm::refreshCategoryRow()
{
    // A uuid that is not in the map empties the shown text but stays in m_categoryUuid, so a
    // failed category read does not take the category away from the article.
    const Category* current = m_categoryUuid.isEmpty() ? nullptr : m_categories.find(m_categoryUuid);
    m_controllers[Field::category]->setText(current ? current->path : QString());
    m_fields[Field::category]->setVisible(!m_categories.isEmpty());
}

void ArticleForm::scanBarcode()
{
    const ScannerOpener opener = ArticlePlatform::instance().openScanner;
    // Without a scanner set on the platform the button does nothing.
    if (!opener)
        return;
    // The scanner may answer after the form has closed. The controller is a child of the form, so
    // the pointer is null by then and the code is dropped.
    QPointer<TextController> barcode(m_controllers[Field::barcode]);
    opener(this, [barcode](const QString& code) {
        if (barcode)
            barcode->setText(code);
    });
}
