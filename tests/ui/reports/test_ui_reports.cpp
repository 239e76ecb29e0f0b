// The reports menu against the simulator: which reports a cashier sees, the bodies they send, the
// preview with its print and reset, and the cash register's summary, deposits, withdrawals and
// resets.
#include "keyboard/escape_route.h"
#include "localization/app_theme.h"
#include "localization/localization.h"
#include "localization/theme_applier.h"
#include "models/auth/cashier.h"
#include "screens/reports/cash_data.h"
#include "screens/reports/financial_params.h"
#include "screens/reports/print_params.h"
#include "screens/reports/report_preview.h"
#include "screens/reports/report_requests.h"
#include "screens/reports/report_utils.h"
#include "screens/reports/reports_screen.h"
#include "screens/reports/total_details_model.h"
#include "services/data_service.h"
#include "simulator/sim_documents.h"
#include "simulator/sim_test_data.h"
#include "support/await_task.h"
#include "support/fake_translator.h"
#include "support/held_key.h"
#include "support/layout_checks.h"
#include "support/recording_notifier.h"
#include "support/sim_harness.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/env.h"
#include "utils/formats.h"
#include "utils/http_utils.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/route_registry.h"
#include "utils/scale.h"
#include "utils/toast_presenter.h"
#include "widgets/alert_dialog.h"
#include "widgets/email_dialog.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/modal_sheet.h"
#include "widgets/placeholder_page.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/loading_widget.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/settings_tap_row.h"
#include "widgets/toast_bar.h"
#include "widgets/viewers/pdf_view_page.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <memory>

namespace {

// The rights go in as text, not as a nested object: the table {"reports":{}} becomes a string
// holding that JSON. A null table stays null.
Json cashierJson(const Json& accessRights, bool isAdmin = false)
{
    return Json { { "id", 1 }, { "pin", "1234" }, { "name", "Ana" }, { "isAdmin", isAdmin },
        { "accessRights", accessRights.is_null() ? Json(nullptr) : Json(accessRights.dump()) } };
}

// Sets up the process-wide services, a main window and a recorder of toasts for a single test, and
// puts the services back at the end. The simulator is only borrowed and must outlive the fixture.
// Since the services are singletons, two fixtures must not live at the same time. Left to its
// defaults it logs in an admin without a rights table in a narrow window.
class ReportsFixture {
public:
    explicit ReportsFixture(SimHarness& sim, const Json& rights = nullptr, bool isAdmin = true, int width = 450)
        : m_sim(sim)
    {
        QStandardPaths::setTestModeEnabled(true);
        // The harness belongs to the test class and serves one test function after another, so it
        // is started over before a test counts requests in its journal.
        m_sim.reset();
        Env::loadText("SN=SIM-0001\n");
        Scale::setFactor(1.0);
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        RouteRegistry::instance().restoreDefaults();
        AdaptiveLayoutRoute::instance().reset();
        DataService& data = ds();
        data.reset();
        data.setMiddleware(StateMiddleware::fromMiddleware());
        // The preferences file lies in the fixture's temporary directory, which is removed with
        // it, so a remembered address or login setting does not reach the next test.
        data.ensureInitialized(m_dir.filePath(QStringLiteral("preferences.json")));
        data.mwApiUrl = m_sim.baseUrl();
        const QString base = m_sim.baseUrl();
        // The address is captured by value because the source is called long after this
        // constructor and its local variable are gone.
        PosMwUtils::setApiUrlSource([base] { return base; });
        PosMwUtils::resetCachedStatus();
        // Two seconds leave room for the answers that some tests delay on purpose; the destructor
        // sets one second again.
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(2000));
        data.cashier = Cashier::fromJson(cashierJson(rights, isAdmin));
        data.deviceSettings = Json { { "posName", "Kasa 1" } };

        m_window = std::make_unique<MainWindow>();
        m_window->resize(width, 800);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("the test window was not exposed");
        // A page lies below the screen under test, so removing that screen still leaves the
        // navigator with something to show.
        navigator()->push(new PlaceholderPage(QStringLiteral("Home"), QStringLiteral("home")));
        ToastPresenter* presenter = ToastPresenter::find(navigator());
        // Each toast is noted by its message and then closed in the next turn of the event loop,
        // after the handlers of this signal have returned. Closing it at once would pull the bar
        // away while the signal is still being delivered.
        QObject::connect(presenter, &ToastPresenter::toastShown, presenter, [this, presenter](ToastBar* bar) {
            m_toasts.append(bar->message());
            QTimer::singleShot(0, presenter, &ToastPresenter::closeCurrent);
        });
    }
    ~ReportsFixture()
    {
        // The window goes first, so that its widgets are gone before the services they use are
        // reset. The wait lets the event loop finish what was still pending, such as deferred
        // deletions.
        m_window.reset();
        QTest::qWait(100);
        ds().reset();
        RouteRegistry::instance().restoreDefaults();
        AdaptiveLayoutRoute::instance().reset();
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(1000));
        Env::clear();
    }

    static DataService& ds() { return DataService::instance(); }
    Navigator* navigator() { return m_window->navigator(); }
    // Runs the event loop for a moment before reading the list, so that a toast already on its way
    // is included. This is why the method is not const.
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
    // Only the topmost overlay counts: the answer is null when there is none or when it is of
    // another type. Tests poll this to wait for a dialog.
    template <class T> T* topOverlay() const
    {
        const QList<QWidget*> overlays = m_window->navigator()->overlays();
        return overlays.isEmpty() ? nullptr : qobject_cast<T*>(overlays.last());
    }
    // Finds the content only while its sheet is on top. With a question or an alert above it, a
    // preview that is still open gives null here, so remove the upper overlay before looking for
    // the sheet again.
    template <class T> T* sheetContent() const
    {
        auto* sheet = topOverlay<ModalSheet>();
        return sheet ? qobject_cast<T*>(sheet->content()) : nullptr;
    }
    // Gives the bodies in journal order, for one HTTP method at a time. A request without a body
    // is kept as JSON null, so the size of the list is still the number of requests; the checks on
    // DELETE count on that.
    QList<Json> bodies(const QString& path, const QString& method = QStringLiteral("POST")) const
    {
        QList<Json> out;
        for (const auto& entry : m_sim.journal(path)) {
            if (entry.method == method)
                out.append(entry.body.isEmpty() ? Json(nullptr) : Json::parse(entry.body.toStdString()));
        }
        return out;
    }
    // Writes into screenshots/reports next to the test program and creates the folder if needed.
    void screenshot(const QString& name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/reports");
        QDir().mkpath(dir);
        m_window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    Reports* openReports(bool asRoute = false)
    {
        auto* screen = new Reports(asRoute);
        navigator()->push(screen);
        return screen;
    }
    void resize(int width) { m_window->resize(width, 800); }
    // Searches every overlay, because a sheet or alert may already lie above the loader.
    bool spinnerShows() const
    {
        for (QWidget* overlay : m_window->navigator()->overlays()) {
            if (qobject_cast<FullScreenLoader*>(overlay))
                return true;
        }
        return false;
    }
    // Fiscalises `invoice` on the simulator and answers the signed result.
    Json sell(const Json& invoice)
    {
        // The sale goes straight to the middleware over HTTP, past the data service and the bill
        // on screen.
        const HttpResponse response = awaitTask(
            HttpUtils::postFromApi(PosMwUtils::address(QStringLiteral("invoices")), sim_test_data::submission(invoice)));
        // A refusal is only logged here and its body is returned like any other, so a caller has
        // to look for the invoiceNumber before using the result.
        if (!response.isSuccess())
            qWarning() << "sale refused" << response.text();
        return Json::parse(response.text().toStdString());
    }

private:
    SimHarness& m_sim;
    QTemporaryDir m_dir;
    FakeTranslator::Scope m_translator;
    RecordingNotifier::Scope m_notifier;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_toasts;
};

