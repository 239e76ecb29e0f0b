/*
 * Holds a text with its cursor and selection start, and keeps it level with a line edit once
 * bound. Text flows both ways, and each side skips a value it already has, which ends the echo. In
 * bind() the selection flows only from the edit to the controller.
 */
#include "utils/text_controller.h"

#include <QLineEdit>

#include <algorithm>

TextController::TextController(QString text, QObject* parent)
    : QObject(parent)
    , m_text(std::move(text))
    , m_cursor(static_cast<int>(m_text.size()))
    , m_selectionStart(m_cursor)
{
}

void TextController::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    const int end = static_cast<int>(m_text.size());
    // With the cursor at 5, a new text of 3 characters pulls it back to 3.
    m_cursor = std::min(m_cursor, end);
    m_selectionStart = std::min(m_selectionStart, end);
    Q_EMIT textChanged(m_text);
}

void TextController::setSelection(int start, int cursor)
{
    const int end = static_cast<int>(m_text.size());
    start = std::clamp(start, 0, end);
    cursor = std::clamp(cursor, 0, end);
    if (start == m_selectionStart && cursor == m_cursor)
        return;
    m_selectionStart = start;
    m_cursor = cursor;
    Q_EMIT selectionChanged();
}

void TextController::bind(QLineEdit* edit)
{
    if (edit->text() != m_text)
        edit->setText(m_text);
    // Read the field itself, not the signal's text: when a textEdited handler rewrites the field
    // (an input formatter), QLineEdit still reports the typed text afterwards, which is stale.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { setText(edit->text()); });
    connect(this, &TextController::textChanged, edit, [edit](const QString& text) {
        if (edit->text() != text)
            edit->setText(text);
    });
    connect(edit, &QLineEdit::cursorPositionChanged, this, [this, edit](int, int position) {
        const int start = edit->hasSelectedText() ? edit->selectionStart() : position;
        // Selecting backwards from 4 to 1 puts both the position and the selection start at 1, so
        // the cursor takes the end, 4. The pair is stored as (1, 4), as for a forward selection.
        const int cursor = edit->hasSelectedText() && edit->selectionStart() == position
            ? edit->selectionEnd()
            : position;
        setSelection(start, cursor);
    });
}
