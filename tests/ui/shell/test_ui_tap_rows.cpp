// Every kind of row that acts on a tap, in the real shell on the wide layout: a click on the middle
// of the row's title opens what the row opens, also where the row sits in a body or a pane page
// whose texts can be selected.
#include "shell_fixture.h"

#include "adaptive_scaffold/adaptive_layout.h"
#include "adaptive_scaffold/adaptive_scaffold.h"
#include "adaptive_scaffold/slot_layout.h"
#include "layouts/home_layout.h"
#include "screens/screen_routes.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/env.h"
#include "utils/lpfr_utils.h"
#include "utils/pos_mw_utils.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/navigation_rail.h"
#include "widgets/settings_tap_row.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QSignalSpy>
#include <QPointingDevice>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// What a person would notice after a tap: the pane's pages, the window's pages and overlays, and
// the look of the tapped row (a group that opens).
struct TapTrace {
    QList<QWidget*> panePages;
    int windowPages = 0;
    int overlays = 0;
    int rowMark = -1;

    bool operator==(const TapTrace&) const = default;
};

TapTrace traceOf(Navigator* navigator, const SettingsTapRow* row)
{
    TapTrace trace;
    for (const LargeRouteData& entry : AdaptiveLayoutRoute::instance().history())
        trace.panePages.append(entry.page.data());
    trace.windowPages = navigator->pageCount();
    trace.overlays = int(navigator->overlays().size());
    trace.rowMark = row ? int(row->mark()) : -1;
    return trace;
}

// The middle of a label's text as drawn (not of its whole box, which may be wider).
QPoint titleCentre(const QLabel* label)
{
    const QRect box = label->contentsRect();
    const QRect text = label->fontMetrics().boundingRect(box, int(label->alignment()) | Qt::TextWordWrap, label->text());
    return text.center();
}

} // namespace

class TestUiTapRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void titleTapOpensTheRow_data();
    void titleTapOpensTheRow();
    void rowIsAnnouncedAsAButton();
    void tapLeavesTheKeyboardThere_data();
    void tapLeavesTheKeyboardThere();

private:
    Navigator* navigator() const { return m_window->navigator(); }
    SettingsTapRow* visibleRow(const QString& titleKey) const;
    QAbstractItemView* visibleView(const QString& objectName) const;
    void tapRow(const QString& titleKey, bool touch);
    void tapFirstItem(const QString& viewName);
    // The control that a step names, as the screen shows it now.
    QWidget* tapTarget(HomeLayout* shell, const QString& step) const;
    // Where the keyboard may rest after a tap that hid the tapped control: inside the page it opened.
    QWidget* openedPage(int panePagesBefore, int windowPagesBefore) const;

    std::unique_ptr<ShellFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

