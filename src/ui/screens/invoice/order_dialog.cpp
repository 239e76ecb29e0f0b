/*
 * Shows the order lines in a list, lets keys or clicks set their destination, then sends the order
 * and prints what comes back. The model holds the choices, the delegate draws them, and printOrder
 * reads them once when it starts. What follows the answer depends on the printer kind: nothing
 * more for the middleware, one PDF, or a series of images for a USB printer. printOrder is a
 * coroutine that can outlive the dialog, so after a wait it touches the dialog only through a
 * guarded pointer.
 */
#include "screens/invoice/order_dialog.h"

#include "keyboard/escape_route.h"
#include "screens/invoice/order_line_delegate.h"
#include "screens/invoice/order_lines_model.h"
#include "services/data_service.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/json.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/usb_printer_utils.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/loading_hold.h"
#include "widgets/viewers/page_closer.h"
#include "widgets/viewers/pdf_printing.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroTimer>

#include <chrono>

namespace {

constexpr int kDefaultReceiptsDelaySeconds = 5;

int receiptsDelaySeconds(const DataService& ds)
{
    // Missing settings, settings that are no object, and a delay that is no number all lead to the
    // default.
    if (!ds.deviceSettings || !ds.deviceSettings->is_object())
        return kDefaultReceiptsDelaySeconds;
    const Json& delay = json::field(*ds.deviceSettings, "receiptsDelay");
    return delay.is_number() ? delay.get<int>() : kDefaultReceiptsDelaySeconds;
}

order_lines::Printer printerOf(const DataService& ds)
{
    // USB is asked first, so it wins over PDF if both should apply; whatever is neither falls to
    // the middleware.
    if (ds.isCloudUsbPrinter())
        return ds.isCloudCpclPrinter() ? order_lines::Printer::cloudUsbCpcl : order_lines::Printer::cloudUsbEscPos;
    if (ds.isCloudPdfPrinter())
        return order_lines::Printer::cloudPdf;
    return order_lines::Printer::middleware;
}

void errorToast(const QString& text)
{
    Notifier::instance().showToast(text, ToastType::error);
}

QString printErrorText(const QString& reason)
{
    return translate(QStringLiteral("printError"), { { QStringLiteral("p"), reason } });
}

} // namespace

OrderDialog::OrderDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("orderDialog"));
    DataService& ds = DataService::instance();
    // Without preferences the lines start out for the kitchen.
    const QString destination = ds.prefs ? ds.prefs->get(pref::defaultOrder) : order_lines::kKitchen;
    m_model = new OrderLinesModel(ds.invoice.items, destination, this);

    auto* title = new QLabel(translate(QStringLiteral("order")), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setWordWrap(true);

    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("orderLines"));
    // The list holds the keyboard: a screen reader names it after the dialog.
    m_view->setAccessibleName(title->text());
    m_view->setModel(m_model);
    // A view does not take ownership of its delegate, so the view is made its parent.
    m_view->setItemDelegate(new OrderLineDelegate(m_view));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // No key or double click may open a text editor on a row; mouse releases still reach the
    // delegate's editorEvent.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setUniformItemSizes(false);
    m_view->setWordWrap(true);
    // With a current row from the start, the keys act without a first arrow press.
    m_view->setCurrentIndex(m_model->index(0));
    m_view->installEventFilter(this);

    m_actions = new ActionButtons([this] { startDetached(printOrder(), QStringLiteral("kitchen and bar order")); },
                                  translate(QStringLiteral("print")), [this] { closeSheet(); },
                                  translate(QStringLiteral("close")), QStringLiteral("print"));
    m_actions->setParent(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 8, 16, 16));
    column->setSpacing(Scale::px(12));
    column->addWidget(title);
    column->addWidget(m_view);
    column->addWidget(m_actions);
    column->addStretch(1);

    // Enter presses the button that holds the focus.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    setTabOrder(m_view, m_actions->okButton());
    setTabOrder(m_actions->okButton(), m_actions->cancelButton());
    // Focus given to the dialog as a whole lands on the list, where the row keys work.
    setFocusProxy(m_view);
    escape_route::onEscape(this, [this] {
        closeSheet();
        return true;
    });
    // Waits for the event loop, when the list is more likely to have its real width, on which the
    // wrapped row heights depend. With `this` as context the call is dropped if the dialog is
    // deleted first.
    QTimer::singleShot(0, this, [this] {
        fitViewHeight();
        m_view->setFocus(Qt::OtherFocusReason);
    });
}