// The window widths a screen is looked at in: narrow, medium and wide.
void addThreeWidths()
{
    QTest::addColumn<int>("width");
    QTest::newRow("450") << 450;
    QTest::newRow("900") << 900;
    QTest::newRow("1400") << 1400;
}

// Keeps the order of the entries, so a comparison with the expected ids checks the order on the
// menu as well.
QList<int> idsOf(const QList<report_requests::Entry>& entries)
{
    QList<int> out;
    for (const auto& entry : entries)
        out.append(entry.id);
    return out;
}

} // namespace

// Each test that needs a window builds its own ReportsFixture around the one simulator, so the
// tests do not depend on the order in which they run.
class TestUiReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listFollowsTheRights_data();
    void listFollowsTheRights();
    void groupsOpenAndCloseFromTheKeyboard();
    void backActionLeadsHome();
    void spinnerGoesOnEveryPath();
    void bodiesOfTheReportTable();
    void overviewOpensThePreviewAndPrintAsksTheReset();
    void refusedResetAfterPrintSaysSo();
    void dailyReportAsksItsDates();
    void failedReportShowsTheError();
    void wideLayoutShowsThePdfAndItsOptions();
    void transactionsSaveAndSend();
    void returnInTheAddressSendsOnce_data();
    void returnInTheAddressSendsOnce();
    void shownReportIsMailed();
    void cashSummaryRowsAndDepositPostsOnce();
    void detailsBreakDownTheSummary();
    void overviewTotalsEqualTheSignedReceipts();
    void refusedWithdrawalSaysSo();
    void cashResetShowsFreshValues();
    void looksInSerbianAtThreeWidths_data();
    void looksInSerbianAtThreeWidths();
    void previewButtonsAndImageFitTheSheet_data();
    void previewButtonsAndImageFitTheSheet();

private:
    SimHarness m_sim;
};

void TestUiReports::listFollowsTheRights_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QList<int>>("ids");
    // The ids are listed in menu order, not by number: 11 stands between 3 and 4.
    QTest::newRow("admin") << QString() << true << QList<int> { 0, 1, 2, 3, 11, 4, 5, 6, 7, 8, 9, 10 };
    // This row and the next show that entry 6 needs two rights together. With transactions but no
    // invoiceToEmail only 0 is left, which the overview right brings; with both of them 6 appears.
    QTest::newRow("transactions without e-mail")
        << QStringLiteral(R"({"reports":{"transactions":true,"overview":true}})") << false << QList<int> { 0 };
    QTest::newRow("transactions with e-mail")
        << QStringLiteral(R"({"reports":{"transactions":true,"invoiceToEmail":true}})") << false << QList<int> { 6 };
    QTest::newRow("groups") << QStringLiteral(R"({"reports":{"advanceReceiptsReport":true,"inventoryReport":true}})")
                            << false << QList<int> { 7, 8, 9, 10 };
    QTest::newRow("none") << QStringLiteral(R"({"reports":{}})") << false << QList<int> {};
}

void TestUiReports::listFollowsTheRights()
{
    QFETCH(QString, rights);
    QFETCH(bool, admin);
    QFETCH(QList<int>, ids);
    // The admin row has no rights text and hands on a null table, so its full list comes from the
    // admin flag alone.
    const Json table = rights.isEmpty() ? Json(nullptr) : Json::parse(rights.toStdString());
    ReportsFixture f(m_sim, table, admin);
    QCOMPARE(idsOf(report_requests::visibleEntries(f.ds().cashier)), ids);
    Reports* screen = f.openReports();
    // The list is checked twice, once as computed from the cashier and once as built by the
    // screen, so the two cannot drift apart.
    QCOMPARE(screen->entries().size(), ids.size());
    // In the narrow layout the cash register is a panel on the screen itself and its menu entry
    // stays hidden. This holds for every row, even the one without any report.
    QVERIFY(screen->cashData() && screen->cashData()->isVisibleTo(screen));
    QVERIFY(!screen->cashRegisterEntry()->isVisibleTo(screen));
    // No cashier, no reports.
    QVERIFY(report_requests::visibleEntries(std::nullopt).isEmpty());
}

void TestUiReports::groupsOpenAndCloseFromTheKeyboard()
{
    ReportsFixture f(m_sim);
    Reports* screen = f.openReports();
    // Closed at first: their entries are not shown, and the keyboard passes them by.
    for (const int id : { 7, 8, 9, 10 })
        QVERIFY(!screen->entry(id)->isVisibleTo(screen));
    QVERIFY(screen->entry(report_requests::transactions)->isVisibleTo(screen));
    SettingsTapRow* advance = screen->groupHeader(QStringLiteral("advanceReceiptsReport"));
    QCOMPARE(advance->mark(), SettingsTapRow::Mark::expand);
    // Focus starts on the entry just before the group header, so a single Tab must land on the
    // header.
    screen->entry(report_requests::transactions)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), advance);
    QTest::keyClick(advance, Qt::Key_Return);
    QVERIFY(screen->isGroupOpen(QStringLiteral("advanceReceiptsReport")));
    QCOMPARE(advance->mark(), SettingsTapRow::Mark::collapse);
    QVERIFY(screen->entry(report_requests::advanceOpen)->isVisibleTo(screen));
    QVERIFY(!screen->isGroupOpen(QStringLiteral("inventoryReport")));
    // The first entry of the open group is next, and Enter runs it: its date form opens.
    QTest::keyClick(advance, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), screen->entry(report_requests::advanceOpen));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(f.sheetContent<PrintParams>());
    // The form is taken away without an answer. While it is open it covers the menu, and the rest
    // of the test works on the header again.
    f.navigator()->removeOverlay(f.topOverlay<ModalSheet>());
    // Space must toggle the header just as Return did above, this time from open to closed.
    QTest::keyClick(advance, Qt::Key_Space);
    QVERIFY(!screen->isGroupOpen(QStringLiteral("advanceReceiptsReport")));
    QVERIFY(!screen->entry(report_requests::advanceClosed)->isVisibleTo(screen));
}

void TestUiReports::backActionLeadsHome()
{
    ReportsFixture f(m_sim);
    // The test registers a main route of its own with a name it can recognise; the fixture
    // restores the default routes at the end.
    RouteRegistry::instance().registerRoute(
        QString(), [](const RouteArguments&) -> QWidget* { return new PlaceholderPage(QStringLiteral("Main"), QString()); });
    // In the shell's body the key is not the screen's to take, and the shell keeps it.
    auto* shell = new QWidget;
    escape_route::refuse(shell);
    auto* body = new Reports(false);
    (new QVBoxLayout(shell))->addWidget(body);
    f.navigator()->push(shell);
    QTest::keyClick(body, Qt::Key_Escape);
    QCOMPARE(f.navigator()->currentPage(), shell);
    Reports* route = f.openReports(true);
    // Counted with Home, the shell and the screen on the stack. Replacing the screen leaves the
    // number as it is, while closing it would take one off.
    const int pages = f.navigator()->pageCount();
    QTest::keyClick(route, Qt::Key_Back);
    // The screen is replaced by the main route, not closed back to what lay below it.
    QTRY_VERIFY(qobject_cast<PlaceholderPage*>(f.navigator()->currentPage()));
    // Home is a PlaceholderPage too, so the type alone does not tell where the key led; the name
    // does.
    QCOMPARE(qobject_cast<PlaceholderPage*>(f.navigator()->currentPage())->screenName(), QStringLiteral("Main"));
    QCOMPARE(f.navigator()->pageCount(), pages);
}

