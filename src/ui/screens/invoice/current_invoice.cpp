/*
 * Shows the open bill and keeps its parts in step with the state service. The constructor builds
 * the column and its foot row, connects to DataService::changed, applies the preferences and runs
 * the first refresh; later changes come through the same refresh, which passes the lines to the
 * table and decides which payment and print parts are visible. Requests from the table and the
 * buttons go back to the service or open a dialog. The F10 mark is shared state in the service: a
 * visible panel takes it, clears it and prints.
 */
#include "screens/invoice/current_invoice.h"

#include "adaptive_scaffold/breakpoints.h"
#include "localization/theme_applier.h"
#include "models/invoice/invoice_type.h"
#include "screens/invoice/e_invoice_button.h"
#include "screens/invoice/invoice_choices.h"
#include "screens/invoice/invoice_sheets.h"
#include "screens/invoice/invoice_table.h"
#include "screens/invoice/invoice_table_model.h"
#include "screens/invoice/invoice_top.h"
#include "screens/invoice/invoice_top_info.h"
#include "screens/invoice/item_quantity.h"
#include "screens/invoice/payment_info.h"
#include "screens/invoice/payment_shortcuts.h"
#include "screens/invoice/print_panel.h"
#include "screens/invoice/print_road.h"
#include "services/data_service.h"
#include "services/print_invoice_flow.h"
#include "services/translator.h"
#include "utils/bill_utils.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
#include "widgets/modal_sheet.h"
#include "widgets/viewers/page_closer.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CurrentInvoice::CurrentInvoice(bool embedded, QWidget* parent)
    : QWidget(parent)
    , m_embedded(embedded)
    , m_top(new InvoiceTop(this))
    , m_info(new InvoiceTopInfo(this))
    , m_table(new InvoiceTable(this))
    , m_divider(new QFrame(this))
    , m_paymentInfo(new PaymentInfo(this))
    , m_shortcuts(new PaymentShortcuts(this))
{
    setObjectName(QStringLiteral("currentInvoice"));
    m_divider->setFrameShape(QFrame::HLine);
    QPalette grey = m_divider->palette();
    // A plain QFrame line is drawn in the WindowText colour, so the divider gets its grey through
    // that role.
    grey.setColor(QPalette::WindowText, theme_applier::activeTheme().dividerColor);
    m_divider->setPalette(grey);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, Scale::px(6));
    layout->setSpacing(Scale::px(4));
    layout->addWidget(m_top);
    layout->addWidget(m_info);
    // The table alone has a stretch factor, so it takes the spare height and the other parts keep
    // theirs.
    layout->addWidget(m_table, 1);
    layout->addWidget(m_divider);
    layout->addWidget(m_paymentInfo);
    layout->addWidget(m_shortcuts);
    layout->addWidget(buildFootRow());

    connect(m_table, &InvoiceTable::openRequested, this, &CurrentInvoice::openLine);
    connect(m_table, &InvoiceTable::deleteRequested, this, &CurrentInvoice::deleteLine);
    connect(m_shortcuts, &PaymentShortcuts::othersPressed, this, &CurrentInvoice::openPaymentDialog);
    connect(m_top, &InvoiceTop::cleared, this, &CurrentInvoice::closeIfEmptyOnNarrow);
    connect(&DataService::instance(), &DataService::changed, this, &CurrentInvoice::refresh);

    // Both calls need the finished foot row: getPrefs sets the print panel and refresh shows,
    // hides and sizes the buttons.
    getPrefs();
    refresh();
}

