#include "soak_cashier.h"

#include "layouts/print_key_watcher.h"
#include "screens/invoice/current_invoice.h"
#include "screens/invoice/invoice_table.h"
#include "screens/invoice/invoice_table_model.h"
#include "screens/invoice/invoice_top.h"
#include "screens/invoice/long_press_button.h"
#include "screens/invoice/payment_dialog.h"
#include "screens/invoice/payment_info.h"
#include "screens/invoice/payment_shortcuts.h"
#include "screens/invoice/print_panel.h"
#include "screens/invoice/print_road.h"
#include "services/data_service.h"
#include "support/await_task.h"
#include "utils/navigator.h"
#include "widgets/alert_dialog.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace {

// A press that has not settled by then is reported as hanging. The limits leave room for a
// loaded machine (a sanitizer build among other builds); the waits end as soon as things happen.
constexpr int kPressLimitMs = 20000;
constexpr int kDialogCloseLimitMs = 10000;
constexpr int kRoadStartLimitMs = 15000;

struct Product {
    const char* name;
    double price;
};
constexpr Product kProducts[] = { { "Bread", 65.0 }, { "Milk", 99.5 }, { "Coffee", 180.0 }, { "Cola", 119.99 },
                                  { "Cheese", 600.0 }, { "Apples", 84.9 } };

bool isInside(QWidget* widget, QWidget* dialog)
{
    return widget && (widget == dialog || dialog->isAncestorOf(widget));
}