void TestUiTapRows::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    Env::loadText("SN=SIM-0001\n");
    PosMwUtils::resetCachedStatus();
    LpfrUtils::resetApiUrl();
    registerScreenRoutes();
    ShellFixture::loginCashier({ "invoice", "transactions", "reports", "info", "settings" }, true);
    DataService::instance().cashier->isAdmin = true;
    // E-invoicing is configured, as in the simulator's demo shop.
    DataService::instance().deviceSettings = Json { { "eFakturaApiKey", "demo-efaktura-key" } };
    m_window = std::make_unique<MainWindow>();
    Navigator::setRoot(m_window->navigator());
    m_window->resize(1280, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestUiTapRows::cleanup()
{
    m_window.reset();
    Navigator::setRoot(nullptr);
    // Requests that closed screens started land here rather than in the next row.
    QTest::qWait(200);
    m_fixture.reset();
    Env::clear();
}

SettingsTapRow* TestUiTapRows::visibleRow(const QString& titleKey) const
{
    // The newest match: a pane page's row before the body's row of the same title.
    SettingsTapRow* found = nullptr;
    for (SettingsTapRow* row : m_window->findChildren<SettingsTapRow*>()) {
        if (row->isVisible() && row->titleLabel()->text() == translate(titleKey))
            found = row;
    }
    return found;
}

QAbstractItemView* TestUiTapRows::visibleView(const QString& objectName) const
{
    for (QAbstractItemView* view : m_window->findChildren<QAbstractItemView*>(objectName)) {
        if (view->isVisible())
            return view;
    }
    return nullptr;
}

void TestUiTapRows::tapRow(const QString& titleKey, bool touch)
{
    SettingsTapRow* row = nullptr;
    QTRY_VERIFY2((row = visibleRow(titleKey)) != nullptr, qPrintable(titleKey));
    QTest::qWait(50);
    const TapTrace before = traceOf(navigator(), row);
    QLabel* title = row->titleLabel();
    if (touch) {
        static QPointingDevice* finger = QTest::createTouchDevice();
        const QPoint at = title->mapTo(m_window.get(), titleCentre(title));
        QTest::touchEvent(m_window.get(), finger).press(0, at, m_window.get());
        QTest::touchEvent(m_window.get(), finger).release(0, at, m_window.get());
    } else {
        QTest::mouseClick(title, Qt::LeftButton, Qt::NoModifier, titleCentre(title));
    }
    QTRY_VERIFY2(!(traceOf(navigator(), visibleRow(titleKey) == row ? row : nullptr) == before), qPrintable(titleKey));
}

void TestUiTapRows::tapFirstItem(const QString& viewName)
{
    QAbstractItemView* view = nullptr;
    QTRY_VERIFY2((view = visibleView(viewName)) != nullptr, qPrintable(viewName));
    QTRY_VERIFY2(view->model() && view->model()->rowCount() > 0, qPrintable(viewName));
    QTest::qWait(50);
    const TapTrace before = traceOf(navigator(), nullptr);
    // The title stands at the top left of a painted row.
    const QRect row = view->visualRect(view->model()->index(0, 0));
    const QPoint title(row.left() + row.width() / 4, row.top() + row.height() / 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, title);
    QTRY_VERIFY2(!(traceOf(navigator(), nullptr) == before), qPrintable(viewName));
}

void TestUiTapRows::titleTapOpensTheRow_data()
{
    // Steps: a row's title key ("touch:" before it: tapped with a finger), "view:" and a painted
    // list's object name (its first row), "tab:" and a tab index of the transactions screen, or
    // "button:" and a button's text key.
    QTest::addColumn<int>("menu");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("settings section as a pane form") << 4 << QStringList { "generalSettings" };
    QTest::newRow("settings section as a pane list") << 4 << QStringList { "articles" };
    QTest::newRow("settings sub-list row") << 4 << QStringList { "articles", "vatGroups" };
    QTest::newRow("settings rows by touch") << 4 << QStringList { "touch:print", "touch:printSetup" };
    QTest::newRow("others and its rows") << 4 << QStringList { "others", "salesman" };
    QTest::newRow("article rows") << 4 << QStringList { "articles", "edit", "view:articlesRows" };
    QTest::newRow("category rows") << 4 << QStringList { "articles", "categories", "view:categoriesRows" };
    QTest::newRow("client rows") << 4 << QStringList { "others", "clients", "view:clientsRows" };
    QTest::newRow("report entry") << 2 << QStringList { "dailyReport" };
    QTest::newRow("report entry by touch") << 2 << QStringList { "touch:taxReport" };
    QTest::newRow("cash register entry") << 2 << QStringList { "cashRegister" };
    QTest::newRow("report group and its entries") << 2 << QStringList { "inventoryReport", "inventoryReportAll" };
    QTest::newRow("receipt rows") << 1 << QStringList { "view:transactionRows" };
    QTest::newRow("e-invoice rows") << 1 << QStringList { "tab:1", "view:eInvoiceRows" };
    QTest::newRow("info entries") << 3 << QStringList { "button:changePin" };
}

void TestUiTapRows::titleTapOpensTheRow()
{
    QFETCH(int, menu);
    QFETCH(QStringList, steps);
    auto* shell = new HomeLayout(menu);
    navigator()->push(shell);
    QTRY_VERIFY(shell->flexibleLayout());
    QTRY_VERIFY(AdaptiveLayoutRoute::instance().isLarge());
    // The info screen puts its panel into the pane once it has read it: that is no tap's doing.
    if (menu == 3)
        QTRY_VERIFY(!AdaptiveLayoutRoute::instance().history().isEmpty());
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("view:"))) {
            tapFirstItem(step.mid(5));
        } else if (step.startsWith(QLatin1String("tab:"))) {
            QTabWidget* tabs = nullptr;
            QTRY_VERIFY((tabs = m_window->findChild<QTabWidget*>(QStringLiteral("transactionsTabs"))) != nullptr);
            tabs->setCurrentIndex(step.mid(4).toInt());
        } else if (step.startsWith(QLatin1String("button:"))) {
            // The info screen's entries are buttons: their labels are their faces.
            QPushButton* button = nullptr;
            const QString text = translate(step.mid(7));
            QTRY_VERIFY((button = [this, text]() -> QPushButton* {
                for (QPushButton* b : m_window->findChildren<QPushButton*>())
                    if (b->isVisible() && b->text() == text)
                        return b;
                return nullptr;
            }()) != nullptr);
            const TapTrace before = traceOf(navigator(), nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_VERIFY(!(traceOf(navigator(), nullptr) == before));
        } else if (step.startsWith(QLatin1String("touch:"))) {
            tapRow(step.mid(6), true);
        } else {
            tapRow(step, false);
        }
        if (QTest::currentTestFailed())
            return;
    }
}

