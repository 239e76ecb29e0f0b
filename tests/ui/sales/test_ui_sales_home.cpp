#include "localization/app_theme.h"
#include "localization/json_translator.h"
#include "localization/theme_applier.h"
#include "screens/login/login.h"
#include "screens/sales/input_bill.h"
#include "screens/sales/legacy_input_bill.h"
#include "screens/sales/main_button.h"
#include "screens/screen_routes.h"
#include "services/data_service.h"
#include "services/state_middleware.h"
#include "support/fake_translator.h"
#include "support/sim_harness.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/large_route.h"
#include "utils/lpfr_utils.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "utils/route_registry.h"
#include "utils/scale.h"
#include "widgets/home/main_input.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

namespace {

// The application's window on the start-up road, the built screens in the route registry and the
// state service against the simulator's demo shop.
class HomeRoad {
public:
    HomeRoad(SimHarness& sim, int width, int height)
    {
        QStandardPaths::setTestModeEnabled(true);
        sim.reset();
        Env::loadText("SN=SIM-0001\n");
        Scale::setFactor(1.0);
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        RouteRegistry::instance().restoreDefaults();
        AdaptiveLayoutRoute::instance().reset();
        registerScreenRoutes();
        DataService& data = DataService::instance();
        data.reset();
        data.setRetryDelays(std::chrono::milliseconds(5), std::chrono::milliseconds(5));
        data.ensureInitialized(m_dir.filePath(QStringLiteral("preferences.json")));
        data.setMiddleware(StateMiddleware::fromMiddleware());
        data.mwApiUrl = sim.baseUrl();
        const QString base = sim.baseUrl();
        PosMwUtils::setApiUrlSource([base] { return base; });
        PosMwUtils::resetCachedStatus();
        LpfrUtils::resetApiUrl();
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(2000));
        data.prefs->set(pref::pinOnlyLogin, true);

        window = std::make_unique<MainWindow>();
        window->resize(width, height);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the test window was not exposed");
        QApplication::setActiveWindow(window.get());
    }
    ~HomeRoad()
    {
        window.reset();
        QTest::qWait(200); // requests of closed screens land here, not in the next test
        DataService::instance().reset();
        RouteRegistry::instance().restoreDefaults();
        AdaptiveLayoutRoute::instance().reset();
        Env::clear();
    }

    // Logs in with the PIN typed on the keyboard and waits for the home screen's bill entry.
    InputBill* loginByKeyboard(const QString& pin)
    {
        window->navigator()->pushNamed(QStringLiteral("login"));
        auto* login = qobject_cast<Login*>(window->navigator()->currentPage());
        if (!login || !QTest::qWaitFor([login] { return login->cashiersLoaded(); }, 5000))
            return nullptr;
        QTest::keyClicks(QApplication::focusWidget(), pin);
        InputBill* bill = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                bill = window->findChild<InputBill*>();
                return bill && bill->isVisible();
            },
            10000);
        return shown ? bill : nullptr;
    }

    std::unique_ptr<MainWindow> window;

private:
    QTemporaryDir m_dir;
};

} // namespace

// A sale typed at home after login, through the real home layout and without a mouse.
class TestUiSalesHome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void typedNumberAndEnterAddTheArticle_data();
    void typedNumberAndEnterAddTheArticle();
    void cyrillicScreens_data();
    void cyrillicScreens();
    void typedNumberEnterAndF10Fiscalise();

private:
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiSalesHome::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
}

void TestUiSalesHome::typedNumberAndEnterAddTheArticle_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("numberPadEnter");
    QTest::newRow("phone layout, Enter through the fields") << 450 << false;
    QTest::newRow("desktop layout, number pad Enter") << 1200 << true;
}

