/*
 * Edits one invoice line in an overlay card: price, quantity and, where settings and rights allow,
 * discount and tax label. open() creates the card, ties its width to the navigator and puts the
 * focus on the quantity. The fields work on TextControllers that getPrefs() fills from the line;
 * updateInvoice() collects their texts, has line_edit check and convert them, and starts the
 * change as a detached task. The line given to the dialog is not altered, so closing without
 * confirming changes nothing. m_closing makes sure that a dialog on its way out neither submits
 * nor closes again.
 */
#include "screens/invoice/item_quantity.h"

#include "keyboard/escape_route.h"
#include "localization/theme_applier.h"
#include "screens/invoice/invoice_choices.h"
#include "screens/invoice/line_edit.h"
#include "services/data_service.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/decimal_text_input_formatter.h"
#include "utils/detached_task.h"
#include "utils/formats.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
#include "utils/scale_weight.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/home/quantity_item.h"
#include "widgets/primitives/action_buttons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcItemQuantity, "esir.invoice.item")

namespace {

// Widths here are logical units; Scale turns them into pixels.
constexpr double kWidth = 420;
// Below this window width (the phone breakpoint) the dialog takes the whole width.
constexpr double kMobileWidth = 635;

// The tooltip also serves as the accessible name, because the button shows only an icon.
// StrongFocus lets it take the focus by Tab and by click.
QToolButton* stepButton(const QString& objectName, const QString& icon, const QString& nameKey, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(translate(nameKey));
    button->setAccessibleName(button->toolTip());
    button->setIcon(Icons::icon(icon, theme_applier::activeTheme().iconColor));
    button->setIconSize(Scale::size(24, 24));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

ItemQuantity::ItemQuantity(Item item, bool update, bool eInvoice, QWidget* parent)
    : QFrame(parent)
    , m_item(std::move(item))
    , m_update(update)
    , m_eInvoice(eInvoice)
    , m_price(new TextController({}, this))
    , m_quantity(new TextController({}, this))
    , m_discount(new TextController({}, this))
    , m_vatGroup(new TextController({}, this))
{
    setObjectName(QStringLiteral("dialogCard"));
    setProperty("dialog", QStringLiteral("ItemQuantity"));
    // The controllers get their texts before build() puts the inputs on them, so the fields start
    // out filled.
    getPrefs();
    build();
    escape_route::onEscape(this, [this] {
        closeForm();
        // Returning true reports Escape as handled.
        return true;
    });
}

ItemQuantity* ItemQuantity::open(QWidget* context, const Item& item, bool update, bool eInvoice)
{
    // The root navigator is preferred; the one around the context widget is only the fallback.
    // Without either, no dialog is created and the caller gets nullptr.
    Navigator* navigator = Navigator::root() ? Navigator::root() : Navigator::of(context);
    if (!navigator)
        return nullptr;
    auto* dialog = new ItemQuantity(item, update, eInvoice);
    // The keyboard starts on the quantity, all of it selected so that typing replaces it.
    dialog->setFocusProxy(dialog->m_quantityInput->input()->lineEdit());
    // The card gets its final size before it is shown, so the overlay places it with the right
    // width.
    dialog->followWidthOf(navigator);
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
    dialog->m_quantityInput->input()->lineEdit()->setFocus(Qt::OtherFocusReason);
    dialog->m_quantityInput->input()->lineEdit()->selectAll();
    return dialog;
}

void ItemQuantity::getPrefs()
{
    const DataService& data = DataService::instance();
    m_price->setText(getDoubleInPriceFormat(m_item.unitPrice));
    // With decimals switched off the quantity is rounded to a whole number, halves away from zero:
    // 2.5 shows as 3. Confirming then submits the rounded text.
    if (invoice_choices::prefOn(pref::disableQuantityDecimals))
        m_quantity->setText(QString::number(std::llround(m_item.quantity)));
    else
        m_quantity->setText(std::isfinite(m_item.quantity) ? getDoubleInQuantityFormat(m_item.quantity) : QStringLiteral("1,000"));
    m_discount->setText(std::isfinite(m_item.discount) ? getDoubleInPriceFormat(m_item.discount) : QStringLiteral("0.00"));
    m_rates = line_edit::currentRates(data.lpfrStatus);
    m_selectedLabels = line_edit::knownLabels(m_item, m_rates);
    // The field can show one rate, so it shows that of the first label. All the labels stay in
    // m_selectedLabels and are submitted together unless the cashier picks or clears. If no
    // current rate has that label, the field stays empty.
    if (!m_selectedLabels.isEmpty()) {
        for (const TaxRate& rate : std::as_const(m_rates)) {
            if (rate.label == m_selectedLabels.first()) {
                m_vatGroup->setText(rate.labelAndPercentage());
                break;
            }
        }
    }
}

void ItemQuantity::build()
{
    const DataService& data = DataService::instance();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(20, 16, 20, 16));
    column->setSpacing(Scale::px(8));

    auto* title = new QLabel(m_item.name, this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto* caption = new QLabel(translate(QStringLiteral("changeQuantityAndPrice")), this);
    caption->setWordWrap(true);
    column->addWidget(caption);

    // Shared by the price, quantity and discount fields, so submitting any of them confirms the
    // whole dialog.
    const auto submit = [this] { updateInvoice(); };

    MainInputOptions price;
    price.controller = m_price;
    price.hintText = translate(QStringLiteral("price"));
    price.labelText = translate(QStringLiteral("price"));
    price.icon = QStringLiteral("attach_money");
    price.numeric = true;
    // A locked price can be read but not typed over; the quantity stays editable.
    price.readOnly = m_item.priceLocked;
    price.inputFormatters = { inputFormatter(DecimalTextInputFormatter(2)) };
    price.onSubmitted = submit;
    m_priceInput = new MainInput(price, this);
    m_priceInput->setObjectName(QStringLiteral("itemPrice"));
    column->addWidget(m_priceInput);

    const bool scale = invoice_choices::prefOn(pref::prefScaleEnabled);
    QuantityItemOptions quantity;
    quantity.controller = m_quantity;
    quantity.integerOnly = invoice_choices::prefOn(pref::disableQuantityDecimals);
    quantity.numeric = true;
    quantity.showScale = scale;
    // Remembered for setWidth(), which leaves more room beside the quantity when the scale button
    // is there. It has to be set before the setWidth() call at the end.
    m_scaleButton = scale;
    quantity.onSubmitted = submit;
    quantity.readScale = &scale_weight::read;
    m_quantityInput = new QuantityItem(quantity, this);
    m_quantityInput->setObjectName(QStringLiteral("itemQuantity"));
    column->addWidget(m_quantityInput);

    // Needs both the setting and the cashier's right. Without them no field is made, yet
    // m_discount still holds the line's discount, and updateInvoice() passes it on with the other
    // texts.
    if (invoice_choices::prefOn(pref::discountOnItemAllowed) && invoice_choices::cashierMay(data, QStringLiteral("discount"))) {
        auto* discountCaption = new QLabel(translate(QStringLiteral("itemDiscount")), this);
        column->addWidget(discountCaption);
        auto* row = new QHBoxLayout;
        MainInputOptions discount;
        discount.controller = m_discount;
        discount.hintText = translate(QStringLiteral("discount"));
        discount.icon = QStringLiteral("percent");
        discount.numeric = true;
        discount.readOnly = m_item.priceLocked;
        discount.inputFormatters = { inputFormatter(DecimalTextInputFormatter(2)) };
        discount.onSubmitted = submit;
        // Clearing writes a zero amount instead of leaving the field empty.
        discount.onClear = [this] { m_discount->setText(QStringLiteral("0,00")); };
        m_discountInput = new MainInput(discount, this);
        m_discountInput->setObjectName(QStringLiteral("itemDiscountInput"));
        m_plus = stepButton(QStringLiteral("discountPlus"), QStringLiteral("add"), QStringLiteral("increaseDiscount"), this);
        m_minus = stepButton(QStringLiteral("discountMinus"), QStringLiteral("remove"), QStringLiteral("decreaseDiscount"), this);
        connect(m_plus, &QToolButton::clicked, this, [this] { stepDiscount(true); });
        connect(m_minus, &QToolButton::clicked, this, [this] { stepDiscount(false); });
        row->addWidget(m_discountInput);
        row->addWidget(m_plus);
        row->addWidget(m_minus);
        row->addStretch(1);
        column->addLayout(row);
    }

    // An e-invoice line has no label choice here. As with the discount, the labels the line came
    // with are still submitted when the field is missing.
    if (invoice_choices::prefOn(pref::vatChangeOnInvoiceAllowed) && !m_eInvoice) {
        MainInputOptions vat;
        vat.controller = m_vatGroup;
        vat.hintText = translate(QStringLiteral("vatGroup"));
        vat.labelText = translate(QStringLiteral("vatGroup"));
        vat.icon = QStringLiteral("percent");
        // The labels are stored apart from the shown text, so they must be cleared with it;
        // otherwise the old ones would be submitted behind an empty field.
        vat.onClear = [this] { m_selectedLabels.clear(); };
        m_vatGroupInput = new MainInput(vat, this);
        m_vatGroupInput->setObjectName(QStringLiteral("itemVatGroup"));
        // Chosen from the list only: a click, Space, F4 or Alt+Down opens it.
        m_vatGroupInput->lineEdit()->setReadOnly(true);
        // The read-only field gets its mouse and key handling from eventFilter().
        m_vatGroupInput->lineEdit()->installEventFilter(this);
        column->addWidget(m_vatGroupInput);
    }

    m_actions = new ActionButtons([this] { updateInvoice(); }, std::nullopt, [this] { closeForm(); });
    m_actions->setParent(this);
    column->addWidget(m_actions);
    // Comes last because it sizes the fields and measures the finished layout.
    setWidth(kWidth);
}

double ItemQuantity::widthFor(double windowWidth)
{
    // The limit itself belongs to the wide case: a window of 634 gives a card of 634, one of 635 a
    // card of 420.
    return windowWidth < kMobileWidth ? windowWidth : kWidth;
}

void ItemQuantity::followWidthOf(QWidget* window)
{
    // The window may change width while the dialog is open.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    // Resize events of the window now pass through eventFilter(). The filter on the previous
    // window was removed first, so only one window steers the width.
    window->installEventFilter(this);
    fitWindow();
}

void ItemQuantity::fitWindow()
{
    if (!m_window)
        return;
    // Window pixels are converted to logical units before the comparison: 1200 pixels at a factor
    // of 2 are 600, below the breakpoint, so the card becomes 600 wide.
    const double width = widthFor(m_window->width() / Scale::factor());
    // A resize that leaves the card's width as it is, such as one in height only, causes no new
    // layout.
    if (width != m_width)
        setWidth(width);
}

void ItemQuantity::setWidth(double width)
{
    m_width = width;
    // The fields follow the card; the quantity's step and scale buttons stand beside its field.
    const auto fixed = [](QWidget* field, double logical) {
        // Optional fields may be absent, hence the null check. The lower bound of 1 keeps the
        // width positive in a very narrow window: at 100 units the discount field would come to
        // -36.
        if (field)
            field->setFixedWidth(std::max(1, qRound(Scale::exact(logical))));
    };
    // The 40 units are the card's left and right margins of 20 each. At the full width of 420 the
    // price gets 380.
    fixed(m_priceInput, width - 40);
    // At 420 the quantity field gets 280, or 230 with the scale button beside it.
    fixed(m_quantityInput->input(), width - (m_scaleButton ? 190 : 140));
    fixed(m_discountInput, width - 136);
    fixed(m_vatGroupInput, width - 40);
    // The fields keep their heights: the card is as tall as its content at its width.
    const int pixels = Scale::px(width);
    QLayout* column = layout();
    setFixedWidth(pixels);
    // Title and caption wrap, so a narrower card can need more height. The height is therefore
    // computed from the new width after the fields have theirs.
    setFixedHeight(column->hasHeightForWidth() ? column->totalHeightForWidth(pixels) : column->totalSizeHint().height());
}

bool ItemQuantity::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only observed, not consumed: the event goes on to the base class and the
    // window handles it as usual.
    if (watched == m_window && event->type() == QEvent::Resize)
        fitWindow();
    if (m_vatGroupInput && watched == m_vatGroupInput->lineEdit()) {
        // The list opens on release of the button, and the event ends here instead of reaching the
        // line edit.
        if (event->type() == QEvent::MouseButtonRelease) {
            pickVatGroup();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* press = static_cast<QKeyEvent*>(event);
            const int key = press->key();
            // Return confirms the dialog as it does in every other field; the list opens by the
            // keys that open a closed pick list.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // A held key repeats. Repeats are swallowed without acting, so a refused entry
                // does not raise one toast after another.
                if (!press->isAutoRepeat())
                    updateInvoice();
                return true;
            }
            const bool altDown = key == Qt::Key_Down && press->modifiers().testFlag(Qt::AltModifier);
            if (key == Qt::Key_Space || key == Qt::Key_F4 || altDown) {
                if (!press->isAutoRepeat())
                    pickVatGroup();
                return true;
            }
        }
    }
    // Other keys, such as Tab, are left to the field.
    return QFrame::eventFilter(watched, event);
}

