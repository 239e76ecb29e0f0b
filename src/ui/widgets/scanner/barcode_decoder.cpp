/*
 * Finds barcodes in images, on a pool thread when asked through the reader. submit() claims a busy
 * flag and starts a job, which posts its result back to the application's thread; there the flag
 * is released and detected() sent. The job shares ownership of the flag and holds the reader by a
 * guarded pointer, so it can finish after the reader is deleted.
 */
#include "widgets/scanner/barcode_decoder.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <ZXing/ReadBarcode.h>

QList<ScannedCode> decodeBarcodes(const QImage& image)
{
    QList<ScannedCode> codes;
    if (image.isNull())
        return codes;
    // The view below only points into these pixels, so `grey` must live until the reading is done.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // QImage rows are aligned: the reader must be told the stride.
    const ZXing::ImageView view(
        grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const std::string text = result.text();
        ScannedCode code;
        // A code without text is still listed, its text left absent.
        if (!text.empty())
            code.text = QString::fromStdString(text);
        codes << code;
    }
    return codes;
}

BarcodeReader::BarcodeReader(QObject* parent)
    : QObject(parent)
    , m_busy(std::make_shared<std::atomic_bool>(false))
{
}

BarcodeReader::~BarcodeReader() = default;

bool BarcodeReader::submit(const QImage& frame)
{
    bool expected = false;
    // Test and claim are one atomic step. The null test comes first, or a null frame would leave
    // the flag set with no job to clear it.
    if (frame.isNull() || !m_busy->compare_exchange_strong(expected, true))
        return false;
    QPointer<BarcodeReader> self(this);
    std::shared_ptr<std::atomic_bool> busy = m_busy;
    QThreadPool::globalInstance()->start([self, busy, frame] {
        QList<ScannedCode> codes = decodeBarcodes(frame);
        // Back on the interface thread, where `self` may be tested; a reader deleted meanwhile
        // gets nothing.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, busy, codes = std::move(codes)] {
                // Released before the signal, so a slot may submit the next frame at once.
                busy->store(false);
                if (self && !codes.isEmpty())
                    Q_EMIT self->detected(codes);
            },
            Qt::QueuedConnection);
    });
    return true;
}
