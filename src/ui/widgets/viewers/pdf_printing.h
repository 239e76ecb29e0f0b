#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QPrinter;

// The system print dialog for a PDF document. Opens the dialog over `context` (never a nested
// event loop) and, when the cashier confirms, prints every page of `pdf`. Completes with true
// when the pages went to the printer, false when the dialog was cancelled or the bytes are not a
// readable PDF (that is logged).
QCoro::Task<bool> printPdf(QPointer<QWidget> context, QByteArray pdf);

// Draws the pages of `pdf` onto `printer`, each scaled to fit the printable area, on white.
// Returns an error text, or none when every page was printed.
std::optional<QString> renderPdfToPrinter(const QByteArray& pdf, QPrinter& printer);
