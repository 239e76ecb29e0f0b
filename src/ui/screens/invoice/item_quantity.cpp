#include "screens/invoice/item_quantity.h"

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
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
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
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcItemQuantity, "esir.invoice.item")

namespace {

constexpr double kWidth = 420;

QToolButton* stepButton(const QString& objectName, const QString& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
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
    getPrefs();
    build();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &ItemQuantity::closeForm);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
}

ItemQuantity* ItemQuantity::open(QWidget* context, const Item& item, bool update, bool eInvoice)
{
    Navigator* navigator = Navigator::root() ? Navigator::root() : Navigator::of(context);
    if (!navigator)
        return nullptr;
    auto* dialog = new ItemQuantity(item, update, eInvoice);
    // The keyboard starts on the quantity, all of it selected so that typing replaces it.
    dialog->setFocusProxy(dialog->m_quantityInput->input()->lineEdit());
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
    dialog->m_quantityInput->input()->lineEdit()->setFocus(Qt::OtherFocusReason);
    dialog->m_quantityInput->input()->lineEdit()->selectAll();
    return dialog;
}

void ItemQuantity::getPrefs()
{
    const DataService& data = DataService::instance();
    m_price->setText(getDoubleInPriceFormat(m_item.unitPrice));
    if (invoice_choices::prefOn(pref::disableQuantityDecimals))
        m_quantity->setText(QString::number(std::llround(m_item.quantity)));
    else
        m_quantity->setText(std::isfinite(m_item.quantity) ? getDoubleInQuantityFormat(m_item.quantity) : QStringLiteral("1,000"));
    m_discount->setText(std::isfinite(m_item.discount) ? getDoubleInPriceFormat(m_item.discount) : QStringLiteral("0.00"));
    m_rates = line_edit::currentRates(data.lpfrStatus);
    m_selectedLabels = line_edit::knownLabels(m_item, m_rates);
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
    const double fieldWidth = kWidth - 40;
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

    const auto submit = [this] { updateInvoice(); };

    MainInputOptions price;
    price.controller = m_price;
    price.hintText = translate(QStringLiteral("price"));
    price.labelText = translate(QStringLiteral("price"));
    price.icon = QStringLiteral("attach_money");
    price.width = Scale::exact(fieldWidth);
    price.numeric = true;
    price.readOnly = m_item.priceLocked;
    price.inputFormatters = { inputFormatter(DecimalTextInputFormatter(2)) };
    price.onSubmitted = submit;
    m_priceInput = new MainInput(price, this);
    m_priceInput->setObjectName(QStringLiteral("itemPrice"));
    column->addWidget(m_priceInput);

    const bool scale = invoice_choices::prefOn(pref::prefScaleEnabled);
    QuantityItemOptions quantity;
    quantity.controller = m_quantity;
    // The field alone; its step and scale buttons stand beside it.
    quantity.width = Scale::exact(kWidth - (scale ? 190 : 140));
    quantity.integerOnly = invoice_choices::prefOn(pref::disableQuantityDecimals);
    quantity.numeric = true;
    quantity.showScale = scale;
    quantity.onSubmitted = submit;
    quantity.readScale = []() -> QCoro::Task<std::optional<double>> {
        const OrError<Json> answer = co_await PosMwUtils::getScale();
        const Json* map = std::get_if<Json>(&answer);
        if (!map || !map->is_object() || !map->contains("weight") || !(*map)["weight"].is_number())
            co_return std::nullopt;
        co_return (*map)["weight"].get<double>();
    };
    m_quantityInput = new QuantityItem(quantity, this);
    m_quantityInput->setObjectName(QStringLiteral("itemQuantity"));
    column->addWidget(m_quantityInput);

    if (invoice_choices::prefOn(pref::discountOnItemAllowed) && invoice_choices::cashierMay(data, QStringLiteral("discount"))) {
        auto* discountCaption = new QLabel(translate(QStringLiteral("itemDiscount")), this);
        column->addWidget(discountCaption);
        auto* row = new QHBoxLayout;
        MainInputOptions discount;
        discount.controller = m_discount;
        discount.hintText = translate(QStringLiteral("discount"));
        discount.icon = QStringLiteral("percent");
        discount.width = Scale::exact(kWidth - 136);
        discount.numeric = true;
        discount.readOnly = m_item.priceLocked;
        discount.inputFormatters = { inputFormatter(DecimalTextInputFormatter(2)) };
        discount.onSubmitted = submit;
        discount.onClear = [this] { m_discount->setText(QStringLiteral("0,00")); };
        m_discountInput = new MainInput(discount, this);
        m_discountInput->setObjectName(QStringLiteral("itemDiscountInput"));
        m_plus = stepButton(QStringLiteral("discountPlus"), QStringLiteral("add"), this);
        m_minus = stepButton(QStringLiteral("discountMinus"), QStringLiteral("remove"), this);
        connect(m_plus, &QToolButton::clicked, this, [this] { stepDiscount(true); });
        connect(m_minus, &QToolButton::clicked, this, [this] { stepDiscount(false); });
        row->addWidget(m_discountInput);
        row->addWidget(m_plus);
        row->addWidget(m_minus);
        row->addStretch(1);
        column->addLayout(row);
    }

    if (invoice_choices::prefOn(pref::vatChangeOnInvoiceAllowed) && !m_eInvoice) {
        MainInputOptions vat;
        vat.controller = m_vatGroup;
        vat.hintText = translate(QStringLiteral("vatGroup"));
        vat.labelText = translate(QStringLiteral("vatGroup"));
        vat.icon = QStringLiteral("percent");
        vat.width = Scale::exact(fieldWidth);
        vat.onClear = [this] { m_selectedLabels.clear(); };
        m_vatGroupInput = new MainInput(vat, this);
        m_vatGroupInput->setObjectName(QStringLiteral("itemVatGroup"));
        // Chosen from the list only: a click, Enter or Space opens it.
        m_vatGroupInput->lineEdit()->setReadOnly(true);
        m_vatGroupInput->lineEdit()->installEventFilter(this);
        column->addWidget(m_vatGroupInput);
    }

    m_actions = new ActionButtons([this] { updateInvoice(); }, std::nullopt, [this] { closeForm(); });
    m_actions->setParent(this);
    column->addWidget(m_actions);
    // The fields keep their heights: the card is as tall as its content at its width.
    const int width = Scale::px(kWidth);
    setFixedWidth(width);
    setFixedHeight(column->hasHeightForWidth() ? column->totalHeightForWidth(width) : column->totalSizeHint().height());
}

