#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Log lines of the given categories written while it lives, with the time since it started. Lines
// of other categories go on to the handler that was installed before. No categories: every line.
class LogCapture {
public:
    struct Line {
        QString category;
        QString message;
        qint64 elapsedMs = 0;
    };

    explicit LogCapture(QStringList categories);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QList<Line>& lines() const { return m_lines; }
    QStringList messages() const;
    // The lines whose message starts with `prefix`.
    QList<Line> startingWith(const QString& prefix) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    static inline LogCapture* s_current = nullptr;
    QStringList m_categories;
    QElapsedTimer m_clock;
    QtMessageHandler m_previous = nullptr;
    QList<Line> m_lines;
};
