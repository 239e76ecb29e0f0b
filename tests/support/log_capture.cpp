/*
 * Routes Qt's log output through a static handler, which finds the living object by s_current,
 * stores matching lines in m_lines and passes the rest to the handler it replaced.
 */
#include "support/log_capture.h"

LogCapture::LogCapture(QStringList categories)
    : m_categories(std::move(categories))
{
    // The object and its clock are ready before the handler goes in, so the first line it receives
    // finds both.
    s_current = this;
    m_clock.start();
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
}

QStringList LogCapture::messages() const
{
    QStringList out;
    for (const Line& line : m_lines)
        out.append(line.message);
    return out;
}

QList<LogCapture::Line> LogCapture::startingWith(const QString& prefix) const
{
    QList<Line> out;
    for (const Line& line : m_lines) {
        if (line.message.startsWith(prefix))
            out.append(line);
    }
    return out;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LogCapture* self = s_current;
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    // Names match whole: a list holding only "shop" passes "shop.cart" on.
    if (self && (self->m_categories.isEmpty() || self->m_categories.contains(category))) {
        self->m_lines.append({ category, message, self->m_clock.elapsed() });
        // A kept line does not reach the earlier handler.
        return;
    }
    if (self && self->m_previous)
        self->m_previous(type, context, message);
}
