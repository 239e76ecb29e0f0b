#pragma once

#include <QString>

// The text of an input field with its selection (start == end: a cursor), as input formatters see
// it before and after an edit.
struct TextEditValue {
    QString text;
    qsizetype selectionStart = 0;
    qsizetype selectionEnd = 0;

    static TextEditValue withCursorAtEnd(const QString& text) { return { text, text.size(), text.size() }; }
    bool operator==(const TextEditValue&) const = default;
};