void TestUiSalesHome::typedNumberAndEnterAddTheArticle()
{
    QFETCH(int, width);
    QFETCH(bool, numberPadEnter);
    FakeTranslator::Scope translator;
    HomeRoad road(*m_sim, width, 800);
    InputBill* bill = road.loginByKeyboard(QStringLiteral("1111"));
    QVERIFY(bill);
    QCOMPARE(DataService::instance().cashier->name, QStringLiteral("Марко Петровић"));
    QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    if (numberPadEnter) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    } else {
        // The number finds the article and fills the form; Enter moves on, and adds from the quantity.
        for (int i = 0; i < 3; ++i) {
            QWidget* before = QApplication::focusWidget();
            QTest::keyClick(before, Qt::Key_Return);
            QTRY_VERIFY(
                QApplication::focusWidget() != before || !DataService::instance().invoice.items.isEmpty());
        }
    }
    QTRY_COMPARE(DataService::instance().invoice.items.size(), 1);
    const Item& line = DataService::instance().invoice.items.constFirst();
    QCOMPARE(line.plu, QStringLiteral("12"));
    QCOMPARE(line.quantity, 1.0);
    QCOMPARE(line.unitPrice, 1490.0);
    QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());
    // The small layout's foot shows the total.
    if (auto* total = road.window->findChild<MainButton*>())
        QCOMPARE(total->amountText(), QStringLiteral(" (1.490,00 RSD)"));
    else
        QVERIFY(width >= 1020);
}

void TestUiSalesHome::cyrillicScreens_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("inputType");
    for (const int width : { 450, 900, 1400 }) {
        for (const char* type : { "standard", "legacy" })
            QTest::addRow("%d %s", width, type) << width << QString::fromLatin1(type);
    }
}

// The home screen in Serbian Cyrillic, the longest texts, at three widths: the pictures go to the
// build folder, and no key or button cuts its caption.
void TestUiSalesHome::cyrillicScreens()
{
    QFETCH(int, width);
    QFETCH(QString, inputType);
    HomeRoad road(*m_sim, width, 800);
    DataService::instance().prefs->setString(QStringLiteral("billInputType"), inputType);
    Translator::install(JsonTranslator::load(
        QStringLiteral(":/translations"), { QStringLiteral("sr"), {}, QStringLiteral("RS") }));
    InputBill* bill = road.loginByKeyboard(QStringLiteral("1111"));
    QVERIFY(bill);
    if (inputType == QLatin1String("standard")) {
        QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(bill->entry()->article());
        QPushButton* confirm = bill->confirmButton();
        QVERIFY(confirm->fontMetrics().horizontalAdvance(confirm->text()) + confirm->iconSize().width()
            < confirm->width());
    } else {
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bill->legacyInput()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2x12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(DataService::instance().legacyInputData.showOld);
    }
    QTest::qWait(50);
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/sales");
    QDir().mkpath(dir);
    road.window->grab().save(dir + QStringLiteral("/home_sr_") + inputType + QLatin1Char('_')
        + QString::number(width) + QStringLiteral(".png"));
    Translator::install(nullptr);
}

// The whole sale from the keyboard: PIN, article number, Enter, F10; the middleware signs one receipt.
void TestUiSalesHome::typedNumberEnterAndF10Fiscalise()
{
    FakeTranslator::Scope translator;
    HomeRoad road(*m_sim, 1200, 800);
    DataService& data = DataService::instance();
    data.prefs->set(pref::prefPrintEnabled, true);
    InputBill* bill = road.loginByKeyboard(QStringLiteral("1111"));
    QVERIFY(bill);
    QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(data.invoice.items.size(), 1);
    m_sim->clearJournal();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY_WITH_TIMEOUT(data.invoice.items.isEmpty(), 10000);
    QList<mwsim::JournalEntry> posts;
    for (const auto& entry : m_sim->journal(QStringLiteral("invoices"))) {
        if (entry.method == QLatin1String("POST"))
            posts.append(entry);
    }
    QCOMPARE(posts.size(), qsizetype(1));
    QVERIFY(!data.lastInvoiceNumber.isEmpty());
    // The bill entry has the keyboard again for the next sale.
    QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());
}

QTEST_MAIN(TestUiSalesHome)
#include "test_ui_sales_home.moc"