void TestUiReports::spinnerGoesOnEveryPath()
{
    ReportsFixture f(m_sim);
    Reports* screen = f.openReports();
    QVERIFY(screen->cashData()->isVisibleTo(screen));
    // The window grows across the breakpoint while the report is on its way.
    m_sim.delay(QStringLiteral("financial/report/summary"), 400, 1);
    QTest::mouseClick(screen->entry(report_requests::overview), Qt::LeftButton);
    QTRY_VERIFY(f.spinnerShows());
    // The width and the layout flag change while the loader is up and the answer is still out. The
    // report was asked for in the narrow layout, so it must still open as a sheet and the loader
    // must go.
    f.resize(1400);
    AdaptiveLayoutRoute::instance().setIsLarge(true);
    QTRY_VERIFY(f.sheetContent<ReportPreview>());
    QVERIFY(!f.spinnerShows());
    // The screen follows the layout: the cash register is an entry now.
    QTRY_VERIFY(screen->cashRegisterEntry()->isVisibleTo(screen));
    // The panel built for the narrow layout is kept and hidden here. On a screen opened in the
    // wide layout there is no panel at all and cashData() is null.
    QVERIFY(!screen->cashData()->isVisibleTo(screen));
    f.navigator()->removeOverlay(f.topOverlay<ModalSheet>());

    // The screen is gone when the answer comes: nothing opens, and the window is free again.
    m_sim.delay(QStringLiteral("financial/report/inventory"), 400, 1);
    screen->setGroupOpen(QStringLiteral("inventoryReport"), true);
    QTest::mouseClick(screen->entry(report_requests::inventoryAll), Qt::LeftButton);
    QTRY_VERIFY(f.spinnerShows());
    // Takes the screen away with its request still running. The pointer is not used after this
    // line.
    QVERIFY(f.navigator()->removePage(screen));
    // Shows that the request did reach the simulator, so the checks below look at an answer that
    // had nowhere to go and not at a report that was never asked for.
    QTRY_COMPARE(f.bodies(QStringLiteral("financial/report/inventory")).size(), 1);
    // The loader may stay until the delayed answer is in, so this wait is much longer than the
    // five seconds that QTRY_VERIFY allows by default.
    QTRY_VERIFY_WITH_TIMEOUT(!f.spinnerShows(), 20000);
    // Nothing follows the answer a moment later either.
    QTest::qWait(50);
    // The layout is wide by now, where a report opens as a page in this history; the overlay count
    // below covers the sheets and the loader. Together they rule out both ways a late report could
    // show up.
    QVERIFY(AdaptiveLayoutRoute::instance().history().isEmpty());
    QCOMPARE(f.navigator()->overlayCount(), 0);
}

// Checks the request builder alone, without a window or the simulator. Where a whole body is
// compared, an additional field fails the test just as a missing one does.
void TestUiReports::bodiesOfTheReportTable()
{
    using namespace report_requests;
    const Parameters range { QStringLiteral("2026-12-01"), QStringLiteral("2026-12-14"), std::nullopt, {} };
    // The overview takes no dates: its body holds nothing but the cashier and the name of the
    // till.
    const auto overviewRequest = build(overview, {}, QStringLiteral("Ana"), QStringLiteral("Kasa 1"));
    QCOMPARE(overviewRequest.path, QStringLiteral("summary"));
    QCOMPARE(overviewRequest.body, (Json { { "cashier", "Ana" }, { "posName", "Kasa 1" } }));
    // Automatic login: the cashier is null.
    QVERIFY(build(taxReport, range, std::nullopt, QString()).body["cashier"].is_null());
    QCOMPARE(build(saleByArticles, range, QStringLiteral("Ana"), QString()).body["language"], Json("sr-Cyrl-RS"));
    QCOMPARE(build(advanceClosed, range, QStringLiteral("Ana"), QString()).body["status"], Json("Closed"));
    QCOMPARE(build(advanceOpen, range, QStringLiteral("Ana"), QString()).path, QStringLiteral("advance-receipts"));
    const auto inventory = build(inventoryWithQty, {}, QStringLiteral("Ana"), QStringLiteral("Kasa 1"));
    QCOMPARE(inventory.body, (Json { { "print", false }, { "format", "png" }, { "onlyWithQuantity", true } }));
    Parameters ticked = range;
    // With no type ticked the list is sent empty and not left out. The cashier's name is passed
    // in, yet this report does not carry it.
    auto none = build(transactions, ticked, QStringLiteral("Ana"), QString());
    QCOMPARE(none.body["invoiceTypes"], Json::array());
    QVERIFY(!none.body.contains("cashier"));
    // The types are given with Advance ahead of Normal, but the body must list Normal first: the
    // builder has an order of its own. Copy is present but unticked and is dropped.
    ticked.invoiceTypes = { { QStringLiteral("Advance"), true }, { QStringLiteral("Normal"), true },
        { QStringLiteral("Copy"), false } };
    QCOMPARE(build(transactions, ticked, QStringLiteral("Ana"), QString()).body["invoiceTypes"],
        (Json { "Normal", "Advance" }));
}

void TestUiReports::overviewOpensThePreviewAndPrintAsksTheReset()
{
    ReportsFixture f(m_sim);
    // Automatic login sends no cashier name.
    f.ds().prefs->set(pref::prefAutologinEnabled, true);
    Reports* screen = f.openReports();
    QTest::mouseClick(screen->entry(report_requests::overview), Qt::LeftButton);
    QTRY_VERIFY(f.sheetContent<ReportPreview>());
    QVERIFY(!f.spinnerShows());
    // Comparing the whole list also proves that the report was asked for once. The cashier is null
    // although Ana is logged in, because the automatic login preference is on.
    QCOMPARE(f.bodies(QStringLiteral("financial/report/summary")),
        (QList<Json> { Json { { "cashier", nullptr }, { "posName", "Kasa 1" } } }));
    ReportPreview* preview = f.sheetContent<ReportPreview>();
    QVERIFY(!preview->imageLabel()->pixmap().isNull());
    QVERIFY(preview->saveButton());

    QTest::mouseClick(preview->printButton(), Qt::LeftButton);
    QTRY_VERIFY(f.topOverlay<YesNoDialog>());
    // Counted as soon as the question is up, without further waiting: the print request has to go
    // out before the cashier is asked about the reset.
    QCOMPARE(f.bodies(QStringLiteral("device/print")).size(), 1);
    QCOMPARE(f.topOverlay<YesNoDialog>()->text(), QStringLiteral("confirmReset"));
    QTest::mouseClick(f.topOverlay<YesNoDialog>()->confirmButton(), Qt::LeftButton);
    // Confirming leads on in steps, each of them polled: the DELETE reaches the middleware, the
    // toast tells of it, and the preview closes.
    QTRY_COMPARE(f.bodies(QStringLiteral("financial/summary"), QStringLiteral("DELETE")).size(), 1);
    QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("overviewReset") });
    QTRY_VERIFY(!f.sheetContent<ReportPreview>());
}

