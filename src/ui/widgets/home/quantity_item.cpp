/*
 * Wraps a MainInput with step buttons, keyboard shortcuts and an optional scale reading. Each
 * change of the quantity made here goes through write(), which puts text into the caller's
 * controller, or straight into the line edit when there is none; value() reads it back from the
 * same place. Buttons and number-pad keys share increase() and decrease(), and eventFilter() sees
 * the field's keys before the line edit does.
 */
#include "widgets/home/quantity_item.h"

#include "keyboard/escape_route.h"
#include "services/translator.h"
#include "utils/decimal_text_input_formatter.h"
#include "utils/formats.h"
#include "utils/icons.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace {

QToolButton* iconButton(const QString& icon, const QString& name)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(Icons::icon(icon, QColor(0x61, 0x61, 0x61), 24));
    button->setIconSize({ 24, 24 });
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

QuantityItem::QuantityItem(QuantityItemOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    MainInputOptions field;
    field.controller = m_options.controller;
    field.width = m_options.width;
    field.numeric = m_options.numeric;
    field.hintText = translate(QStringLiteral("quantity"));
    field.inputFormatters = { m_options.integerOnly ? digitsOnlyFormatter()
                                                    : inputFormatter(DecimalTextInputFormatter(3)) };
    field.onClear = [this] { focusField(); };
    // This handler is always set, so MainInput's own move along the tab chain is not used here:
    // with neither onSubmitted nor a living nextFocus, Enter does nothing.
    field.onSubmitted = [this] {
        if (m_options.onSubmitted)
            m_options.onSubmitted();
        else if (m_options.nextFocus)
            m_options.nextFocus->setFocus(Qt::TabFocusReason);
    };
    m_input = new MainInput(field);
    m_input->lineEdit()->installEventFilter(this);
    // Escape steps back to the field before, where there is one; else it leaves as anywhere.
    escape_route::onEscape(m_input->lineEdit(), [this] {
        if (!m_options.previousFocus)
            return false;
        m_options.previousFocus->setFocus(Qt::BacktabFocusReason);
        return true;
    });

    m_plus = iconButton(QStringLiteral("add"), QStringLiteral("quantityPlus"));
    m_minus = iconButton(QStringLiteral("remove"), QStringLiteral("quantityMinus"));
    m_plus->setAccessibleName(translate(QStringLiteral("addQuantity")));
    m_minus->setAccessibleName(translate(QStringLiteral("subQuantity")));
    connect(m_plus, &QToolButton::clicked, this, [this] {
        increase();
        focusField();
    });
    connect(m_minus, &QToolButton::clicked, this, [this] {
        decrease();
        focusField();
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_plus);
    row->addStretch();
    row->addWidget(m_input);
    row->addStretch();
    row->addWidget(m_minus);
    if (m_options.showScale) {
        m_scale = iconButton(QStringLiteral("point_of_sale"), QStringLiteral("quantityScale"));
        m_scale->setAccessibleName(translate(QStringLiteral("weight")));
        connect(m_scale, &QToolButton::clicked, this, [this] { readScale(); });
        row->addWidget(m_scale);
    }
}

// An empty field counts as 0, so the first plus gives 1. None means the text is no number, and
// increase() and decrease() then leave it untouched.
std::optional<double> QuantityItem::value() const
{
    const QString text = m_options.controller ? m_options.controller->text() : m_input->lineEdit()->text();
    if (text.isEmpty())
        return 0.0;
    QString plain = backToDouble(text);
    // U+2212 is the typographic minus sign; it becomes an ASCII hyphen before the text is parsed.
    plain.replace(QChar(0x2212), QLatin1Char('-'));
    return readFiniteNumber(plain);
}

// No value writes an empty text. An integer-only field gets no decimals (2.6 becomes "3") unless
// `asQuantity` is set, as it is for a weight from the scale, which keeps its quantity format.
void QuantityItem::write(std::optional<double> value, bool asQuantity)
{
    QString text;
    if (value)
        text = m_options.integerOnly && !asQuantity ? QString::number(*value, 'f', 0) : getDoubleInQuantityFormat(*value);
    if (m_options.controller)
        m_options.controller->setText(text);
    else
        m_input->lineEdit()->setText(text);
    cursorToEnd();
}

void QuantityItem::cursorToEnd()
{
    QLineEdit* edit = m_input->lineEdit();
    edit->setCursorPosition(int(edit->text().size()));
}

void QuantityItem::focusField()
{
    m_input->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void QuantityItem::increase()
{
    // Text that is no number is left for the cashier to correct.
    if (const auto current = value())
        write(*current + 1);
}

void QuantityItem::decrease()
{
    const auto current = value();
    if (!current)
        return;
    // Only a value above 1 is lowered: 3 becomes 2 and 1.5 becomes 0.5, while 1, 0.5 or an empty
    // field ends up empty instead of at zero or below.
    write(*current > 1 ? std::optional(*current - 1) : std::nullopt);
}

void QuantityItem::clear()
{
    write(std::nullopt);
    focusField();
}

QCoro::Task<void> QuantityItem::readScale()
{
    // The widget can be destroyed while the scale is being read, so no member may be touched after
    // the co_await until this pointer has been checked.
    QPointer<QuantityItem> self(this);
    std::optional<double> weight;
    if (m_options.readScale)
        weight = co_await m_options.readScale();
    if (!self)
        co_return;
    if (weight)
        write(*weight, true);
    else
        cursorToEnd();
}

void QuantityItem::rewriteLater()
{
    // The result is taken now and written back kRewriteMs later, which overrides anything that
    // reached the field in between. With `this` as its context, the timer does not fire once the
    // widget is gone.
    const QString result = m_input->lineEdit()->text();
    QTimer::singleShot(kRewriteMs, this, [this, result] {
        if (m_options.controller)
            m_options.controller->setText(result);
        m_input->lineEdit()->setText(result);
        cursorToEnd();
    });
}

// Returning true consumes the key; false lets the line edit handle it.
bool QuantityItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_input->lineEdit() || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // A held key acts once here; its repeats go to the line edit as ordinary input.
    if (key->isAutoRepeat())
        return false;
    // Only the number pad's + and − step the quantity; those of the main key block reach the field
    // as typed characters.
    const bool keypad = key->modifiers().testFlag(Qt::KeypadModifier);
    switch (key->key()) {
    case Qt::Key_PageDown:
        if (!m_options.showScale)
            return false;
        // The returned task is not awaited: a QCoro task starts at once and runs on by itself.
        readScale();
        return true;
    case Qt::Key_Plus:
        if (!keypad)
            return false;
        increase();
        rewriteLater();
        return true;
    case Qt::Key_Minus:
        if (!keypad)
            return false;
        decrease();
        rewriteLater();
        return true;
    case Qt::Key_Delete:
        // Delete empties the whole field, not just the character after the cursor.
        clear();
        return true;
    case Qt::Key_Up:
        if (m_options.previousFocus)
            m_options.previousFocus->setFocus(Qt::BacktabFocusReason);
        // The arrow is consumed even when there is no field to go to.
        return true;
    case Qt::Key_Down:
        if (m_options.nextFocus)
            m_options.nextFocus->setFocus(Qt::TabFocusReason);
        return true;
    default:
        return false;
    }
}