QWidget* CurrentInvoice::buildFootRow()
{
    m_footRow = new QWidget(this);
    m_footRow->setObjectName(QStringLiteral("invoiceFootRow"));
    m_footLayout = new QHBoxLayout(m_footRow);
    m_footLayout->setContentsMargins(Scale::px(10), 0, Scale::px(10), 0);
    m_footLayout->setSpacing(Scale::px(8));

    m_printPanel = new PrintPanel(this, false, 320, m_footRow);
    m_printPanel->road()->setEmbedded(m_embedded);

    m_eInvoiceButton = new EInvoiceButton(m_footRow);

    m_billTypeButton = new QPushButton(translate(QStringLiteral("billType")), m_footRow);
    m_billTypeButton->setObjectName(QStringLiteral("billTypeButton"));
    m_billTypeButton->setIcon(Icons::icon(QStringLiteral("payments"), theme_applier::activeTheme().raisedButtonText));
    m_billTypeButton->setFixedHeight(Scale::px(42));
    connect(m_billTypeButton, &QPushButton::clicked, this, &CurrentInvoice::openPaymentDialog);

    m_footLayout->addStretch(1);
    m_footLayout->addWidget(m_printPanel);
    m_footLayout->addWidget(m_eInvoiceButton);
    m_footLayout->addStretch(1);
    m_footLayout->addWidget(m_billTypeButton);
    m_footLayout->addStretch(1);
    return m_footRow;
}

// Works in unscaled units: the pixel width is divided by the scale factor first, and Scale::px
// turns the button widths back into pixels, while the print panel gets its width unscaled. At a
// width of 600 the panel gets 520 with the shortcuts on and 600 / 2 - 62 = 238 without them, where
// it shares the row with the 268 wide payment button. The minimums of 120 and 100 keep the widths
// positive in a very narrow column.
void CurrentInvoice::sizeFootRow()
{
    const double width = this->width() / Scale::factor();
    const bool shortcuts = invoice_choices::prefOn(pref::paymentTypeShortcuts);
    const double printWidth = shortcuts ? width - 80 : width / 2 - 62;
    m_printPanel->setPanelWidth(std::max(120.0, printWidth));
    m_billTypeButton->setFixedWidth(Scale::px(std::max(100.0, width / 2 - 32)));
    m_eInvoiceButton->setFixedWidth(Scale::px(std::max(120.0, width - 40)));
    // In e-invoice mode the row starts at the left edge.
    const bool eInvoice = DataService::instance().isEInvoice;
    // Item 0 is the stretch added first in buildFootRow; at zero it no longer pushes the buttons
    // to the middle.
    m_footLayout->setStretch(0, eInvoice ? 0 : 1);
}

void CurrentInvoice::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    sizeFootRow();
}

// Turns e-invoice mode on when e-invoicing is configured and the cashier could not finish an
// ordinary bill, either because no payment type is allowed or because the invoiceCreate right is
// missing. It does not turn the mode off.
void CurrentInvoice::getPrefs()
{
    DataService& data = DataService::instance();
    if (invoice_choices::eInvoicingConfigured(data)
        && (invoice_choices::allowedPaymentTypesEmpty(data) || !invoice_choices::cashierMay(data, QStringLiteral("invoiceCreate")))) {
        data.isEInvoice = true;
        data.notifyListeners();
    }
    m_printPanel->setPrintEnabled(invoice_choices::prefOn(pref::prefPrintEnabled));
}

void CurrentInvoice::refresh()
{
    DataService& data = DataService::instance();
    // Saving runs detached, so the panel is redrawn without waiting for it.
    startDetached(data.updatePositionInvoice(), QStringLiteral("saving the bill to its table"));
    if (!data.reverseReceiptItems)
        m_table->scrollToEnd();
    takePrintKey();

    const bool eInvoice = data.isEInvoice;
    const bool shortcutsOn = invoice_choices::prefOn(pref::paymentTypeShortcuts);
    m_top->refresh();
    m_info->refresh();
    // A discount already on the bill counts even when the preference is off or the cashier lacks
    // the right.
    const bool discountAllowed = data.globalDiscount > 0
        || (invoice_choices::prefOn(pref::discountOnItemAllowed) && invoice_choices::cashierMay(data, QStringLiteral("discount")));
    m_table->setLines(data.invoice.items, eInvoice, discountAllowed, data.isReadOnlyInvoice, data.reverseReceiptItems);

    m_paymentInfo->setVisible(!eInvoice);
    if (!eInvoice)
        m_paymentInfo->refresh();
    m_shortcuts->setVisible(!eInvoice && shortcutsOn && data.invoice.invoiceType != InvoiceType::Proforma);
    // isVisibleTo asks whether the shortcuts would show together with this panel. isVisible would
    // be false in the constructor's refresh, when the panel is not on screen yet, and the
    // shortcuts would stay unfilled.
    if (m_shortcuts->isVisibleTo(this))
        m_shortcuts->refresh();

    m_printPanel->setVisible(!eInvoice);
    m_eInvoiceButton->setVisible(eInvoice);
    m_billTypeButton->setVisible(!eInvoice && !shortcutsOn);
    sizeFootRow();
}