void TestUiReports::refusedResetAfterPrintSaysSo()
{
    ReportsFixture f(m_sim);
    Reports* screen = f.openReports();
    QTest::mouseClick(screen->entry(report_requests::overview), Qt::LeftButton);
    QTRY_VERIFY(f.sheetContent<ReportPreview>());
    // Limited to DELETE because the cash register panel reads its summary from the same path with
    // GET. Without the limit that read could use up the one failure, and the reset would succeed.
    m_sim.failNext(QStringLiteral("financial/summary"), 500, Json { { "message", "no" } }, 1, QStringLiteral("DELETE"));
    QTest::mouseClick(f.sheetContent<ReportPreview>()->printButton(), Qt::LeftButton);
    QTRY_VERIFY(f.topOverlay<YesNoDialog>());
    QTest::mouseClick(f.topOverlay<YesNoDialog>()->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("genericError") });
    // The preview closes after a refused reset too; only the toast differs from the successful
    // run.
    QTRY_VERIFY(!f.sheetContent<ReportPreview>());
}

void TestUiReports::dailyReportAsksItsDates()
{
    ReportsFixture f(m_sim);
    Reports* screen = f.openReports();
    QTest::mouseClick(screen->entry(report_requests::dailyReport), Qt::LeftButton);
    QTRY_VERIFY(f.sheetContent<PrintParams>());
    PrintParams* form = f.sheetContent<PrintParams>();
    // A cleared range does nothing.
    form->rangeField()->clear();
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    // That nothing is sent cannot be polled for, so a wrong request is given time to arrive before
    // the journal is read.
    QTest::qWait(50);
    QVERIFY(f.bodies(QStringLiteral("financial/report/summary")).isEmpty());
    form->rangeField()->setText(QStringLiteral("01.12.2026-14.12.2026"));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(f.sheetContent<ReportPreview>());
    const Json body = f.bodies(QStringLiteral("financial/report/summary")).value(0);
    // The daily report uses the same path as the overview and adds the two dates. The field's
    // 01.12.2026-14.12.2026 goes out as 2026-12-01 and 2026-12-14.
    QCOMPARE(body, (Json { { "fromDate", "2026-12-01" }, { "toDate", "2026-12-14" }, { "cashier", "Ana" },
                       { "posName", "Kasa 1" } }));
}

void TestUiReports::failedReportShowsTheError()
{
    ReportsFixture f(m_sim);
    Reports* screen = f.openReports();
    // The middleware's own text must reach the cashier, so the test looks for it inside the
    // alert's message, whatever else the alert says.
    m_sim.failNext(QStringLiteral("financial/report/inventory"), 500, Json { { "message", "Printer busy" } });
    screen->setGroupOpen(QStringLiteral("inventoryReport"), true);
    QTest::mouseClick(screen->entry(report_requests::inventoryAll), Qt::LeftButton);
    QTRY_VERIFY(f.topOverlay<AlertDialog>());
    QVERIFY(f.topOverlay<AlertDialog>()->message().contains(QStringLiteral("Printer busy")));
    QVERIFY(!f.spinnerShows());
    QVERIFY(!f.sheetContent<ReportPreview>());
}

void TestUiReports::wideLayoutShowsThePdfAndItsOptions()
{
    ReportsFixture f(m_sim);
    // Set before the screen is opened, so the cash register panel is never built and cashData() is
    // null, not just hidden.
    AdaptiveLayoutRoute::instance().setIsLarge(true);
    Reports* screen = f.openReports();
    QVERIFY(screen->cashRegisterEntry()->isVisibleTo(screen));
    QVERIFY(!screen->cashData());
    screen->setGroupOpen(QStringLiteral("inventoryReport"), true);
    QTest::mouseClick(screen->entry(report_requests::inventoryAll), Qt::LeftButton);
    QTRY_COMPARE(AdaptiveLayoutRoute::instance().history().size(), 1);
    auto* page = qobject_cast<PdfViewPage*>(AdaptiveLayoutRoute::instance().history().first().page.data());
    QVERIFY(page);
    // The page holds the decoded document and not its base64 text: every PDF file starts with
    // these characters.
    QVERIFY(page->file().startsWith("%PDF"));
    // The wide layout asks for a PDF to show in the pane. The request builder's own default for
    // this report is png, with the same other fields.
    QCOMPARE(f.bodies(QStringLiteral("financial/report/inventory")).value(0),
        (Json { { "print", false }, { "format", "pdf" }, { "onlyWithQuantity", false } }));
    // Admin: print, system print, save and e-mail; print asks the middleware to print.
    const ViewerMenuItems options = report_utils::getPreviewOptions();
    QCOMPARE(options.size(), 4);
    awaitTask(report_utils::onMenuOptionSelected(page, QStringLiteral("print"),
        f.bodies(QStringLiteral("financial/report/inventory")).value(0), QStringLiteral("inventory")));
    // Printing from here sends the same report request a second time with print set to true and no
    // format. The middleware then prints by itself, so device/print, which the narrow preview
    // uses, must stay unused.
    const Json printed = f.bodies(QStringLiteral("financial/report/inventory")).value(1);
    QCOMPARE(printed["print"], Json(true));
    QVERIFY(printed["format"].is_null());
    QVERIFY(f.bodies(QStringLiteral("device/print")).isEmpty());
}

