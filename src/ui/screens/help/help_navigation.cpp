/*
 * Turns a help target into a checked address and passes it to a replaceable launcher. All opening
 * goes through helpNavigation, which treats a missing address, a refusal and an exception alike.
 */
#include "screens/help/help_navigation.h"

#include "utils/env.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace {

QCoro::Task<bool> openInSystemBrowser(QUrl url)
{
    co_return QDesktopServices::openUrl(url);
}

UrlLauncher& launcher()
{
    // Both setters below keep this from holding an empty function, so it can be called unchecked.
    static UrlLauncher instance = openInSystemBrowser;
    return instance;
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

std::optional<QUrl> helpAddress(const QString& target)
{
    if (target.startsWith(QLatin1String("http://")) || target.startsWith(QLatin1String("https://"))) {
        const QUrl url(target, QUrl::StrictMode);
        if (!isWebAddress(url))
            return std::nullopt;
        return url;
    }
    const std::optional<QString> base = Env::value(QStringLiteral("MW_DOC_URL"));
    if (!base || base->isEmpty())
        return std::nullopt;
    // Plain concatenation: a base ending in "/help/" gives "/help/index.html", one ending in
    // "/help" gives "/helpindex.html".
    QUrl url(*base + QStringLiteral("index.html"), QUrl::StrictMode);
    // The documentation's own folder may be a web address or, set up by the administrator, a
    // local one.
    const bool localDocs = url.isValid() && url.isLocalFile();
    if (!isWebAddress(url) && !localDocs)
        return std::nullopt;
    // The anchor is only ever the fragment: it cannot change where the address points.
    url.setFragment(target.isNull() ? QStringLiteral("") : target, QUrl::DecodedMode);
    return url;
}

// The target is taken by value because the coroutine may outlive the caller's string.
QCoro::Task<void> helpNavigation(QString target)
{
    const std::optional<QUrl> address = helpAddress(target);
    bool opened = false;
    if (address) {
        try {
            opened = co_await launcher()(*address);
        } catch (...) {
            opened = false;
        }
    }
    if (!opened)
        qInfo() << "Can't open help url!";
}

void setUrlLauncher(UrlLauncher value)
{
    launcher() = value ? std::move(value) : UrlLauncher(openInSystemBrowser);
}

void resetUrlLauncher()
{
    launcher() = openInSystemBrowser;
}
