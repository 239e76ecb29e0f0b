/*
 * Edits the discount percentage of the whole invoice as text in one field. The text controller
 * holds the working value: typing, the step buttons, the presets and the clearing actions change
 * only its text. OK and submitting the field both go through setData(), which parses and checks
 * the text before it hands the number to DataService and closes the sheet. Escape closes without
 * that step, so the invoice keeps its discount.
 */
#include "screens/invoice/discount_dialog.h"

#include "keyboard/escape_route.h"
#include "localization/theme_applier.h"
#include "screens/invoice/line_edit.h"
#include "services/data_service.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/decimal_text_input_formatter.h"
#include "utils/formats.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/rounding.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/viewers/page_closer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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

// Empty or unreadable text counts as 0, so the step buttons work from any content: plus on an
// empty field gives 1. setData() reads the field itself because it has to tell such text from a
// real 0.
double discountValueOf(const QString& text)
{
    return text.trimmed().isEmpty() ? 0 : line_edit::readField(text).value_or(0);
}

} // namespace

// The order here is the order in the grid, and each value also becomes part of its button's object
// name. Values must stay below 100, or setData() would refuse them.
const QList<int>& DiscountDialog::presets()
{
    static const QList<int> values { 5, 10, 15, 20, 30, 40, 50, 75 };
    return values;
}

DiscountDialog::DiscountDialog(QWidget* parent)
    : QWidget(parent)
    , m_percent(new TextController(getDoubleInPriceFormat(DataService::instance().globalDiscount), this))
{
    setObjectName(QStringLiteral("discountDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 8, 16, 16));
    column->setSpacing(Scale::px(12));

    MainInputOptions options;
    options.controller = m_percent;
    options.hintText = translate(QStringLiteral("discount"));
    options.labelText = translate(QStringLiteral("discount"));
    options.icon = QStringLiteral("card_giftcard");
    options.width = Scale::exact(300);
    options.numeric = true;
    options.inputFormatters = { inputFormatter(DecimalTextInputFormatter(2)) };
    options.onClear = [this] { m_percent->setText(QStringLiteral("0,00")); };
    options.onSubmitted = [this] { setData(); };
    m_input = new MainInput(options, this);
    m_input->setObjectName(QStringLiteral("discountPercent"));
    m_plus = stepButton(QStringLiteral("discountPlus"), QStringLiteral("add"), QStringLiteral("increaseDiscount"), this);
    m_minus = stepButton(QStringLiteral("discountMinus"), QStringLiteral("remove"), QStringLiteral("decreaseDiscount"), this);
    connect(m_plus, &QToolButton::clicked, this, &DiscountDialog::plus);
    connect(m_minus, &QToolButton::clicked, this, &DiscountDialog::minus);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(m_input);
    fieldRow->addWidget(m_plus, 0, Qt::AlignBottom);
    fieldRow->addWidget(m_minus, 0, Qt::AlignBottom);
    fieldRow->addStretch(1);
    column->addLayout(fieldRow);

    auto* grid = new QGridLayout;
    grid->setSpacing(Scale::px(8));
    for (int i = 0; i < presets().size(); ++i) {
        const int value = presets()[i];
        auto* button = new QPushButton(QString::number(value) + QLatin1Char('%'), this);
        button->setObjectName(QStringLiteral("discountPreset%1").arg(value));
        button->setProperty("tone", QStringLiteral("tertiary"));
        // A preset only fills the field, 15 as "15,00"; the invoice changes when OK is pressed.
        connect(button, &QPushButton::clicked, this, [this, value] {
            m_percent->setText(QString::number(value) + QStringLiteral(",00"));
            cursorToEnd();
        });
        // Four buttons to a row: index 5, the 30% button, lands in row 1, column 1.
        grid->addWidget(button, i / 4, i % 4);
        m_presetButtons.append(button);
    }
    column->addLayout(grid);

    m_actions = new ActionButtons([this] { setData(); }, std::nullopt, [this] { cleanForm(); });
    m_actions->setParent(this);
    column->addWidget(m_actions);
    column->addStretch(1);

    escape_route::onEscape(this, [this] {
        closeSheet();
        return true;
    });
    // The zero timer waits until control is back in the event loop, after the constructor has
    // finished. With the line edit as context, the call is dropped if the edit is destroyed first.
    // Selecting all lets the first typed digit replace the old value.
    QTimer::singleShot(0, m_input->lineEdit(), [edit = m_input->lineEdit()] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
}

void DiscountDialog::cursorToEnd()
{
    const int end = int(m_percent->text().size());
    m_percent->setSelection(end, end);
}

void DiscountDialog::plus()
{
    const double value = discountValueOf(m_percent->text());
    // Stops at 99 because setData() refuses 100: 98,50 still steps to 99,50, but 99,00 stays.
    if (value >= 99)
        return;
    m_percent->setText(getDoubleInPriceFormat(value + 1));
    cursorToEnd();
}

void DiscountDialog::minus()
{
    const double value = discountValueOf(m_percent->text());
    // Below 1 a step would go negative, so 0,50 stays as it is while 1,00 goes to 0.
    if (value < 1)
        return;
    m_percent->setText(getDoubleInPriceFormat(value - 1));
    cursorToEnd();
}

void DiscountDialog::cleanForm()
{
    m_percent->setText(QStringLiteral("0,00"));
}

void DiscountDialog::setData()
{
    const QString text = m_percent->text();
    // An empty field is refused like unreadable text; removing the discount takes an explicit 0.
    // The accepted range includes 0 and excludes 100, and a refusal leaves the sheet open with the
    // text untouched.
    const std::optional<double> value = text.trimmed().isEmpty() ? std::nullopt : line_edit::readField(text);
    if (!value || *value < 0 || *value >= 100) {
        Notifier::instance().showToast(translate(QStringLiteral("errorDiscount")), ToastType::error);
        return;
    }
    DataService::instance().calculateDiscount(rounding::money(*value));
    closeSheet();
}

void DiscountDialog::closeSheet()
{
    // The sheet (or the pane page) that holds this dialog goes, and the dialog with it; at once, so
    // that keys that follow the Escape closely (a scan) find the keyboard back beneath. Both are
    // deleted later.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        // A sheet that has no navigator, or whose navigator does not remove it, does not end the
        // search; the loop climbs on, and closeOwnPage() takes over when no parent is left.
        if (auto* sheet = qobject_cast<ModalSheet*>(up)) {
            if (Navigator* navigator = Navigator::of(sheet); navigator && navigator->removeOverlay(sheet))
                return;
        }
    }
    closeOwnPage(this);
}