void TestUiReports::transactionsSaveAndSend()
{
    ReportsFixture f(m_sim);
    // Shared ownership keeps the list and the flag alive for as long as the saver holds them,
    // since the saver is static and not bound to this function.
    auto saved = std::make_shared<QList<QPair<QString, QByteArray>>>();
    auto written = std::make_shared<bool>(true);
    Reports::fileSaver() = [saved, written](QByteArray bytes, QString name) -> QCoro::Task<SaveOutcome> {
        saved->append({ name, bytes });
        co_return SaveOutcome { *written, std::nullopt };
    };
    Reports* screen = f.openReports();
    const auto openForm = [&] {
        QTest::mouseClick(screen->entry(report_requests::transactions), Qt::LeftButton);
        return f.sheetContent<PrintParams>();
    };
    QTRY_VERIFY(openForm());
    PrintParams* form = f.sheetContent<PrintParams>();
    // A single date stands for a range of one day: both fromDate and toDate become 2026-12-01 in
    // the body below.
    form->rangeField()->setText(QStringLiteral("01.12.2026"));
    // Saving works with a malformed address; sending does not, and the form stays.
    form->emailField()->setText(QStringLiteral("not-an-address"));
    QTest::mouseClick(form->sendButton(), Qt::LeftButton);
    QVERIFY(form->emailError()->isVisibleTo(form));
    // "Normal" and "Advance" are ticked at first.
    QList<bool> ticked;
    for (QCheckBox* box : form->invoiceTypeBoxes())
        ticked.append(box->isChecked());
    // The boxes stand in a fixed order, Normal first and Advance last. Ticking the second and
    // clearing the last gives Normal and Proforma in the request.
    QCOMPARE(ticked, (QList<bool> { true, false, false, false, true }));
    form->invoiceTypeBoxes().at(1)->setChecked(true);
    form->invoiceTypeBoxes().at(4)->setChecked(false);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(saved->size(), 1);
    QVERIFY(saved->first().first.endsWith(QStringLiteral(".xlsx")));
    // An xlsx file is a ZIP archive, and these start with PK; base64 text passed on undecoded
    // would fail here.
    QVERIFY(saved->first().second.startsWith("PK"));
    QTRY_VERIFY(f.topOverlay<AlertDialog>());
    QCOMPARE(f.topOverlay<AlertDialog>()->message(), QStringLiteral("reportSaved"));
    // The address is remembered as typed even when the report is only saved and the address is
    // malformed. It is not sent, though: email is null in the body below.
    QCOMPARE(f.ds().prefs->get(pref::lastSendEmailAdr), QStringLiteral("not-an-address"));
    const Json saveBody = f.bodies(QStringLiteral("financial/report/transactions")).value(0);
    QCOMPARE(saveBody, (Json { { "fromDate", "2026-12-01" }, { "toDate", "2026-12-01" }, { "print", false },
                           { "email", nullptr }, { "format", "xlsx" }, { "language", "sr-Cyrl-RS" },
                           { "invoiceTypes", Json { "Normal", "Proforma" } } }));
    f.navigator()->removeOverlay(f.topOverlay<AlertDialog>());

    // A cancelled save says nothing.
    *written = false;
    QTRY_VERIFY(openForm());
    // The form is confirmed as before, but the saver now answers that nothing was written. The
    // report is still fetched and handed to it, so the list grows to two with no alert.
    QTest::mouseClick(f.sheetContent<PrintParams>()->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(saved->size(), 2);
    QTest::qWait(50);
    QVERIFY(!f.topOverlay<AlertDialog>());

    QTRY_VERIFY(openForm());
    form = f.sheetContent<PrintParams>();
    form->emailField()->setText(QStringLiteral("ana@example.com"));
    QTest::mouseClick(form->sendButton(), Qt::LeftButton);
    QTRY_VERIFY(f.topOverlay<AlertDialog>());
    QCOMPARE(f.topOverlay<AlertDialog>()->message(), QStringLiteral("reportSend"));
    QCOMPARE(saved->size(), 2);
    // The third request, after the two for saving. Sending does not call the saver, so the list of
    // saved files stays at two.
    QCOMPARE(f.bodies(QStringLiteral("financial/report/transactions")).value(2)["email"], Json("ana@example.com"));
    // The saver is static and would serve later tests as well, so the real save dialog is put
    // back.
    Reports::fileSaver() = [](QByteArray bytes, QString name) { return saveDialogOutcome(std::move(bytes), std::move(name)); };
}

void TestUiReports::returnInTheAddressSendsOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("repeats"); // of a key held down
    QTest::newRow("Return") << int(Qt::Key_Return) << 0;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 0;
    // The three repeats stand for a key kept pressed, which must not send the report again either.
    QTest::newRow("Return held") << int(Qt::Key_Return) << 3;
}

// Return in the address sends the report once: the field and the form do not both send it.
void TestUiReports::returnInTheAddressSendsOnce()
{
    QFETCH(int, key);
    QFETCH(int, repeats);
    ReportsFixture f(m_sim);
    Reports* screen = f.openReports();
    QTest::mouseClick(screen->entry(report_requests::transactions), Qt::LeftButton);
    QTRY_VERIFY(f.sheetContent<PrintParams>());
    PrintParams* form = f.sheetContent<PrintParams>();
    form->rangeField()->setText(QStringLiteral("01.12.2026"));
    form->emailField()->setText(QStringLiteral("ana@example.com"));
    form->emailField()->setFocus();
    // The key has to arrive at a field that really has the focus, as it does for a cashier, so the
    // test waits for that first.
    QTRY_VERIFY(form->emailField()->hasFocus());
    // Qt marks Enter on the number pad with the keypad modifier, so the simulated key carries it
    // as well.
    holdKey(form->emailField(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, repeats);
    QTRY_VERIFY(f.topOverlay<AlertDialog>());
    QCOMPARE(f.topOverlay<AlertDialog>()->message(), QStringLiteral("reportSend"));
    // The alert proves only the first sending. A second one would come a little later, and this
    // pause lets it reach the journal before the count.
    QTest::qWait(50);
    const QList<Json> sent = f.bodies(QStringLiteral("financial/report/transactions"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first()["email"], Json("ana@example.com"));
}

void TestUiReports::shownReportIsMailed()
{
    ReportsFixture f(m_sim);
    // Stored before the dialog is opened, because the address field is filled from this
    // preference.
    f.ds().prefs->set(pref::lastSendEmailAdr, QStringLiteral("stari@example.com"));
    Reports* screen = f.openReports();
    QTest::mouseClick(screen->entry(report_requests::overview), Qt::LeftButton);
    QTRY_VERIFY(f.sheetContent<ReportPreview>());
    QTest::mouseClick(f.sheetContent<ReportPreview>()->emailButton(), Qt::LeftButton);
    QTRY_VERIFY(f.sheetContent<EmailDialog>());
    EmailDialog* dialog = f.sheetContent<EmailDialog>();
    // The remembered address is offered; a malformed one is not sent.
    QCOMPARE(dialog->field()->text(), QStringLiteral("stari@example.com"));
    dialog->field()->setText(QStringLiteral("ana@"));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QTest::qWait(50);
    // The one request is the preview's own; the malformed address added none.
    QCOMPARE(f.bodies(QStringLiteral("financial/report/summary")).size(), 1);
    // The report goes as a spreadsheet or a PDF; the question names the address.
    QVERIFY(dialog->formatBox());
    QCOMPARE(dialog->selectedFormat(), std::optional<QString>(QStringLiteral("xlsx")));
    // Picks the format by the data of the item and not by its label, so the translation and the
    // order of the list do not matter.
    dialog->formatBox()->setCurrentIndex(dialog->formatBox()->findData(QStringLiteral("pdf")));
    QCOMPARE(dialog->selectedFormat(), std::optional<QString>(QStringLiteral("pdf")));
    dialog->field()->setText(QStringLiteral("ana@example.com"));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QTRY_VERIFY(f.topOverlay<YesNoDialog>());
    QVERIFY(f.topOverlay<YesNoDialog>()->text().startsWith(QStringLiteral("sendInventoryConfirm")));
    QTest::mouseClick(f.topOverlay<YesNoDialog>()->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(f.topOverlay<AlertDialog>());
    QCOMPARE(f.topOverlay<AlertDialog>()->message(), QStringLiteral("reportEmailed"));
    // Index 1 is the mail request. It repeats the report's own body, with Ana as cashier, and adds
    // the address and the chosen format.
    const Json mailed = f.bodies(QStringLiteral("financial/report/summary")).value(1);
    QCOMPARE(mailed["email"], Json("ana@example.com"));
    QCOMPARE(mailed["format"], Json("pdf"));
    QCOMPARE(mailed["cashier"], Json("Ana"));
    QCOMPARE(f.ds().prefs->get(pref::lastSendEmailAdr), QStringLiteral("ana@example.com"));
    QVERIFY(!f.sheetContent<EmailDialog>());
    // The report stays shown under the alert.
    f.navigator()->removeOverlay(f.topOverlay<AlertDialog>());
    QVERIFY(f.sheetContent<ReportPreview>());

    // A refusal is said in the error alert.
    m_sim.failNext(QStringLiteral("financial/report/summary"), 400, Json { { "message", "Mail server down" } });
    // Called directly with a body of its own, with the preview as the widget it starts from. The
    // simulator has been told to refuse the next summary report.
    report_utils::email(f.sheetContent<ReportPreview>(), Json { { "cashier", "Ana" } }, QStringLiteral("summary"));
    QTRY_VERIFY(f.sheetContent<EmailDialog>());
    // The address offered is the one just mailed to and not the older one, so Return alone is
    // enough to go on.
    QCOMPARE(f.sheetContent<EmailDialog>()->field()->text(), QStringLiteral("ana@example.com"));
    QTest::keyClick(f.sheetContent<EmailDialog>()->field(), Qt::Key_Return);
    QTRY_VERIFY(f.topOverlay<YesNoDialog>());
    QTest::mouseClick(f.topOverlay<YesNoDialog>()->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(f.topOverlay<AlertDialog>());
    QVERIFY(f.topOverlay<AlertDialog>()->message().contains(QStringLiteral("Mail server down")));
}

void TestUiReports::cashSummaryRowsAndDepositPostsOnce()
{
    ReportsFixture f(m_sim);
    Reports* screen = f.openReports();
    CashData* cash = screen->cashData();
    QTRY_VERIFY(cash->summary().has_value());
    // Taken before the deposit, because the simulator's drawer need not be empty at the start; the
    // last check looks for this amount plus 125.
    const double cashBefore = cash->summary()->totalCash;
    QCOMPARE(cash->totalValue()->text(), getDoubleInPriceFormat(cash->summary()->total));
    QCOMPARE(cash->totalCashValue()->text(), getDoubleInPriceFormat(cashBefore));
    QCOMPARE(cash->periodStartValue()->text(),
        cash->summary()->startOfPeriod.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));

    // Not awaited here: the action pauses until its form is answered, and the lines below do that.
    // Waiting for it at this point would never end.
    auto run = cash->runAction(CashData::deposit);
    QTRY_VERIFY(f.sheetContent<FinancialParams>());
    FinancialParams* form = f.sheetContent<FinancialParams>();
    QTRY_COMPARE(QApplication::focusWidget(), form->amountField());
    // The digits fill the amount from the hundredths up, so 12500 reads 125,00 and is sent as
    // 125.0.
    QTest::keyClicks(form->amountField(), QStringLiteral("12500"));
    QCOMPARE(form->amountField()->text(), QStringLiteral("125,00"));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    // The second click comes with no wait after the first. Comparing the whole list of deposits
    // below shows whether it sent another one.
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!f.sheetContent<FinancialParams>());
    QCOMPARE(f.bodies(QStringLiteral("financial/deposit")),
        (QList<Json> { Json { { "cashier", "Ana" }, { "amount", 125.0 } } }));
    QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("depositDone") });
    // Reads the summary again and waits for it, so the check does not depend on when the panel
    // refreshes itself.
    awaitTask(cash->_initData());
    QCOMPARE(cash->totalCashValue()->text(), getDoubleInPriceFormat(cashBefore + 125));
}

