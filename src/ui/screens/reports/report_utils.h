#pragma once

#include "utils/json.h"
#include "widgets/viewers/viewer_menus.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

// The actions on a shown report: print on the point-of-sale printer, print through the system
// dialog, save as a spreadsheet, send by e-mail. Each asks the report endpoint again with the same
// body in another format; failures end in the error alert.
namespace report_utils {

// "print", "printSystem" (not on the TPS900 and i9100/W terminals), then "save" and "email" with
// the right "invoiceToEmail" of "reports".
ViewerMenuItems getPreviewOptions();

QCoro::Task<void> onMenuOptionSelected(QPointer<QWidget> context, QString key, Json body, QString path);

// Prints the report: on a cloud terminal's USB or PDF printer; else the image already shown goes
// to the middleware's printer, or, without one, the middleware prints the report ("print" true).
// Throws what failed.
QCoro::Task<void> printReport(QPointer<QWidget> context, Json body, QString path, std::optional<QString> image = {});

// Saves the report as a spreadsheet through the save dialog; "reportSaved" once a file was written.
QCoro::Task<void> save(QPointer<QWidget> context, Json body, QString path);

// Asks for an address (and a format) in the shared e-mail dialog; the middleware mails the report
// and "reportEmailed" says so. Returns once the dialog is open.
void email(QPointer<QWidget> context, Json body, QString path);

// The formats a report can be mailed in, the first being the default.
QStringList emailFormats();

} // namespace report_utils
