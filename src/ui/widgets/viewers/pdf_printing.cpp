/*
 * Prints a PDF by rendering each page to an image and painting the image on the printer.
 * printPdf() is a coroutine that opens the system dialog and waits on a latch until the dialog is
 * answered or destroyed. Once accepted, it calls renderPdfToPrinter(), logs any error text and
 * returns false for it.
 */
#include "widgets/viewers/pdf_printing.h"

#include "utils/signal_latch.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {
Q_LOGGING_CATEGORY(lcPdfPrint, "esir.ui.pdfprint")
constexpr int kMaxRenderDpi = 300;
} // namespace

std::optional<QString> renderPdfToPrinter(const QByteArray& pdf, QPrinter& printer)
{
    // Declared before the document, as is the buffer, so an early return destroys the document
    // before what it reads from.
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0)
        return QStringLiteral("the document is not a readable PDF");

    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("the printer could not be opened");
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    for (int page = 0; page < document.pageCount(); ++page) {
        // begin() has already started the first page; calling newPage() for it would leave a blank
        // sheet.
        if (page > 0 && !printer.newPage()) {
            painter.end();
            return QStringLiteral("the printer refused page %1").arg(page + 1);
        }
        const QSizeF points = document.pagePointSize(page);
        // PDF sizes are in points, 72 to the inch: 595 by 842 points at 600 dpi is about 4958 by
        // 7017 pixels. scaled() then makes that as large as the area allows, so small pages grow
        // too.
        const QSizeF fitted = (points * printer.resolution() / 72.0).scaled(area.size(), Qt::KeepAspectRatio);
        // Rendered at no more than 300 dpi and scaled onto the page: a 1200 dpi page image would
        // take hundreds of megabytes for nothing a receipt printer can show.
        const double renderScale = qMin(1.0, double(kMaxRenderDpi) / printer.resolution());
        // renderScale is 0.25 at 1200 dpi and 1 at 203 dpi; drawing into `fitted` below stretches
        // the image back.
        const QImage image = document.render(page, (fitted * renderScale).toSize());
        // Rendered pages are transparent: put them on white.
        QImage onWhite(image.size(), QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        {
            QPainter composite(&onWhite);
            composite.drawImage(0, 0, image);
        }
        painter.drawImage(QRectF(QPointF(0, 0), fitted), onWhite);
    }
    painter.end();
    document.close();
    return std::nullopt;
}

// The bytes are taken by value so that they outlive the wait.
QCoro::Task<bool> printPdf(QPointer<QWidget> context, QByteArray pdf)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Wait for the answer, or for the dialog to go away with its window.
    SignalLatch closed;
    // Starts as false, so a dialog destroyed without an answer counts as cancelled.
    auto accepted = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::finished, &closed, [accepted, &closed](int result) {
        *accepted = result == QDialog::Accepted;
        closed.release();
    });
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    dialog->open();
    co_await closed.wait();
    if (!*accepted)
        co_return false;
    if (const auto error = renderPdfToPrinter(pdf, *printer)) {
        qCWarning(lcPdfPrint).noquote() << "printing failed:" << *error;
        co_return false;
    }
    co_return true;
}