void TestUiReports::detailsBreakDownTheSummary()
{
    // Filled by hand, with no simulator or window, so each text can be checked to the letter. The
    // list by cashier is left empty on purpose of the last heading check.
    SummaryStatus summary;
    summary.totalByArticle = { TotalByArticle { 1250.5, QStringLiteral("Kafa"), Json("8600001"), 2, QStringLiteral("Ђ") },
        TotalByArticle { 10, QStringLiteral("Voda"), Json(nullptr), 1, QStringLiteral("Ђ") } };
    summary.totalByTax = { TotalByTax { 210, QStringLiteral("VAT"), QStringLiteral("Ђ"), 20 } };
    summary.totalByPaymentType = { TotalByPaymentType { 1260.5, QStringLiteral("Cash") } };
    FakeTranslator::Scope translator;
    TotalDetailsModel model(summary);
    // Qt's own checker watches the model while the test reads it and reports any break of the
    // model rules as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList subtitles;
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row) {
        // The display text may run over several lines; only the first is the title, the rest is
        // checked through SubtitleRole.
        titles.append(model.index(row).data(Qt::DisplayRole).toString().section(QLatin1Char('\n'), 0, 0));
        subtitles.append(model.index(row).data(TotalDetailsModel::SubtitleRole).toString());
    }
    // A heading comes before each group: two articles, one tax and one payment type with four
    // headings make eight rows. The cashier heading stands last even though nothing follows it.
    QCOMPARE(titles, (QStringList { "totalByArticle", "Kafa", "Voda", "totalByTax", "Ђ", "totalByPayment", "cash",
                         "totalByCashier" }));
    // Quantities show three decimals and amounts two, in the Serbian manner: 1250.5 reads
    // 1.250,50. The barcode part is dropped when it is null, as the next row shows, while the
    // comma before it stays.
    QCOMPARE(subtitles.at(1), QStringLiteral("quantity: 2,000,  total: 1.250,50 ,  Barcode: 8600001"));
    QCOMPARE(subtitles.at(2), QStringLiteral("quantity: 1,000,  total: 10,00 ,  "));
    QCOMPARE(subtitles.at(4), QStringLiteral("rate: 20,00%,  total: 210,00"));
    QCOMPARE(subtitles.at(6), QStringLiteral("total: 1.260,50"));
    QVERIFY(model.index(7).data(TotalDetailsModel::IsHeadingRole).toBool());
}