void OrderDialog::fitViewHeight()
{
    // The rows show in full up to a screenful; a longer bill scrolls inside the list.
    int height = 2 * m_view->frameWidth();
    // Rows differ in height because titles wrap, so each is asked. At scale 1 with a frame of 1,
    // three rows of 70 give 212, while ten would give 702 and are held at 460.
    for (int row = 0; row < m_model->rowCount(); ++row)
        height += m_view->sizeHintForRow(row);
    const int cap = Scale::px(460);
    m_view->setFixedHeight(qMin(height, cap));
}

void OrderDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Titles wrap anew at another width.
    fitViewHeight();
}

bool OrderDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only keys pressed on the list are taken, so Space and Enter on a focused button keep their
    // usual meaning.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : 0;
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_K:
            // Returning true keeps the letter from the view, which would otherwise use K or B for
            // its own type-to-search.
            m_model->setDestination(row, order_lines::kKitchen);
            return true;
        case Qt::Key_Right:
        case Qt::Key_B:
            m_model->setDestination(row, order_lines::kBar);
            return true;
        case Qt::Key_Space:
            m_model->toggle(row);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Goes through the button, so Enter takes the same way as a click.
            m_actions->okButton()->click();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OrderDialog::closeSheet()
{
    // At once, not on a later turn: keys that follow the Escape closely (a scan) must find the
    // keyboard back beneath, not on the list on its way out. The route deletes the sheet later.
    closeEnclosingRoute(this);
}

QCoro::Task<void> OrderDialog::printOrder()
{
    // A second Enter or click during a running order must not send it twice. The flag is cleared
    // only on failures, where the dialog stays open for another try; success closes it.
    if (m_busy)
        co_return;
    m_busy = true;
    // Escape can close the dialog during any wait below, so `self` is tested after each one before
    // use.
    QPointer<OrderDialog> self(this);
    DataService& ds = DataService::instance();
    const order_lines::Printer printer = printerOf(ds);
    std::optional<QString> position;
    if (ds.selectedPosition)
        position = ds.selectedPosition->name;
    // Lines, cashier, position and delay are all read before the first wait, so later changes do
    // not reach this order.
    OrderRequest request = order_lines::request(m_model->lines(), ds.isCloud(), printer, ds.invoice.cashier, position);
    const int delaySeconds = receiptsDelaySeconds(ds);

    LoadingHold hold(Navigator::root() ? static_cast<QWidget*>(Navigator::root()) : this);
    std::optional<OrderResponse> answer;
    try {
        answer = co_await PosMwUtils::printOrder(std::move(request));
    } catch (const std::exception&) {
        answer.reset(); // an answer that is no order record counts as none
    }
    // The choices stay as they were, so the user can press print again.
    if (!answer) {
        hold.release();
        if (self) {
            self->m_busy = false;
            errorToast(translate(QStringLiteral("error")));
        }
        co_return;
    }
    // The middleware prints the tickets itself, so an answer is all that is needed.
    if (printer == order_lines::Printer::middleware) {
        if (self)
            self->closeSheet();
        co_return;
    }
    if (printer == order_lines::Printer::cloudPdf) {
        const QStringList pdfs = answer->imagesPdfBase64.value_or(QStringList {});
        hold.release();
        // Without a PDF there is nothing to print, which counts as a failure with no reason to
        // show.
        if (pdfs.isEmpty()) {
            if (self) {
                self->m_busy = false;
                errorToast(printErrorText(QString()));
            }
            co_return;
        }
        if (self)
            self->closeSheet();
        // The root navigator serves as parent because the sheet has just been closed. Only the
        // first PDF is printed.
        co_await printPdf(Navigator::root(), QByteArray::fromBase64(pdfs.first().toLatin1()));
        co_return;
    }
    const std::optional<QStringList> images = printer == order_lines::Printer::cloudUsbCpcl
        ? answer->imagesCpclBase64
        : answer->imagesEscPosBase64;
    // Holds three cases: no value means no failure, an empty text a failure without a known
    // reason, other text the reason for the toast.
    std::optional<QString> failure;
    if (!images)
        failure = QString();
    // Stops at the first failure, so later images are not sent. It does not look at `self`:
    // closing the dialog does not stop the printing.
    for (qsizetype i = 0; images && !failure && i < images->size(); ++i) {
        // The pause lies between images only: three images at 5 seconds wait twice, 10 seconds in
        // all.
        if (i > 0)
            co_await QCoro::sleepFor(std::chrono::seconds(delaySeconds));
        try {
            if (!co_await UsbPrinterUtils::instance().printData(QByteArray::fromBase64(images->at(i).toLatin1())))
                failure = QString();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    hold.release();
    // With the dialog gone, neither success nor failure is reported.
    if (!self)
        co_return;
    if (failure) {
        // Another try sends a new request and starts again from the first image.
        self->m_busy = false;
        errorToast(printErrorText(*failure));
        co_return;
    }
    self->closeSheet();
}
