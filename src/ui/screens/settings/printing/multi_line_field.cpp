/*
 * Builds a captioned text editor with an icon and a clear button, and keeps the editor exactly as
 * tall as its text. Every change of the document, whether typed, set by setText or made by the
 * clear button, leads to fitHeight, and so does every resize, because a new width wraps the lines
 * differently. fitHeight counts the laid-out lines and fixes the editor's height from them.
 */
#include "screens/settings/printing/multi_line_field.h"

#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

MultiLineField::MultiLineField(const QString& name, const QString& label, const QString& icon, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QPlainTextEdit(this))
    , m_clear(new QToolButton(this))
{
    setObjectName(QStringLiteral("receiptText_") + name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Scale::px(2));
    auto* caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("settingsFieldLabel"));
    caption->setBuddy(m_edit);
    column->addWidget(caption);

    auto* row = new QHBoxLayout;
    row->setSpacing(Scale::px(6));
    const QColor iconColor = palette().color(QPalette::Text);
    auto* leading = new QLabel(this);
    leading->setPixmap(Icons::pixmap(icon, iconColor, 20));
    leading->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addWidget(leading, 0, Qt::AlignTop);
    m_edit->setObjectName(QStringLiteral("receiptTextEdit_") + name);
    m_edit->setPlaceholderText(label);
    m_edit->setTabChangesFocus(true);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // fitHeight makes room for every line, so a scroll bar would only take width and change the
    // wrapping.
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(m_edit, 1);
    m_clear->setObjectName(QStringLiteral("receiptTextClear"));
    m_clear->setIcon(Icons::icon(QStringLiteral("clear"), iconColor, 20));
    m_clear->setAutoRaise(true);
    // Clicking the button leaves the caret in the text, and Tab skips it.
    m_clear->setFocusPolicy(Qt::NoFocus);
    // Three such fields stand one under the other: the description tells a screen reader which
    // text the button clears.
    m_clear->setToolTip(translate(QStringLiteral("delete")));
    m_clear->setAccessibleName(m_clear->toolTip());
    m_clear->setAccessibleDescription(label);
    row->addWidget(m_clear, 0, Qt::AlignTop);
    column->addLayout(row);

    connect(m_clear, &QToolButton::clicked, m_edit, &QPlainTextEdit::clear);
    connect(m_edit->document(), &QTextDocument::contentsChanged, this, &MultiLineField::fitHeight);
    fitHeight();
}

QString MultiLineField::text() const
{
    return m_edit->toPlainText();
}

void MultiLineField::setText(const QString& text)
{
    // Setting equal text again would move the cursor to the start and drop the undo history.
    if (m_edit->toPlainText() != text)
        m_edit->setPlainText(text);
}

void MultiLineField::fitHeight()
{
    // One line at least; otherwise as many as the text has, wrapped lines included.
    const QFontMetrics metrics(m_edit->font());
    int lines = 0;
    // A block is one paragraph. One that has no lines laid out yet counts as one line: a paragraph
    // wrapped over three lines followed by an empty one gives 3 + 1 = 4.
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = qMax(1, lines);
    // Frame and document margin count twice, for top and bottom. With 4 lines of 20 pixels and a
    // sum of 14 here, the height becomes 94.
    const int frame = 2 * m_edit->frameWidth() + int(2 * m_edit->document()->documentMargin()) + Scale::px(4);
    // The height depends on the text and the width alone, so the resize that this may cause
    // computes the same value and the cycle ends.
    m_edit->setFixedHeight(lines * metrics.lineSpacing() + frame);
}

void MultiLineField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Wrapping changes with the width.
    fitHeight();
}
