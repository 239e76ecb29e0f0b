/*
 * Wraps the current-invoice panel in a modal sheet over the window and keeps a weak pointer to
 * that sheet. shown() can therefore be asked at any time: the pointer clears itself once the sheet
 * is destroyed.
 */
#include "layouts/bill_sheet.h"

#include "layouts/home_panels.h"
#include "services/data_service.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "widgets/modal_sheet.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString kInvoiceHelpAnchor = QStringLiteral("pregled-i-detalji-računa");

QPointer<ModalSheet>& openSheet()
{
    static QPointer<ModalSheet> sheet;
    return sheet;
}

} // namespace

bool bill_sheet::show(QWidget* from)
{
    if (!(DataService::instance().currentSum() > 0))
        return false;
    QWidget* panel = HomePanels::currentInvoice(false);
    // The window's pixels become logical ones here and Scale::px turns the cap back: a logical
    // height of 700 allows a panel of 642, while below 158 the floor of 100 holds.
    const double windowHeight = from->window()->height() / Scale::factor();
    panel->setMaximumHeight(Scale::px(std::max(100.0, windowHeight - 58)));
    ModalOptions options;
    options.anchor = kInvoiceHelpAnchor;
    Navigator* root = Navigator::root();
    startDetached(myModal(root ? static_cast<QWidget*>(root) : from, panel, options),
        QStringLiteral("the current invoice sheet"));
    // The sheet shows at once; the pane of a wide layout holds no sheet.
    ModalSheet* sheet = nullptr;
    for (QWidget* up = panel->parentWidget(); up && !sheet; up = up->parentWidget())
        sheet = qobject_cast<ModalSheet*>(up);
    openSheet() = sheet;
    return true;
}

QWidget* bill_sheet::shown()
{
    ModalSheet* sheet = openSheet();
    // A sheet that is hidden but not yet destroyed counts as gone.
    return sheet && sheet->isVisible() ? sheet : nullptr;
}