bool ItemQuantity::eventFilter(QObject* watched, QEvent* event)
{
    if (m_vatGroupInput && watched == m_vatGroupInput->lineEdit()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            pickVatGroup();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                pickVatGroup();
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

void ItemQuantity::stepDiscount(bool up)
{
    m_discount->setText(up ? line_edit::discountPlus(m_discount->text()) : line_edit::discountMinus(m_discount->text()));
    m_discount->setSelection(int(m_discount->text().size()), int(m_discount->text().size()));
}

void ItemQuantity::pickVatGroup()
{
    QList<SelectItem> items;
    for (const TaxRate& rate : std::as_const(m_rates))
        items.append({ rate.labelAndPercentage(), std::nullopt, rate.label });
    QString current = m_vatGroup->text();
    if (current.isEmpty() && !m_rates.isEmpty())
        current = m_rates.first().labelAndPercentage();
    QPointer<ItemQuantity> self(this);
    const QList<TaxRate> rates = m_rates;
    startDetached(showSelectDialog(
                      this, items,
                      [self, rates](const SelectItem& chosen) {
                          if (!self)
                              return;
                          for (const TaxRate& rate : rates) {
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
    m_selectedLabels = { rate.label };
}

void ItemQuantity::updateInvoice()
{
    if (m_closing)
        return;
    const line_edit::Fields fields { m_price->text(), m_quantity->text(), m_discount->text(), m_selectedLabels };
    if (const std::optional<QString> refusal = line_edit::check(fields)) {
        Notifier::instance().showToast(translate(*refusal), ToastType::error);
        return;
    }
    try {
        const Item edited = line_edit::editedLine(m_item, fields);
        // The dialog does not wait for the state service; a refusal is its own toast.
        startDetached(
            [](Item original, Item line, bool update) -> QCoro::Task<void> {
                co_await line_edit::apply(DataService::instance(), std::move(original), std::move(line), update);
            }(m_item, edited, m_update),
            QStringLiteral("editing an invoice line"));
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
    m_closing = true;
    Navigator* navigator = Navigator::of(this);
    if (!navigator || !navigator->removeOverlay(this)) {
        hide();
        deleteLater();
    }
}
