/*
 * Turns text into QR modules with libqrencode, paints each dark module as a black square on a
 * white greyscale image and encodes that as PNG in memory.
 */
#include "qr_image.h"

#include <QBuffer>
#include <QImage>

#include <qrencode.h>

#include <memory>

namespace mwsim {

QByteArray QrImage::png(const QString& text, int moduleSize)
{
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library choose the symbol size; the deleter frees the symbol on every
    // return.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) return {};
    constexpr int quietZone = 4;   // modules of white around the code, as readers expect
    // A symbol 21 modules wide at moduleSize 6 gives (21 + 8) * 6 = 174 pixels a side.
    const int side = (code->width + 2 * quietZone) * moduleSize;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit of a module byte tells dark from light.
            if ((code->data[y * code->width + x] & 1) == 0) continue;
            for (int dy = 0; dy < moduleSize; ++dy) {
                uchar* row = image.scanLine((y + quietZone) * moduleSize + dy);
                for (int dx = 0; dx < moduleSize; ++dx) row[(x + quietZone) * moduleSize + dx] = 0;
            }
        }
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

} // namespace mwsim
