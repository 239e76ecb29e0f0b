// Scripted sales through the current invoice panel, the payment dialog and the print road against
// the simulator in-process, a fault switched on for most sales: submissions held past the
// time-outs, 5xx with and without the fiscal answer, unreadable answers, dropped and refused
// connections, a dropped status channel, a restart of the middleware with its database kept, the
// PIN wanted, the printer not ready. The cashier answers every alert and question with the
// keyboard or a click, presses again after an unknown outcome, and gives some refused sales up.
// In the end each sale the cashier was told succeeded or found has exactly one receipt, one told
// failed has none, the receipt is the bill the screen showed, and no sale has two.
//
// ESIR_SOAK_SEED sets the seed (printed; "random" takes one from the clock), ESIR_SOAK_SALES the
// number of sales (default 40, about a minute). A long schedule of some hundred sales lasts longer
// than QtTest's five minutes per function: raise QTEST_FUNCTION_TIMEOUT (milliseconds) with it.
#include "soak_cashier.h"
#include "soak_faults.h"
#include "soak_middleware.h"
#include "soak_tally.h"

#include "layouts/print_key_watcher.h"
#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "models/auth/cashier.h"
#include "screens/invoice/current_invoice.h"
#include "screens/invoice/print_road_seams.h"
#include "services/data_service.h"
#include "services/print_invoice_flow.h"
#include "services/state_middleware.h"
#include "support/await_task.h"
#include "support/fake_translator.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/large_route.h"
#include "utils/lpfr_utils.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/route_registry.h"
#include "utils/scale.h"
#include "utils/window_notifier.h"
#include "utils/ws_utils.h"
#include "widgets/placeholder_page.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcSoak, "esir.soak")

constexpr quint32 kDefaultSeed = 20261214;
constexpr int kDefaultSales = 40;
constexpr int kMaxPresses = 30;
// A refused sale is given up this often (percent); the others are pressed again once mended.
constexpr int kGiveUpPercent = 25;

quint32 seedFromEnvironment()
{
    const QByteArray text = qgetenv("ESIR_SOAK_SEED");
    if (text == "random")
        return quint32(QDateTime::currentMSecsSinceEpoch());
    bool ok = false;
    const quint32 seed = text.toUInt(&ok);
    return ok ? seed : kDefaultSeed;
}

int salesFromEnvironment()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("ESIR_SOAK_SALES", &ok);
    return ok && count > 0 ? count : kDefaultSales;
}

bool sameLines(const QList<Item>& a, const QList<Item>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).name != b.at(i).name || a.at(i).quantity != b.at(i).quantity
            || a.at(i).totalAmount != b.at(i).totalAmount)
            return false;
    }
    return true;
}

// The state service against the soak's middleware, the cashier logged in, the window with the
// current invoice panel embedded in its top page, and the application's own notifier, so that
// every alert and question is a dialog on screen.
class SoakScreen {
public:
    explicit SoakScreen(SoakMiddleware& middleware)
    {
        Env::loadText("SN=SIM-0001\n");
        Scale::setFactor(1.0);
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        RouteRegistry::instance().restoreDefaults();
        PrintRoadSeams::restoreDefaults();
        AdaptiveLayoutRoute::instance().reset();

        DataService& data = DataService::instance();
        data.reset();
        data.setMiddleware(StateMiddleware::fromMiddleware());
        data.ensureInitialized(m_dir.filePath(QStringLiteral("preferences.json")));
        data.mwApiUrl = middleware.baseUrl();
        PosMwUtils::setApiUrlSource([&middleware] { return middleware.apiUrl(); });
        PosMwUtils::resetCachedStatus();
        LpfrUtils::resetApiUrl();
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(SoakMiddleware::kSecondMs));
        data.prefs->set(pref::prefPrintEnabled, true);
        data.cashier = Cashier::fromJson(Json { { "id", 1 }, { "pin", "1234" }, { "name", "Ana" },
                                                { "isAdmin", false }, { "accessRights", nullptr } });
        data.invoice.cashier = QStringLiteral("Ana");
        auto settings = awaitTask(PosMwUtils::getSettings());
        if (auto* map = std::get_if<Json>(&settings))
            data.deviceSettings = *map;

        Notifier::install(std::make_shared<WindowNotifier>());
        WsUtils::resetForTests(WsUtils::Timing { 30ms, 60000ms });
        WsUtils::instance().connect();