void ItemQuantity::stepDiscount(bool up)
{
    m_discount->setText(up ? line_edit::discountPlus(m_discount->text()) : line_edit::discountMinus(m_discount->text()));
    // An empty selection at the end puts the cursor behind the new text: "5,00" gives 4 and 4.
    m_discount->setSelection(int(m_discount->text().size()), int(m_discount->text().size()));
}

void ItemQuantity::pickVatGroup()
{
    QList<SelectItem> items;
    for (const TaxRate& rate : std::as_const(m_rates))
        items.append({ rate.labelAndPercentage(), std::nullopt, rate.label });
    QString current = m_vatGroup->text();
    // With an empty field the list opens on the first rate. That is only the highlighted entry;
    // labels change when one is chosen.
    if (current.isEmpty() && !m_rates.isEmpty())
        current = m_rates.first().labelAndPercentage();
    QPointer<ItemQuantity> self(this);
    // The callback gets its own copy of the rates, so the answer is matched against the list that
    // was offered. The QPointer covers a dialog that is gone by then.
    const QList<TaxRate> rates = m_rates;
    startDetached(showSelectDialog(
                      this, items,
                      [self, rates](const SelectItem& chosen) {
                          if (!self)
                              return;
                          for (const TaxRate& rate : rates) {
                              // The choice comes back as its key, which is the label with its
                              // percentage, and is matched to the rate by that text.
                              if (rate.labelAndPercentage() == chosen.key) {
                                  self->chooseRate(rate);
                                  return;
                              }
                          }
                      },
                      current, translate(QStringLiteral("vatGroup"))),
                  QStringLiteral("tax label list"));
}