// A screen reader hears a row as a button named after its title, with its second line (a value
// or a state) as the description, and can press it.
void TestUiTapRows::rowIsAnnouncedAsAButton()
{
    SettingsTapRow row;
    row.setTitle(QStringLiteral("Језик"));
    row.setSubtitle(QStringLiteral("Српски"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&row);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Језик"));
    QCOMPARE(face->text(QAccessible::Description), QStringLiteral("Српски"));
    QSignalSpy tapped(&row, &SettingsTapRow::tapped);
    QVERIFY(face->actionInterface());
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(tapped.size(), 1);
    row.setSubtitle(QString());
    QCOMPARE(face->text(QAccessible::Description), QString());
}

QWidget* TestUiTapRows::tapTarget(HomeLayout* shell, const QString& step) const
{
    const QString kind = step.section(QLatin1Char(':'), 0, 0);
    const QString what = step.section(QLatin1Char(':'), 1);
    AdaptiveLayout* layout = shell->flexibleLayout()->adaptiveLayout();
    if (kind == QLatin1String("rail")) {
        auto* box = qobject_cast<NavigationRailBox*>(layout->slotLayout(SlotId::primaryNavigation)->content());
        return box ? box->rail()->destinationButton(what.toInt()) : nullptr;
    }
    if (kind == QLatin1String("bar")) {
        auto* bar = qobject_cast<MyNavigation*>(layout->slotLayout(SlotId::bottomNavigation)->content());
        return bar ? bar->itemButton(what.toInt()) : nullptr;
    }
    if (kind == QLatin1String("tab")) {
        auto* tabs = m_window->findChild<QTabWidget*>(QStringLiteral("transactionsTabs"));
        return tabs && tabs->isVisible() ? tabs->tabBar() : nullptr;
    }
    return visibleRow(what);
}

QWidget* TestUiTapRows::openedPage(int panePagesBefore, int windowPagesBefore) const
{
    if (navigator()->pageCount() > windowPagesBefore)
        return navigator()->currentPage();
    const auto& history = AdaptiveLayoutRoute::instance().history();
    if (history.size() > panePagesBefore)
        return history.last().page;
    return nullptr;
}

void TestUiTapRows::tapLeavesTheKeyboardThere_data()
{
    // Steps, tapped in order: "rail:" or "bar:" and a menu index, "tab:" and a tab index of the
    // transactions screen, or "row:" and a settings row's title key.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("menu");
    QTest::addColumn<QStringList>("steps");
    const QStringList rail { "rail:1", "rail:2", "rail:3", "rail:4", "rail:0" };
    const QStringList bar { "bar:1", "bar:2", "bar:3", "bar:4", "bar:0" };
    QTest::newRow("rail entries at 1280") << 1280 << 0 << rail;
    QTest::newRow("rail entries at 1400") << 1400 << 0 << rail;
    QTest::newRow("bottom bar entries at 450") << 450 << 0 << bar;
    QTest::newRow("settings rows at 1280") << 1280 << 4 << QStringList { "row:articles", "row:edit" };
    QTest::newRow("settings rows at 450") << 450 << 4 << QStringList { "row:articles", "row:edit" };
    QTest::newRow("settings group rows at 1280") << 1280 << 4 << QStringList { "row:others", "row:salesman" };
    QTest::newRow("transactions tabs at 1280") << 1280 << 1 << QStringList { "tab:1", "tab:0" };
}

// A tap leaves the keyboard on the control tapped, or on a control of the page the tap opened (which
// takes it on its first stop, and must where the tap hid the tapped control): never on another menu
// entry, nor on nothing.
void TestUiTapRows::tapLeavesTheKeyboardThere()
{
    QFETCH(int, width);
    QFETCH(int, menu);
    QFETCH(QStringList, steps);
    m_window->resize(width, 800);
    auto* shell = new HomeLayout(menu);
    navigator()->push(shell);
    QTRY_VERIFY(shell->flexibleLayout());
    QTRY_COMPARE(shell->width(), width);
    for (const QString& step : steps) {
        QWidget* target = nullptr;
        QTRY_VERIFY2((target = tapTarget(shell, step)) != nullptr && target->isVisible(), qPrintable(step));
        QTest::qWait(50);
        const int panePages = int(AdaptiveLayoutRoute::instance().history().size());
        const int windowPages = navigator()->pageCount();
        const QPointer<QWidget> tapped = target;
        QPoint at = target->rect().center();
        if (auto* tabBar = qobject_cast<QTabBar*>(target))
            at = tabBar->tabRect(step.section(QLatin1Char(':'), 1).toInt()).center();
        else if (auto* row = qobject_cast<SettingsTapRow*>(target))
            at = row->titleLabel()->mapTo(row, titleCentre(row->titleLabel()));
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        // Pages open and settle a turn of the event loop later.
        QTest::qWait(100);
        // What the tap opened: a page of the window or the pane, or, for the home entry, the sale
        // screen, whose article field takes the keyboard for the scanner.
        QWidget* opened = openedPage(panePages, windowPages);
        if (!opened && step.endsWith(QLatin1String(":0")) && !step.startsWith(QLatin1String("tab:")))
            opened = shell->flexibleLayout()->adaptiveLayout()->slotLayout(SlotId::body)->content();
        const auto landedWell = [this, tapped, opened] {
            QWidget* holder = m_window->focusWidget();
            if (!holder || !holder->isVisible())
                return false;
            return (tapped && holder == tapped) || (opened && opened->isAncestorOf(holder));
        };
        QWidget* holder = m_window->focusWidget();
        const QByteArray where = step.toUtf8() + " left the keyboard on "
            + (holder ? holder->metaObject()->className() + QByteArray(" ") + holder->objectName().toUtf8()
                      : QByteArray("nothing"));
        QTRY_VERIFY2(landedWell(), where.constData());
        if (!tapped || !tapped->isVisible())
            QVERIFY2(opened, qPrintable(step + QStringLiteral(": the tapped control went, and nothing opened")));
    }
}

QTEST_MAIN(TestUiTapRows)
#include "test_ui_tap_rows.moc"