        m_window = std::make_unique<MainWindow>();
        m_window->resize(1100, 760);
        m_window->show();
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qWarning("the soak's window did not become active");
        m_window->navigator()->push(new PlaceholderPage(QStringLiteral("Home"), QStringLiteral("home")));
        m_panel = new CurrentInvoice(true);
        new PrintKeyWatcher(m_panel);
        m_window->navigator()->push(m_panel);
        QTest::qWait(20);
    }

    ~SoakScreen()
    {
        m_window.reset();
        // Requests still under way land here, not in the next suite.
        QTest::qWait(100);
        WsUtils::resetForTests();
        Notifier::install(nullptr);
        DataService::instance().reset();
        RouteRegistry::instance().restoreDefaults();
        PrintRoadSeams::restoreDefaults();
        AdaptiveLayoutRoute::instance().reset();
        HttpUtils::setTimeoutSecond(1000ms);
        Env::clear();
    }

    SoakScreen(const SoakScreen&) = delete;
    SoakScreen& operator=(const SoakScreen&) = delete;

    CurrentInvoice* panel() const { return m_panel; }
    Navigator* navigator() const { return m_window->navigator(); }

    // The page on top: a placeholder's route name, else its object name.
    QString topRoute() const
    {
        QWidget* page = navigator()->currentPage();
        if (auto* placeholder = qobject_cast<PlaceholderPage*>(page))
            return placeholder->routeName();
        return page ? page->objectName() : QString();
    }

private:
    QTemporaryDir m_dir;
    FakeTranslator::Scope m_translator;
    std::unique_ptr<MainWindow> m_window;
    QPointer<CurrentInvoice> m_panel;
};

// The receipt number an alert names ("printOutcomeConfirmed(number=...)"), if any.
std::optional<QString> numberIn(const QStringList& alerts)
{
    const QString key = QStringLiteral("printOutcomeConfirmed(number=");
    for (const QString& text : alerts) {
        if (text.startsWith(key))
            return text.mid(key.size()).chopped(1);
    }
    return std::nullopt;
}

} // namespace

class TestSoakSales : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void faultedSalesThroughTheScreensEndExactlyOnce();
};