void TestUiReports::overviewTotalsEqualTheSignedReceipts()
{
    ReportsFixture f(m_sim);
    // A fresh period with an empty drawer, then a few sales of mixed payments and taxes and a refund.
    QVERIFY(awaitTask(PosMwUtils::deleteSummary(true)));
    using sim_test_data::invoice;
    using sim_test_data::item;
    const QList<Json> sales = {
        invoice("Normal", "Sale", Json::array({ item("Хлеб бели 500 г", 2, 65.0, "Е"), item("Кока кола 0,5 л", 1, 119.99, "Ђ") }),
            "Cash"),
        invoice("Normal", "Sale", Json::array({ item("Бурек са месом", 3, 180.0, "Ђ") }), "Card"),
        invoice("Normal", "Sale", Json::array({ item("Млеко 2,8% 1 л", 4, 139.99, "Е"), item("Погача", 1, 120.0, "Ђ") }),
            "WireTransfer"),
        invoice("Normal", "Sale", Json::array({ item("Јогурт 1 кг", 1, 159.99, "Е") }), "Cash"),
    };
    double total = 0;
    QMap<QString, double> byPayment;
    QMap<QString, double> byTax;
    QString refundOf;
    // Adds a receipt to the expected sums: the total and the taxes as the middleware signed them,
    // the payments as they were requested. A sign of -1 takes a refund off again.
    const auto count = [&](const Json& request, const Json& signedReceipt, double sign) {
        total += sign * signedReceipt["totalAmount"].get<double>();
        for (const Json& payment : request["payment"])
            byPayment[QString::fromStdString(payment["paymentType"].get<std::string>())]
                += sign * payment["amount"].get<double>();
        for (const Json& tax : signedReceipt["taxItems"])
            byTax[QString::fromStdString(tax["label"].get<std::string>())] += sign * tax["amount"].get<double>();
    };
    for (const Json& sale : sales) {
        const Json signedReceipt = f.sell(sale);
        QVERIFY(signedReceipt.contains("invoiceNumber"));
        count(sale, signedReceipt, 1);
        // Overwritten on each turn, so after the loop it holds the number of the last sale. The
        // refund refers to that one and repeats its single line, so the two cancel out in every
        // sum.
        refundOf = QString::fromStdString(signedReceipt["invoiceNumber"].get<std::string>());
    }
    const Json refund = invoice("Normal", "Refund", Json::array({ item("Јогурт 1 кг", 1, 159.99, "Е") }), "Cash",
        Json(refundOf.toStdString()));
    count(refund, f.sell(refund), -1);
    // Sums of doubles drift in the far decimals, as 0.1 + 0.2 does, so both sides are rounded to
    // two decimals before they are compared.
    const auto money = [](double value) { return QString::number(value, 'f', 2).toDouble(); };

    // The cash register shows the period's turnover and the cash of the drawer.
    Reports* screen = f.openReports();
    QTRY_VERIFY(screen->cashData()->summary().has_value());
    QCOMPARE(screen->cashData()->totalValue()->text(), getDoubleInPriceFormat(total));
    QCOMPARE(screen->cashData()->totalCashValue()->text(), getDoubleInPriceFormat(byPayment.value(QStringLiteral("Cash"))));
    const SummaryStatus& summary = *screen->cashData()->summary();
    // Equal sizes together with a match for every row mean that no payment type is missing and
    // none is added. A type the test did not expect would be compared with 0.
    QCOMPARE(summary.totalByPaymentType.size(), byPayment.size());
    for (const TotalByPaymentType& row : summary.totalByPaymentType)
        QCOMPARE(money(row.amount), money(byPayment.value(row.paymentType)));
    QCOMPARE(summary.totalByTax.size(), byTax.size());
    for (const TotalByTax& row : summary.totalByTax)
        QCOMPARE(money(row.amount), money(byTax.value(row.label)));

    // The overview report itself, as a spreadsheet: its rows recount to the same sums.
    report_requests::Request overview = report_requests::build(report_requests::overview, {}, QStringLiteral("Ana"), QString());
    // The builder put Ana into the body; null takes her place, and xlsx gives a sheet whose cells
    // can be read back.
    overview.body["cashier"] = nullptr;
    overview.body["format"] = "xlsx";
    const Json answer = awaitTask(PosMwUtils::getReport(overview.path, overview.body));
    QString error;
    const QList<QStringList> rows = sim_documents::sheetRows(
        QByteArray::fromBase64(QByteArray::fromStdString(answer["reportXlsxBase64"].get<std::string>())), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QMap<QString, double> listed;
    for (const QStringList& row : rows) {
        // Headings and other rows are passed over: only rows of two cells that start with a known
        // payment type or tax label count. Several rows with the same name are added up.
        if (row.size() == 2 && (byPayment.contains(row.at(0)) || byTax.contains(row.at(0))))
            listed[row.at(0)] += row.at(1).toDouble();
    }
    // Goes by the expected names, so one that the sheet leaves out is read as 0 and fails against
    // its real sum.
    for (auto it = byPayment.cbegin(); it != byPayment.cend(); ++it)
        QCOMPARE(money(listed.value(it.key())), money(it.value()));
    for (auto it = byTax.cbegin(); it != byTax.cend(); ++it)
        QCOMPARE(money(listed.value(it.key())), money(it.value()));
    QCOMPARE(rows.last().first(), QStringLiteral("Укупно"));
    QCOMPARE(money(rows.last().at(1).toDouble()), money(total));
}

void TestUiReports::refusedWithdrawalSaysSo()
{
    ReportsFixture f(m_sim);
    Reports* screen = f.openReports();
    // The action waits for its form while the test fills it in, as with the deposit.
    auto run = screen->cashData()->runAction(CashData::withdraw);
    QTRY_VERIFY(f.sheetContent<FinancialParams>());
    FinancialParams* form = f.sheetContent<FinancialParams>();
    // More than the drawer holds: the middleware refuses.
    QTest::keyClicks(form->amountField(), QStringLiteral("99999999"));
    QTest::keyClick(form->amountField(), Qt::Key_Return);
    QTRY_VERIFY(!f.sheetContent<FinancialParams>());
    // The request did go out once, so the refusal comes from the middleware and not from a check
    // in the form. The form closes all the same.
    QCOMPARE(f.bodies(QStringLiteral("financial/withdraw")).size(), 1);
    QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("genericError") });
}

void TestUiReports::cashResetShowsFreshValues()
{
    ReportsFixture f(m_sim);
    Reports* screen = f.openReports();
    CashData* cash = screen->cashData();
    QTRY_VERIFY(cash->summary().has_value());
    // The drawer must hold something at first, or the 0,00 at the end would prove nothing.
    QVERIFY(cash->summary()->totalCash > 0);
    bool ran = false;
    // The panel and the flag are parameters and not captures: the lambda is a temporary that dies
    // at the end of this statement, while the coroutine keeps its parameters until it ends. The
    // flag is a reference to the local above, so the test must not finish before the coroutine
    // does.
    [](CashData* panel, bool& flag) -> QCoro::Task<void> {
        // The panel may be destroyed while the action waits for the cashier's answer, so it is
        // looked at again before the second call.
        QPointer<CashData> guard(panel);
        co_await panel->runAction(CashData::cashReset);
        if (guard)
            co_await panel->_initData();
        flag = true;
    }(cash, ran);
    QTRY_VERIFY(f.topOverlay<YesNoDialog>());
    QCOMPARE(f.topOverlay<YesNoDialog>()->text(), QStringLiteral("confirmReset"));
    QTest::mouseClick(f.topOverlay<YesNoDialog>()->confirmButton(), Qt::LeftButton);
    // Set only after the summary has been read again, so the values checked below are the fresh
    // ones.
    QTRY_VERIFY(ran);
    QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("cashRegisterResetSuccess") });
    QCOMPARE(f.bodies(QStringLiteral("financial/summary"), QStringLiteral("DELETE")).size(), 1);
    // The last request on this path must be a GET: the summary was read after the reset, and the
    // zero does not come from the panel alone.
    QVERIFY(m_sim.journal(QStringLiteral("financial/summary")).last().method == QLatin1String("GET"));
    QCOMPARE(cash->totalCashValue()->text(), QStringLiteral("0,00"));
}

void TestUiReports::looksInSerbianAtThreeWidths_data()
{
    addThreeWidths();
}

