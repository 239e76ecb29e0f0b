/*
 * Turns the bytes of a picture in a format Qt can read into a small JPEG. processImage() decodes
 * them, asks targetSize() for the new size, scales, lays transparent parts onto white and encodes.
 * All of it happens in memory, and a failure gives an absent result.
 */
#include "widgets/articles/article_image_processing.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcArticleImage, "esir.ui.articleimage")
}

namespace article_image {

QSize targetSize(const QSize& size)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= kMaxSide && h <= kMaxSide)
        return size;
    // 4000 by 3000 becomes 300 by 225. The lower bound matters for very flat pictures: at 3000 by
    // 2 the height would round from 0.2 to 0, and an empty picture cannot be encoded.
    if (w >= h)
        return { kMaxSide, std::max(1, int(std::lround(double(h) * kMaxSide / w))) };
    return { std::max(1, int(std::lround(double(w) * kMaxSide / h))), kMaxSide };
}

std::optional<QByteArray> processImage(const QByteArray& bytes)
{
    QByteArray input = bytes;
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    // The buffer has no file name to go by, so the format is found from the bytes alone.
    reader.setDecideFormatFromContent(true);
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        qCDebug(lcArticleImage).noquote() << "not an image:" << reader.errorString();
        return std::nullopt;
    }
    const QSize size = targetSize(decoded.size());
    // targetSize() has already kept the proportions, so the scaling must hit its rounded numbers
    // exactly.
    QImage picture = size == decoded.size()
        ? decoded
        : decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // JPEG has no transparency: transparent parts go onto white rather than black.
    if (picture.hasAlphaChannel()) {
        QImage flat(picture.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
        painter.end();
        picture = flat;
    }
    QByteArray encoded;
    QBuffer target(&encoded);
    target.open(QIODevice::WriteOnly);
    QImageWriter writer(&target, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(picture)) {
        qCWarning(lcArticleImage).noquote() << "Error processing image:" << writer.errorString();
        return std::nullopt;
    }
    return encoded;
}

} // namespace article_image
