#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;

// The text that a screen edits through shared input controls: the screen owns the controller, the
// controls bind to it and keep only their view state. Changes from either side reach the other.
class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(QString text = {}, QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void clear() { setText(QString()); }

    // The cursor, or the selection from `selectionStart` to `cursor`.
    int cursor() const { return m_cursor; }
    int selectionStart() const { return m_selectionStart; }
    void setSelection(int start, int cursor);

    // Keeps `edit` and this controller in step for as long as both live.
    void bind(QLineEdit* edit);

Q_SIGNALS:
    void textChanged(const QString& text);
    void selectionChanged();

private:
    QString m_text;
    int m_cursor = 0;
    int m_selectionStart = 0;
};
