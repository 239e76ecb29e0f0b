/*
 * Collects a code from key events and input method commits, which both pass through type(): it
 * filters, cuts to length, capitalises and writes the controller. The cells are drawn from the
 * controller's text, whose textChanged signal triggers the repaint, so text set from elsewhere
 * shows as well. Only type() emits completed(), once the controller has the text. The controller
 * is held weakly: when it is gone, the field reads as empty and typing does nothing.
 */
#include "widgets/pak_field.h"

#include "localization/theme_applier.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "utils/upper_case_text_formatter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

PakField::PakField(int length, TextController* controller, QWidget* parent)
    : QWidget(parent)
    , m_length(std::max(1, length))
    , m_controller(controller)
{
    setObjectName(QStringLiteral("pakField"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // These hints only advise the input method; type() still enforces the rules on whatever
    // arrives.
    setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText
                        | Qt::ImhNoAutoUppercase);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (m_controller)
        connect(m_controller, &TextController::textChanged, this, qOverload<>(&QWidget::update));
}

QString PakField::text() const
{
    return m_controller ? m_controller->text() : QString();
}

void PakField::setShowText(bool show)
{
    m_showText = show;
    update();
}

QString PakField::cellText(int index) const
{
    const QString current = text();
    if (index < 0 || index >= current.size())
        return {};
    return m_showText ? QString(current.at(index)) : QStringLiteral("●");
}

QSize PakField::sizeHint() const
{
    return Scale::size(m_length * kCellPitch, kCellPitch);
}

QRect PakField::cellRect(int index) const
{
    const int pitch = Scale::px(kCellPitch);
    const int cell = Scale::px(kCell);
    return { index * pitch + (pitch - cell) / 2, (height() - cell) / 2, cell, cell };
}

// With 5 cells and "ABCD" present, typing "e-f" leaves "ef" after the filter, "ABCDe" after the
// cut and "ABCDE" in the controller, then emits completed(). A full field returns early, so
// further typing neither changes it nor emits again.
void PakField::type(const QString& typed)
{
    if (!m_controller)
        return;
    QString accepted;
    for (const QChar c : typed) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            accepted += c;
    }
    if (accepted.isEmpty())
        return;
    const QString before = text();
    if (before.size() >= m_length)
        return;
    const QString joined = (before + accepted).left(m_length);
    const TextEditValue formatted = UpperCaseTextFormatter().formatEditUpdate(
        TextEditValue::withCursorAtEnd(before), TextEditValue::withCursorAtEnd(joined));
    m_controller->setText(formatted.text);
    if (formatted.text.size() == m_length)
        Q_EMIT completed(formatted.text);
}

void PakField::keyPressEvent(QKeyEvent* event)
{
    if (!m_controller)
        return QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Backspace) {
        // chopped() must not be asked for more characters than there are; on empty text the count
        // becomes 0.
        m_controller->setText(text().chopped(std::min<qsizetype>(1, text().size())));
        return;
    }
    // Control characters, such as the one Enter carries, go to the base class. Printable ones stop
    // here even when type() refuses them.
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        type(event->text());
        return;
    }
    QWidget::keyPressEvent(event);
}

void PakField::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text counts; a composition still in progress is not drawn.
    type(event->commitString());
    event->accept();
}

void PakField::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void PakField::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void PakField::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void PakField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = theme_applier::activeTheme().colorScheme;
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(Scale::fontPx(16));
    painter.setFont(bold);
    // The typed count is also the index of the next empty cell. With 4 cells, 2 typed characters
    // light cell 2; with all 4 typed, the cap below keeps the last cell, 3, lit.
    const int typed = static_cast<int>(text().size());
    for (int i = 0; i < m_length; ++i) {
        const QRectF cell = QRectF(cellRect(i)).adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0);
        // The cell that takes the next character is lit while the field has the focus.
        const bool active = hasFocus() && i == std::min(typed, m_length - 1);
        painter.setPen(QPen(scheme.secondary, Scale::exact(kBorder)));
        painter.setBrush(active ? QBrush(QColor(255, 255, 255, 70)) : QBrush(Qt::NoBrush));
        painter.drawEllipse(cell);
        painter.setPen(scheme.secondary);
        painter.drawText(cell, Qt::AlignCenter, cellText(i));
    }
}
