#pragma once

// What the print-road and payment-dialog suites share: the state service fresh against the
// in-process simulator, its settings read from the simulator, a logged-in cashier with the default
// rights, the fake translator (texts show as "key(name=value)"), a recording notifier for the
// alerts of the fiscalisation step, placeholder routes, and a window whose top page hosts the
// print panel the way the invoice panel does.

#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "models/auth/cashier.h"
#include "screens/invoice/long_press_button.h"
#include "screens/invoice/print_panel.h"
#include "screens/invoice/print_road.h"
#include "screens/invoice/print_road_seams.h"
#include "services/data_service.h"
#include "services/print_invoice_flow.h"
#include "support/await_task.h"
#include "support/fake_translator.h"
#include "support/recording_notifier.h"
#include "support/sim_harness.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/route_registry.h"
#include "utils/scale.h"
#include "utils/toast_presenter.h"
#include "widgets/placeholder_page.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/toast_bar.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

class PrintUiFixture {
public:
    explicit PrintUiFixture(SimHarness& sim, QSize windowSize = QSize(900, 700))
        : m_sim(sim)
    {
        QStandardPaths::setTestModeEnabled(true);
        m_sim.reset();
        Env::loadText("SN=SIM-0001\n");
        Scale::setFactor(1.0);
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        RouteRegistry::instance().restoreDefaults();
        PrintRoadSeams::restoreDefaults();
        AdaptiveLayoutRoute::instance().reset();

        DataService& data = ds();
        data.reset();
        data.setMiddleware(StateMiddleware::fromMiddleware());
        data.ensureInitialized(m_dir.filePath(QStringLiteral("preferences.json")));
        data.mwApiUrl = m_sim.baseUrl();
        const QString base = m_sim.baseUrl();
        PosMwUtils::setApiUrlSource([base] { return base; });
        PosMwUtils::resetCachedStatus();
        PosMwUtils::resetCachedIpsStatus();
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(2000));
        data.prefs->set(pref::prefPrintEnabled, true);
        data.cashier = Cashier::fromJson(Json { { "id", 1 }, { "pin", "1234" }, { "name", "Ana" },
                                                { "isAdmin", false }, { "accessRights", nullptr } });
        data.invoice.cashier = QStringLiteral("Ana");
        loadSettings();

        m_window = std::make_unique<MainWindow>();
        m_window->resize(windowSize);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("the test window was not exposed");
        navigator()->push(new PlaceholderPage(QStringLiteral("Home"), QStringLiteral("home")));
        m_host = new QWidget;
        m_host->setObjectName(QStringLiteral("invoicePanelHost"));
        auto* column = new QVBoxLayout(m_host);
        column->addStretch(1);
        m_panel = new PrintPanel(m_host, true, 320);
        column->addWidget(m_panel, 0, Qt::AlignHCenter);
        navigator()->push(m_host);

