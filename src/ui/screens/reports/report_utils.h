#pragma once

#include "utils/json.h"
#include "widgets/viewers/viewer_menus.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

// The actions on a shown report: print on the point-of-sale printer, print through the system
// dialog, save as a spreadsheet. Each asks the report endpoint again with the same body in another
// format; failures end in the error alert.
namespace report_utils {

// "print", "printSystem" (not on the TPS900 and i9100/W terminals), then "save" with the right
// "invoiceToEmail" of "reports".
ViewerMenuItems getPreviewOptions();

QCoro::Task<void> onMenuOptionSelected(QPointer<QWidget> context, QString key, Json body, QString path);

// Prints the report: on a cloud terminal's USB or PDF printer, else the middleware prints it
// ("print" true).
QCoro::Task<void> printReport(QPointer<QWidget> context, Json body, QString path);

} // namespace report_utils