void TestSoakSales::faultedSalesThroughTheScreensEndExactlyOnce()
{
    const quint32 seed = seedFromEnvironment();
    const int sales = salesFromEnvironment();
    qInfo("soak screens: seed %u, %d sales (ESIR_SOAK_SEED, ESIR_SOAK_SALES)", seed, sales);
    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();

    SoakMiddleware middleware(random);
    QVERIFY2(middleware.isRunning(), qPrintable(middleware.error()));
    SoakScreen screen(middleware);
    SoakCashier cashier(screen.panel(), screen.navigator(), random);
    soak::FaultPlan plan(random);
    SoakTally tally;
    const QStringList before = middleware.receipts();
    DataService& ds = DataService::instance();

    int presses = 0;
    int questions = 0;
    int sentAnyway = 0;
    int unknown = 0;
    for (int index = 0; index < sales; ++index) {
        QTRY_VERIFY_WITH_TIMEOUT(middleware.isRunning(), 15000);
        SoakTally::Sale sale;
        sale.tag = QStringLiteral("S%1").arg(index, 4, 10, QLatin1Char('0'));
        cashier.buildBill(sale.tag);
        cashier.pay();
        QVERIFY2(cashier.lastPayment() != QLatin1String("no payment dialog")
                     && cashier.lastPayment() != QLatin1String("payment dialog stayed open"),
                 qPrintable(sale.tag + QLatin1Char(' ') + cashier.lastPayment() + QStringLiteral("; ") + cashier.screenState()));
        sale.shown = cashier.shown();
        QVERIFY2(!sale.shown.lines.isEmpty(), qPrintable(sale.tag));
        sale.fault = plan.next();
        tally.countFault(sale.fault);
        middleware.apply(sale.fault);
        const QString what = QStringLiteral("sale %1 (%2)").arg(sale.tag, soak::faultName(sale.fault));

        for (int attempt = 0; attempt < kMaxPresses && sale.told == SoakTally::Told::unresolved; ++attempt) {
            QTRY_VERIFY_WITH_TIMEOUT(middleware.isRunning(), 15000);
            ++presses;
            const SoakFault fault = sale.fault;
            const SoakCashier::PressReport report
                = cashier.press([&middleware, attempt, fault] { if (attempt == 0) middleware.duringPress(fault); });
            qCDebug(lcSoak).noquote() << what << "press" << attempt << report.how << "result"
                                      << (report.result ? QString::number(*report.result) : QStringLiteral("none"))
                                      << report.alerts.join(QStringLiteral(" | "));
            questions += report.questions;
            sentAnyway += report.sentAnyway;
            const QString alerts = report.alerts.join(QStringLiteral(" | "));
            QVERIFY2(report.finished, qPrintable(what + QStringLiteral(": the press did not end; ") + alerts));
            if (report.alerts.contains(QStringLiteral("<a dialog did not close>")))
                tally.finding(what + QStringLiteral(": a dialog did not close: ") + alerts);

            if (report.result == print_result::needsPin) {
                // The PIN page opened: the cashier enters the PIN as that page sends it (again
                // when a time-out under load lost the answer), and comes back to the bill.
                QTRY_COMPARE(screen.topRoute(), QStringLiteral("cardPin"));
                QString code;
                for (int tries = 0; tries < 5 && code != QLatin1String("0100"); ++tries)
                    code = awaitTask(LpfrUtils::verifyPin(QStringLiteral("1234"))).statusCode.value_or(QString());
                QCOMPARE(code, QStringLiteral("0100"));
                screen.navigator()->pop();
            }
            if (report.result == print_result::done) {
                sale.told = SoakTally::Told::succeeded;
                sale.number = ds.lastInvoiceNumber;
                // The question before a repeat is no alert; nothing else is shown for a receipt.
                QStringList shownAlerts = report.alerts;
                shownAlerts.removeAll(QStringLiteral("printOutcomePending"));
                if (!shownAlerts.isEmpty())
                    tally.finding(what + QStringLiteral(": a receipt with alerts: ") + alerts);
            } else if (report.result == print_result::failedAfterFiscal) {
                sale.number = numberIn(report.alerts);
                sale.told = sale.number ? SoakTally::Told::found : SoakTally::Told::succeeded;
            } else if (ds.unconfirmedSale) {
                // Unknown: the bill stays as it was, to be pressed again once the way is clear.
                ++unknown;
                // A refused repeat ("send anyway") tells its refusal and keeps the sale unknown.
                if (!report.alerts.contains(QStringLiteral("printOutcomeUnknown")) && report.sentAnyway == 0)
                    tally.finding(what + QStringLiteral(": unknown outcome told as: ") + alerts);
                if (!sameLines(cashier.shown().lines, sale.shown.lines))
                    tally.finding(what + QStringLiteral(": the bill changed after an unknown outcome"));
                middleware.mend();
                if (random.bounded(100) < 50)
                    QTest::qWait(int(random.bounded(400)));
            } else {
                // Told it failed: nothing may have been fiscalised.
                QTest::qWait(20);
                const QStringList signedNumbers = SoakTally::receiptsOf(middleware, before, sale.tag);
                if (!signedNumbers.isEmpty())
                    tally.finding(what + QStringLiteral(": told failed (") + alerts + QStringLiteral(") but signed as ")
                                  + signedNumbers.join(QStringLiteral(", ")));
                if (report.alerts.isEmpty())
                    tally.finding(what + QStringLiteral(": refused without a word"));
                if (!sameLines(cashier.shown().lines, sale.shown.lines))
                    tally.finding(what + QStringLiteral(": the bill changed after a refusal"));
                middleware.mend();
                if (int(random.bounded(100)) < kGiveUpPercent) {
                    cashier.dropBill();
                    QVERIFY2(ds.invoice.items.isEmpty(), qPrintable(what + QStringLiteral(": the bill was not cleared")));
                    sale.told = SoakTally::Told::failed;
                }
            }
        }
        middleware.mend();
        if (sale.fault == SoakFault::webSocketDropped)
            QTRY_VERIFY_WITH_TIMEOUT(WsUtils::instance().isConnected(), 15000);
        if (sale.told == SoakTally::Told::succeeded || sale.told == SoakTally::Told::found) {
            // A fresh bill on the same panel.
            QTRY_VERIFY2(cashier.shown().lines.isEmpty(), qPrintable(what + QStringLiteral(": the bill stayed")));
            QCOMPARE(screen.navigator()->currentPage(), static_cast<QWidget*>(screen.panel()));
        } else if (sale.told == SoakTally::Told::unresolved) {
            cashier.dropBill();
        }
        tally.add(sale);
    }

    // Submissions the middleware still holds end before the receipts are counted.
    QTest::qWait(SoakMiddleware::kLateMinMs + SoakMiddleware::kLateSpreadMs + 300);
    QTRY_VERIFY_WITH_TIMEOUT(middleware.isRunning(), 15000);
    const SoakTally::Figures figures = tally.count(middleware, before);
    for (const QString& finding : figures.findings)
        qWarning("soak screens: %s", qPrintable(finding));
    qInfo("soak screens: seed %u: %d sales in %lld s, %d presses, %d unknown outcomes, %d questions (%d sent anyway), "
          "%d restarts; receipts expected %d, found %d; lost %d, doubled %d, told wrong %d, bill mismatches %d, "
          "unresolved %d, stray %d, screen faults %d",
          seed, figures.sales, clock.elapsed() / 1000, presses, unknown, questions, sentAnyway, middleware.restarts(),
          figures.expected, figures.found, figures.lost, figures.doubled, figures.toldWrong, figures.billMismatches,
          figures.unresolved, figures.stray, figures.screenFaults);
    qInfo("soak screens: faults: %s", qPrintable(tally.faultsLine()));
    QCOMPARE(figures.lost, 0);
    QCOMPARE(figures.doubled, 0);
    QCOMPARE(figures.toldWrong, 0);
    QCOMPARE(figures.billMismatches, 0);
    QCOMPARE(figures.unresolved, 0);
    QCOMPARE(figures.stray, 0);
    QCOMPARE(figures.screenFaults, 0);
}

QTEST_MAIN(TestSoakSales)
#include "test_soak_sales.moc"