        ToastPresenter* presenter = ToastPresenter::find(navigator());
        QObject::connect(presenter, &ToastPresenter::toastShown, presenter, [this, presenter](ToastBar* bar) {
            m_toasts.append(bar->message());
            QTimer::singleShot(0, presenter, &ToastPresenter::closeCurrent);
        });
    }

    ~PrintUiFixture()
    {
        m_window.reset();
        // Requests that a closed road started still land here, not in the next test.
        QTest::qWait(100);
        ds().reset();
        RouteRegistry::instance().restoreDefaults();
        PrintRoadSeams::restoreDefaults();
        AdaptiveLayoutRoute::instance().reset();
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(1000));
        Env::clear();
    }

    PrintUiFixture(const PrintUiFixture&) = delete;
    PrintUiFixture& operator=(const PrintUiFixture&) = delete;

    static DataService& ds() { return DataService::instance(); }
    Preferences& prefs() { return *ds().prefs; }
    SimHarness& sim() { return m_sim; }
    MainWindow& window() { return *m_window; }
    Navigator* navigator() { return m_window->navigator(); }
    QPointer<QWidget> host() { return m_host; }
    PrintPanel* panel() { return m_panel; }
    PrintRoad* road() { return m_panel ? m_panel->road() : nullptr; }
    RecordingNotifier& notifier() { return *m_notifier; }

    // Reads the middleware's settings map into the state service, as the loader does.
    void loadSettings()
    {
        auto settings = awaitTask(PosMwUtils::getSettings());
        if (auto* map = std::get_if<Json>(&settings))
            ds().deviceSettings = *map;
    }

    // Every toast shown so far, oldest first; each closes at once so the next one shows.
    QStringList toasts()
    {
        QTest::qWait(10);
        return m_toasts;
    }
    QStringList alerts() const
    {
        QStringList out;
        for (const auto& alert : m_notifier->alerts)
            out.append(alert.message);
        return out;
    }

    // The invoice submissions the simulator received.
    QList<mwsim::JournalEntry> submissions() const
    {
        QList<mwsim::JournalEntry> out;
        for (const auto& entry : m_sim.journal(QStringLiteral("invoices"))) {
            if (entry.method == QLatin1String("POST"))
                out.append(entry);
        }
        return out;
    }
    static Json bodyOf(const mwsim::JournalEntry& entry) { return Json::parse(entry.body.toStdString()); }

    // Starts the road of a long press and waits for its end; the result code, or none when it ended
    // before the fiscalisation.
    std::optional<int> pressAndWait(int timeoutMs = 10000)
    {
        QSignalSpy finished(road(), &PrintRoad::finished);
        road()->press(true);
        // A road that ends before its first wait has reported already.
        if (finished.isEmpty() && !finished.wait(timeoutMs))
            return -100;
        return finished.first().first().value<std::optional<int>>();
    }

    // The route on top: the page's route name when it is a placeholder, else its object name.
    QString topRoute() const
    {
        QWidget* page = m_window->navigator()->currentPage();
        if (!page)
            return QStringLiteral("<none>");
        if (auto* placeholder = qobject_cast<PlaceholderPage*>(page))
            return QStringLiteral("route:") + placeholder->routeName();
        return page->objectName();
    }

    template <class T>
    T* topOverlay() const
    {
        const QList<QWidget*> overlays = m_window->navigator()->overlays();
        return overlays.isEmpty() ? nullptr : qobject_cast<T*>(overlays.last());
    }

    void screenshot(const QString& name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/print");
        QDir().mkpath(dir);
        m_window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private:
    SimHarness& m_sim;
    QTemporaryDir m_dir;
    FakeTranslator::Scope m_translator;
    RecordingNotifier::Scope m_notifier;
    std::unique_ptr<MainWindow> m_window;
    QPointer<QWidget> m_host;
    QPointer<PrintPanel> m_panel;
    QStringList m_toasts;
};

inline Item saleLine(const QString& name, double quantity, double unitPrice, const QString& label = QStringLiteral("Ђ"))
{
    Item item;
    item.name = name;
    item.quantity = quantity;
    item.unitPrice = unitPrice;
    item.labels = { label };
    item.totalAmount = quantity * unitPrice;
    return item;
}

// A bill of 730.00 with the given payments.
inline void bill730(const QList<Payment>& payments)
{
    DataService& ds = DataService::instance();
    ds.invoice.items = { saleLine(QStringLiteral("Bread"), 2, 65.0), saleLine(QStringLiteral("Cheese"), 1, 600.0) };
    ds.invoice.payment = payments;
}

// The body of the cash sale of 730.00 paid with 1000 in cash, as the middleware receives it.
// Written with single quotes for readability.
inline const char* const kCashSaleBody
    = "{'language':'sr-Cyrl-RS','invoiceRequest':{'dateAndTimeOfIssue':null,"
      "'cashier':'Ana','buyerId':null,'email':null,'buyerCostCenterId':null,'invoiceType':'Normal',"
      "'transactionType':'Sale','payment':[{'amount':1000.0,'paymentType':'Cash'}],'invoiceNumber':null,"
      "'referentDocumentNumber':null,'referentDocumentDT':null,'options':{'omitQRCodeGen':1,'omitTextualRepresentation':0},"
      "'items':[{'name':'Bread','quantity':2.0,'unitPrice':65.0,'labels':['Ђ'],'totalAmount':130.0,"
      "'gtin':null,'plu':null,'articleUuid':null,'externalId':null,'discount':0.0,'discountAmount':0.0},"
      "{'name':'Cheese','quantity':1.0,'unitPrice':600.0,'labels':['Ђ'],'totalAmount':600.0,"
      "'gtin':null,'plu':null,'articleUuid':null,'externalId':null,'discount':0.0,'discountAmount':0.0}],"
      "'nbsIpsQrCodeData':null},'invoiceResponse':null,'print':true,'renderReceiptImage':false,"
      "'receiptImageFormat':null,'email':null,'receiptLayout':null,'lumoTransactionId':null,'note':null}";

inline QByteArray cashSale730Body()
{
    return QByteArray(kCashSaleBody).replace('\'', '"');
}

inline Payment pay(double amount, PaymentType type)
{
    return Payment { .amount = amount, .paymentType = type };
}