void TestUiReports::looksInSerbianAtThreeWidths()
{
    QFETCH(int, width);
    ReportsFixture f(m_sim, nullptr, true, width);
    Localization localization;
    // The language is set before the screen is opened, so the widths measured below are those of
    // the Serbian texts.
    localization.setLocale(AppLocale { QStringLiteral("sr"), QString(), QStringLiteral("RS") });
    // The shell takes the wide layout from 1020 pixels on.
    AdaptiveLayoutRoute::instance().setIsLarge(width >= 1020);
    Reports* screen = f.openReports();
    screen->setGroupOpen(QStringLiteral("advanceReceiptsReport"), true);
    screen->setGroupOpen(QStringLiteral("inventoryReport"), true);
    // Only the narrow layout has the panel at this point; in the wide one cashData() is null and
    // must not be followed.
    if (width < 1020)
        QTRY_VERIFY(screen->cashData()->summary().has_value());
    QTest::qWait(50);
    // Compares the width of each visible text with the room it has. Labels that wrap or show an
    // image are left out, since a single line's width says nothing about them. The first text that
    // is cut ends the check and is named in the failure.
    const auto checkRoom = [](QWidget* root) {
        for (QLabel* label : root->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
                continue;
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                qPrintable(QStringLiteral("cut: ") + label->text()));
        }
        for (QPushButton* button : root->findChildren<QPushButton*>()) {
            if (button->isVisible() && !button->text().isEmpty())
                QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()),
                    qPrintable(button->text()));
        }
    };
    checkRoom(screen);
    if (width < 1020) {
        // The cash register's menu button shows its glyph alone: nothing is drawn over it, so it
        // looks like the same glyph on a button without a menu.
        auto* menu = screen->cashData()->findChild<QToolButton*>(QStringLiteral("cashDataMenu"));
        QVERIFY(menu && menu->isVisible());
        // Made with the same parent, icon, text and geometry as the real button, so both are drawn
        // alike and any difference in the two images comes from the menu.
        QToolButton plain(menu->parentWidget());
        plain.setIcon(menu->icon());
        plain.setText(menu->text());
        plain.setGeometry(menu->geometry());
        plain.show();
        QCOMPARE(menu->grab().toImage(), plain.grab().toImage());
    }
    f.screenshot(QStringLiteral("reports-sr-%1").arg(width));
    if (width >= 1020) {
        // The cash register opens as a page of the secondary pane.
        AdaptiveLayoutRoute::instance().setSelectedMenu(MyNavigation::kReports);
        QTest::mouseClick(screen->cashRegisterEntry(), Qt::LeftButton);
        QTRY_COMPARE(AdaptiveLayoutRoute::instance().history().size(), 1);
        QVERIFY(qobject_cast<CashData*>(AdaptiveLayoutRoute::instance().history().first().page.data()));
        // Narrower again: the panel takes the entry's place.
        AdaptiveLayoutRoute::instance().setIsLarge(false);
        AdaptiveLayoutRoute::instance().reset();
        // The screen was opened without a panel, so it has to build one now. Both branches end
        // with the panel in place, which the deposit step after them needs.
        QTRY_VERIFY(screen->cashData() && screen->cashData()->isVisible());
        QTRY_VERIFY(screen->cashData()->summary().has_value());
    } else {
        QTest::mouseClick(screen->entry(report_requests::overview), Qt::LeftButton);
        QTRY_VERIFY(f.sheetContent<ReportPreview>());
        QTest::qWait(50);
        checkRoom(f.sheetContent<ReportPreview>());
        f.screenshot(QStringLiteral("preview-sr-%1").arg(width));
        // Cleared away because the following steps open sheets of their own and look for them on
        // top.
        f.navigator()->removeOverlay(f.topOverlay<ModalSheet>());
    }
    auto run = screen->cashData()->runAction(CashData::deposit);
    QTRY_VERIFY(f.sheetContent<FinancialParams>());
    QTest::qWait(50);
    checkRoom(f.sheetContent<FinancialParams>());
    f.screenshot(QStringLiteral("deposit-sr-%1").arg(width));
    // Removed without an answer, so no deposit is made.
    f.navigator()->removeOverlay(f.topOverlay<ModalSheet>());
    QTest::mouseClick(screen->entry(report_requests::transactions), Qt::LeftButton);
    QTRY_VERIFY(f.sheetContent<PrintParams>());
    QTest::qWait(50);
    checkRoom(f.sheetContent<PrintParams>());
    f.screenshot(QStringLiteral("transactions-form-sr-%1").arg(width));
}

void TestUiReports::previewButtonsAndImageFitTheSheet_data()
{
    addThreeWidths();
}

void TestUiReports::previewButtonsAndImageFitTheSheet()
{
    // The narrow layout's preview, in Serbian Cyrillic, with all three buttons and a report as wide
    // as an 80 mm printer's line (576 dots), in the sheet that is at most 500 wide at any window
    // width: every button whole inside the sheet, the image down to the width, no sideways scroll.
    QFETCH(int, width);
    ReportsFixture f(m_sim, nullptr, true, width);
    Localization localization;
    localization.setLocale(AppLocale { QStringLiteral("sr"), QString(), QStringLiteral("RS") });
    // Taller than it is wide, like a real receipt roll, and wider than the sheet can show, so the
    // preview has to scale it down.
    QImage report(576, 1600, QImage::Format_RGB32);
    report.fill(Qt::white);
    // The painter is a temporary and is destroyed at the end of this line, so it has let go of the
    // image before the image is saved.
    QPainter(&report).fillRect(QRect(0, 0, 576, 40), Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(report.save(&buffer, "PNG"));
    auto* preview = new ReportPreview(QString::fromLatin1(png.toBase64()), false, QStringLiteral("summary"), Json::object());
    QVERIFY(preview->saveButton() && preview->emailButton());
    ModalOptions options;
    options.backgroundColor = QColor(Qt::white);
    // The modal call lasts until the sheet is closed, so it is started on its own and the test
    // goes on to measure the open sheet.
    startDetached(myModal(f.navigator()->currentPage(), preview, options), QStringLiteral("report preview"));
    QTRY_COMPARE(f.sheetContent<ReportPreview>(), preview);
    auto* sheet = f.topOverlay<ModalSheet>();
    auto* sheetScroll = sheet->findChild<QScrollArea*>(QStringLiteral("modalSheetScroll"));
    auto* imageScroll = preview->findChild<QScrollArea*>(QStringLiteral("reportImageScroll"));
    QVERIFY(sheetScroll && imageScroll);
    // Gathers every fault as a line of text, so a failure lists them all at once and an empty
    // string means that everything fits.
    const auto faults = [&] {
        QStringList found = layout_checks::cutTexts(sheet);
        QWidget* seen = sheetScroll->viewport();
        for (QPushButton* button : { preview->printButton(), preview->saveButton(), preview->emailButton() }) {
            // The button's place is converted to the coordinates of the visible part of the sheet;
            // a button that is scrolled out even partly is not contained in it and counts as cut.
            const QRect at(button->mapTo(seen, QPoint(0, 0)), button->size());
            if (!button->isVisible() || !seen->rect().contains(at))
                found << QStringLiteral("cut by the sheet: ") + button->text();
        }
        for (QScrollBar* bar : sheet->findChildren<QScrollBar*>()) {
            if (bar->orientation() == Qt::Horizontal && bar->isVisible())
                found << QStringLiteral("sideways scroll bar in ") + bar->parentWidget()->objectName();
        }
        const QSize shown = preview->imageLabel()->pixmap().size();
        // The image may use the full width of its view and fall short of it by at most 40 pixels.
        // Its height must then follow the original shape within 2 pixels: 432 wide asks for 432 x
        // 1600 / 576 = 1200.
        if (shown.width() > imageScroll->viewport()->width() || shown.width() < imageScroll->viewport()->width() - 40)
            found << QStringLiteral("image %1 wide in %2").arg(shown.width()).arg(imageScroll->viewport()->width());
        else if (qAbs(shown.height() - shown.width() * 1600 / 576) > 2)
            found << QStringLiteral("image out of proportion");
        return found.join(QLatin1Char('\n'));
    };
    // Polled because the layout settles over several turns of the event loop; only faults that
    // stay make the test fail.
    QTRY_COMPARE(faults(), QString());
    f.screenshot(QStringLiteral("wide-image-preview-sr-%1").arg(width));
}

QTEST_MAIN(TestUiReports)
#include "test_ui_reports.moc"
