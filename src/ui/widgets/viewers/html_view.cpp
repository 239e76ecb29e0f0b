/*
 * Shows HTML whose resources must come from the text itself. loadResource() answers data:
 * addresses with what dataUrlBytes() decodes and refuses the rest with empty bytes. Clicked links
 * arrive through anchorClicked, and http and https ones are passed on as a signal for the owner to
 * open.
 */
#include "widgets/viewers/html_view.h"

#include <QImage>
#include <QLoggingCategory>
#include <QTextDocument>

namespace {

Q_LOGGING_CATEGORY(lcHtml, "esir.ui.html")

// The bytes of a data: address ("data:image/png;base64,...."); none for anything else.
std::optional<QByteArray> dataUrlBytes(const QUrl& url)
{
    if (url.scheme() != QLatin1String("data"))
        return std::nullopt;
    // Kept encoded so that the payload is percent-decoded exactly once, below: "data:,a%20b" gives
    // "a b".
    const QString spec = url.toString(QUrl::FullyEncoded).mid(5); // after "data:"
    const qsizetype comma = spec.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const QString header = spec.left(comma);
    const QByteArray payload = QByteArray::fromPercentEncoding(spec.mid(comma + 1).toLatin1());
    // Base64 is decoded after the percent signs, since its "+", "/" and "=" may arrive escaped.
    if (header.endsWith(QLatin1String(";base64")))
        return QByteArray::fromBase64(payload);
    return payload;
}

} // namespace

HtmlView::HtmlView(QWidget* parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("htmlView"));
    // A click then reports the link without replacing the shown text.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setSearchPaths({});
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            Q_EMIT externalLinkActivated(url);
        else
            qCInfo(lcHtml) << "link not opened:" << url.scheme();
    });
}

void HtmlView::setMarkup(const QString& html)
{
    setHtml(html);
}

QVariant HtmlView::loadResource(int type, const QUrl& name)
{
    // An empty answer rather than none: given none, the document would read local files itself.
    const QVariant refused = QVariant::fromValue(QByteArray());
    const std::optional<QByteArray> bytes = dataUrlBytes(name);
    if (!bytes)
        return refused; // no remote or local loads
    // Decoded here, so bytes that are no image end as a refusal.
    if (type == QTextDocument::ImageResource) {
        QImage image;
        if (image.loadFromData(*bytes))
            return image;
        return refused;
    }
    if (type == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(*bytes);
    return *bytes;
}