void ItemQuantity::chooseRate(const TaxRate& rate)
{
    m_vatGroup->setText(rate.labelAndPercentage());
    // Replaces the whole list: a line that came with two labels leaves with the one chosen.
    m_selectedLabels = { rate.label };
}

void ItemQuantity::updateInvoice()
{
    if (m_closing)
        return;
    const line_edit::Fields fields { m_price->text(), m_quantity->text(), m_discount->text(), m_selectedLabels };
    // The check returns a translation key for the first reason it reports, or nothing. On a
    // refusal the dialog stays open with the texts as typed.
    if (const std::optional<QString> refusal = line_edit::check(fields)) {
        Notifier::instance().showToast(translate(*refusal), ToastType::error);
        return;
    }
    // Guards the conversion of the texts. If it throws, closeForm() is skipped and the cashier can
    // correct the entry.
    try {
        const Item edited = line_edit::editedLine(m_item, fields);
        // The dialog does not wait for the state service; a refusal is its own toast.
        startDetached(
            [](Item original, Item line, bool update) -> QCoro::Task<void> {
                // The lambda captures nothing and takes its values as parameters, because a
                // coroutine copies parameters into its own frame. Captures would live in the
                // temporary lambda, which is gone after this statement, while the task may still
                // be waiting and the dialog already closed.
                co_await line_edit::apply(DataService::instance(), std::move(original), std::move(line), update);
            }(m_item, edited, m_update),
            QStringLiteral("editing an invoice line"));
        // Closes without waiting for the result. From here m_closing blocks a second confirm,
        // which would apply the same edit twice.
        closeForm();
    } catch (const std::exception& error) {
        qCWarning(lcItemQuantity) << "line edit failed:" << error.what();
        Notifier::instance().showToast(translate(QStringLiteral("errorRequiredFields")), ToastType::error);
    }
}

void ItemQuantity::closeForm()
{
    if (m_closing)
        return;
    // Set before the overlay is removed, so a call that comes back in during the removal returns
    // at once.
    m_closing = true;
    Navigator* navigator = Navigator::of(this);
    // If no navigator holds the card as an overlay, it removes itself. deleteLater() waits for the
    // event loop, since this call can come from a handler of one of the card's own children.
    if (!navigator || !navigator->removeOverlay(this)) {
        hide();
        deleteLater();
    }
}
