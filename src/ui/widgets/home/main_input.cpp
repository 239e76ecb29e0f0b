#include "widgets/home/main_input.h"

#include "keyboard/form_return.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/text_controller.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

MainInput::MainInput(MainInputOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_edit(new QLineEdit)
{
    setObjectName(QStringLiteral("mainInput"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (!m_options.labelText.isEmpty()) {
        m_label = new QLabel(m_options.labelText);
        m_label->setObjectName(QStringLiteral("mainInputLabel"));
        column->addWidget(m_label);
    }
    column->addStretch();
    column->addWidget(m_edit);
    column->addStretch();
    setFixedWidth(qRound(m_options.width));
    if (m_options.labelText.isEmpty())
        setFixedHeight(54);

    m_edit->setPlaceholderText(m_options.hintText);
    // A screen reader names the field after its label, or after its hint where it has none (a
    // blank label only keeps room for a status line, such as the bill entry's article name).
    if (m_label && !m_options.labelText.trimmed().isEmpty())
        m_label->setBuddy(m_edit);
    else
        m_edit->setAccessibleName(m_options.hintText);
    m_edit->setMinimumHeight(40);
    const QColor iconColor = palette().color(QPalette::Text);
    // The icons are buttons to a screen reader, named by their action's text (never drawn).
    if (!m_options.icon.isEmpty())
        m_edit->addAction(Icons::icon(m_options.icon, iconColor, 20), QLineEdit::LeadingPosition)
            ->setText(m_options.hintText);
    // An action of the field is never a focus stop: the clear icon leaves the focus where it is.
    m_clear = m_edit->addAction(Icons::icon(QStringLiteral("clear"), iconColor, 20), QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("mainInputClear"));
    m_clear->setText(translate(QStringLiteral("delete")));
    connect(m_clear, &QAction::triggered, this, &MainInput::clear);

    if (m_options.readOnly) {
        m_edit->setEnabled(false);
    }
    m_edit->setInputMethodHints(m_options.numeric ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone);
    if (m_options.controller)
        m_options.controller->bind(m_edit);
    m_beforeEdit = TextEditValue::withCursorAtEnd(m_edit->text());
    // QLineEdit reports a typed edit before the change, and then the change with the typed text
    // even when a formatter has rewritten the field in between: remember what the field holds.
    connect(m_edit, &QLineEdit::textChanged, this,
            [this] { m_beforeEdit = TextEditValue::withCursorAtEnd(m_edit->text()); });
    connect(m_edit, &QLineEdit::textEdited, this, &MainInput::applyFormatters);
    // The field's Return is its own: the form around it does not act on the same key.
    FormReturn::install(m_edit, [this] {
        if (m_options.onSubmitted)
            m_options.onSubmitted();
        else
            focusNextInChain();
    });
}

void MainInput::focusNextInChain()
{
    // The field's own next stop in the tab chain, as Tab would do.
    QWidget* next = m_edit->nextInFocusChain();
    while (next && next != m_edit && !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    if (next && next != m_edit)
        next->setFocus(Qt::TabFocusReason);
}

void MainInput::clear()
{
    if (m_options.controller)
        m_options.controller->clear();
    else
        m_edit->clear();
    if (m_options.onClear)
        m_options.onClear();
}

void MainInput::applyFormatters(const QString& edited)
{
    TextEditValue value { edited, m_edit->cursorPosition(), m_edit->cursorPosition() };
    if (m_edit->hasSelectedText()) {
        value.selectionStart = m_edit->selectionStart();
        value.selectionEnd = m_edit->selectionEnd();
    }
    if (m_options.inputFormatters.isEmpty())
        return;
    const TextEditValue before = m_beforeEdit;
    for (const InputFormatter& formatter : std::as_const(m_options.inputFormatters))
        value = formatter(before, value);
    if (m_edit->text() != value.text)
        m_edit->setText(value.text);
    m_edit->setSelection(int(value.selectionStart), int(value.selectionEnd - value.selectionStart));
}