// Called from refresh and from showEvent. A hidden panel leaves the mark set, so that it can still
// be taken when the panel is shown.
void CurrentInvoice::takePrintKey()
{
    // Only a view on screen prints: a hidden one would print a bill the cashier does not see.
    DataService& data = DataService::instance();
    if (!data.isF10Pressed || !isVisible())
        return;
    // Cleared before the print is queued, so that a further refresh does not start a second one.
    // The print itself waits for the event loop, after the running refresh or show event has
    // finished.
    data.isF10Pressed = false;
    QTimer::singleShot(0, this, &CurrentInvoice::printPressed);
}

void CurrentInvoice::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // F10 with no bill on screen brings this view up to print.
    takePrintKey();
}

bool CurrentInvoice::isNarrow() const
{
    return WidthPlatformBreakpoint::windowWidth(this) < kMobileWidth;
}

void CurrentInvoice::closeIfEmptyOnNarrow()
{
    if (m_embedded || !DataService::instance().invoice.items.isEmpty() || !isNarrow())
        return;
    // Later, out of the handler that asked: closing deletes this panel.
    QTimer::singleShot(0, this, [this] {
        // Looks upwards for the modal sheet that holds this page and removes it as an overlay. If
        // no sheet is found, or the navigator does not remove it, the page is closed through
        // closeOwnPage.
        for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
            if (auto* sheet = qobject_cast<ModalSheet*>(up)) {
                if (Navigator* navigator = Navigator::of(sheet); navigator && navigator->removeOverlay(sheet))
                    return;
            }
        }
        closeOwnPage(this);
    });
}

void CurrentInvoice::openLine(int row)
{
    DataService& data = DataService::instance();
    // A read-only bill opens no line, and a row outside the model, such as -1, is ignored.
    if (data.isReadOnlyInvoice || row < 0 || row >= m_table->model()->rowCount())
        return;
    ItemQuantity::open(this, m_table->model()->line(row), true, data.isEInvoice);
}

void CurrentInvoice::deleteLine(int row)
{
    DataService& data = DataService::instance();
    if (data.isReadOnlyInvoice || row < 0 || row >= m_table->model()->rowCount())
        return;
    // The line is copied first, because the removal changes the list it comes from and a refresh
    // may reset the model.
    const Item line = m_table->model()->line(row);
    data.removeItemFromInvoice(line);
    closeIfEmptyOnNarrow();
}

void CurrentInvoice::openPaymentDialog()
{
    if (DataService::instance().invoice.invoiceType == InvoiceType::Proforma)
        return;
    QPointer<CurrentInvoice> self(this);
    // Opened from the event loop, once the click handler that asked for it has returned.
    QTimer::singleShot(0, this, [self] {
        if (self)
            invoice_sheets::open(self, QStringLiteral("PaymentDialog"), QStringLiteral("tip-plaćanja"));
    });
}

bool CurrentInvoice::printEnabled() const
{
    return m_printPanel->printEnabled();
}

void CurrentInvoice::printPressed()
{
    m_printPanel->printKeyPressed();
}