// Waits until `dialog` is gone from the screen; false when it stays.
bool waitClosed(const QPointer<QWidget>& dialog, Navigator* navigator)
{
    QElapsedTimer clock;
    clock.start();
    while (dialog && navigator && navigator->overlays().contains(dialog.data())) {
        if (clock.elapsed() > kDialogCloseLimitMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace

SoakCashier::SoakCashier(CurrentInvoice* panel, Navigator* navigator, QRandomGenerator& random)
    : m_panel(panel)
    , m_navigator(navigator)
    , m_random(random)
{
}

void SoakCashier::buildBill(const QString& tag)
{
    const int lines = 1 + int(m_random.bounded(3));
    for (int i = 0; i < lines; ++i) {
        const Product& product = kProducts[m_random.bounded(int(std::size(kProducts)))];
        Item item;
        item.name = QStringLiteral("%1 %2").arg(QLatin1String(product.name), tag);
        item.quantity = 1 + int(m_random.bounded(3));
        item.unitPrice = product.price;
        item.labels = { QStringLiteral("Ђ") };
        item.totalAmount = item.quantity * item.unitPrice;
        // As the articles list adds a tapped article.
        awaitTask(DataService::instance().addToInvoice(item, false));
    }
}

void SoakCashier::pay()
{
    const int way = percent();
    if (way < 30) {
        m_lastPayment = QStringLiteral("default");
        return;
    }
    m_panel->shortcuts()->othersButton()->click();
    QElapsedTimer clock;
    clock.start();
    QPointer<PaymentDialog> dialog;
    while (!dialog && clock.elapsed() < kDialogCloseLimitMs) {
        QTest::qWait(5);
        const QList<QWidget*> overlays = m_navigator->overlays();
        if (auto* sheet = overlays.isEmpty() ? nullptr : qobject_cast<ModalSheet*>(overlays.last()))
            dialog = qobject_cast<PaymentDialog*>(sheet->content());
    }
    if (!dialog) {
        m_lastPayment = QStringLiteral("no payment dialog");
        return;
    }
    if (way < 70) {
        // Cash, rounded up to the next hundred: the change is given back.
        const double given = (std::floor(dialog->total() / 100.0) + 1) * 100.0;
        QLineEdit* cash = dialog->field(PaymentType::Cash);
        cash->setFocus();
        cash->selectAll();
        QTest::keyClicks(cash, QString::number(qint64(given * 100)));
        typeKey(cash, Qt::Key_Return);
        m_lastPayment = QStringLiteral("cash ") + QString::number(given);
    } else {
        QTest::mouseClick(dialog->checkButton(PaymentType::Card), Qt::LeftButton);
        m_lastPayment = QStringLiteral("card");
    }
    // The sheet, and the spinner of its confirmation, go away before the cashier goes on.
    clock.restart();
    while (!m_navigator->overlays().isEmpty() && clock.elapsed() < kDialogCloseLimitMs)
        QTest::qWait(5);
    if (!m_navigator->overlays().isEmpty())
        m_lastPayment = QStringLiteral("payment dialog stayed open");
}

SoakCashier::ShownBill SoakCashier::shown() const
{
    return { m_panel->table()->model()->lines(), m_panel->paymentInfo()->totalLabel()->text() };
}

SoakCashier::PressReport SoakCashier::press(const std::function<void()>& pressed)
{
    PressReport report;
    PrintPanel* printPanel = m_panel->printPanel();
    QSignalSpy finished(printPanel->road(), &PrintRoad::finished);
    LongPressButton* button = printPanel->printButton();
    const bool f10 = percent() < 70;
    report.how = f10 ? QStringLiteral("F10") : QStringLiteral("long press");
    if (f10) {
        // F10, as the keyboard sends it to the focused control; the release counts once no press
        // of the key followed it for a moment.
        button->setFocus();
        QSignalSpy marked(&DataService::instance(), &DataService::changed);
        QTest::keyPress(button, Qt::Key_F10);
        QTest::keyRelease(button, Qt::Key_F10);
        // A print that never starts shows below as a press that did not end.
        static_cast<void>(
            QTest::qWaitFor([&marked] { return !marked.isEmpty(); }, PrintKeyWatcher::kReleaseGraceMs + 1000));
        pressed();
    } else {
        // Held until the road shows it has started, as a person holds until the spinner shows.
        QTest::mousePress(button, Qt::LeftButton);
        QElapsedTimer held;
        held.start();
        while (finished.isEmpty() && !printPanel->road()->isRunning()
               && held.elapsed() < LongPressButton::kLongPressMs + kRoadStartLimitMs)
            QTest::qWait(10);
        QTest::mouseRelease(button, Qt::LeftButton);
        pressed();
    }

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kPressLimitMs) {
        if (answerOneDialog(report))
            continue;
        if (!finished.isEmpty()) {
            report.finished = true;
            break;
        }
        QTest::qWait(5);
    }
    if (!finished.isEmpty())
        report.result = finished.first().first().value<std::optional<int>>();
    else
        report.alerts.append(QStringLiteral("<no end after %1; running %2; %3>")
                                 .arg(report.how)
                                 .arg(printPanel->road()->isRunning())
                                 .arg(screenState()));
    // A result dialog may come a moment after the road ended.
    QTest::qWait(10);
    while (answerOneDialog(report)) { }
    return report;
}

bool SoakCashier::answerOneDialog(PressReport& report)
{
    QWidget* top = nullptr;
    for (QWidget* overlay : m_navigator->overlays()) {
        if (qobject_cast<AlertDialog*>(overlay) || qobject_cast<YesNoDialog*>(overlay))
            top = overlay;
    }
    if (!top)
        return false;
    QPointer<QWidget> dialog = top;
    if (auto* alert = qobject_cast<AlertDialog*>(top)) {
        report.alerts.append(alert->message());
        // Enter or Escape close it; some cashiers click OK.
        const int way = percent();
        if (way < 40)
            sendKey(alert, Qt::Key_Return);
        else if (way < 60)
            sendKey(alert, Qt::Key_Escape);
        else
            QTest::mouseClick(alert->okButton(), Qt::LeftButton);
    } else {
        auto* question = qobject_cast<YesNoDialog*>(top);
        report.alerts.append(question->text());
        if (!question->backButton()) {
            // The result dialog after a receipt whose printing failed: only OK.
            if (percent() < 50)
                sendKey(question, Qt::Key_Return);
            else
                QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
        } else {
            ++report.questions;
            // A person reads the question first.
            QTest::qWait(int(m_random.bounded(80)));
            if (!dialog)
                return true;
            const int way = percent();
            if (way < 50) {
                ++report.sentAnyway;
                if (way < 25) {
                    question->confirmButton()->setFocus();
                    sendKey(question, Qt::Key_Return);
                } else {
                    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
                }
            } else if (way < 70) {
                sendKey(question, Qt::Key_Escape);
            } else if (way < 85) {
                // The back answer holds the focus: Enter takes it.
                sendKey(question, Qt::Key_Return);
            } else {
                QTest::mouseClick(question->backButton(), Qt::LeftButton);
            }
        }
    }
    if (!waitClosed(dialog, m_navigator)) {
        report.alerts.append(QStringLiteral("<a dialog did not close>"));
        // Out of the way, so that the run goes on and reports it.
        m_navigator->removeOverlay(dialog);
    }
    return true;
}

QString SoakCashier::screenState() const
{
    QStringList parts;
    for (QWidget* overlay : m_navigator->overlays())
        parts.append(QStringLiteral("overlay ") + QString::fromLatin1(overlay->metaObject()->className()));
    QWidget* button = m_panel->printPanel()->printButton();
    QWidget* window = button->window();
    if (QWidget* at = window->childAt(button->mapTo(window, button->rect().center())))
        parts.append(QStringLiteral("over print: ") + QString::fromLatin1(at->metaObject()->className()));
    if (QWidget* focus = QApplication::focusWidget())
        parts.append(QStringLiteral("focus: ") + QString::fromLatin1(focus->metaObject()->className()));
    parts.append(QStringLiteral("lines %1").arg(DataService::instance().invoice.items.size()));
    if (QWidget* active = QApplication::activeWindow())
        parts.append(QStringLiteral("active: ") + QString::fromLatin1(active->metaObject()->className()));
    if (QWidget* popup = QApplication::activePopupWidget())
        parts.append(QStringLiteral("popup: ") + QString::fromLatin1(popup->metaObject()->className()));
    if (QWidget* grabber = QWidget::mouseGrabber())
        parts.append(QStringLiteral("grabber: ") + QString::fromLatin1(grabber->metaObject()->className()));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            parts.append(QStringLiteral("window: ") + QString::fromLatin1(top->metaObject()->className()) + QLatin1Char(' ') + top->objectName());
    }
    return parts.join(QStringLiteral(", "));
}

void SoakCashier::sendKey(QWidget* dialog, Qt::Key key)
{
    // The key goes where the keyboard focus is, as a person's would.
    QWidget* target = QApplication::focusWidget();
    if (!isInside(target, dialog))
        target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    typeKey(target, key);
}

void SoakCashier::typeKey(QWidget* target, Qt::Key key)
{
    // The release goes where the focus is by then: QTest would send it to a widget the press has
    // closed, which then takes the focus back from the screen beneath.
    QPointer<QWidget> pressed = target;
    QTest::keyPress(target, key);
    QWidget* release = pressed && pressed->isVisible() ? pressed.data() : QApplication::focusWidget();
    if (release)
        QTest::keyRelease(release, key);
}

void SoakCashier::dropBill()
{
    m_panel->top()->clearButton()->click();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kDialogCloseLimitMs) {
        const QList<QWidget*> overlays = m_navigator->overlays();
        auto* dialog = overlays.isEmpty() ? nullptr : qobject_cast<YesNoDialog*>(overlays.last());
        if (dialog && dialog->objectName() == QLatin1String("clearInvoiceDialog")) {
            QPointer<QWidget> guard = dialog;
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            waitClosed(guard, m_navigator);
            return;
        }
        QTest::qWait(5);
    }
}
