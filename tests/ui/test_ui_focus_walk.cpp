// The keyboard's round through the cashier's screens, in Serbian Cyrillic at the three widths: Tab
// visits every control and comes back, Shift+Tab visits the same stops in the reverse order, and
// each stop is a named control that shows that it holds the keyboard. The dialogs, sheets and pick
// lists that the screens open have their own suite (test_ui_focus_walk_dialogs).
#include "keyboard/keyboard.h"
#include "support/focus_walk_road.h"

#include <QSet>

#include <memory>

class TestUiFocusWalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void tabAndShiftTabVisitTheSameNamedStops_data();
    void tabAndShiftTabVisitTheSameNamedStops();

private:
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiFocusWalk::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    keyboard::install();
}

void TestUiFocusWalk::tabAndShiftTabVisitTheSameNamedStops_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("theme"); // a key of the colour table; empty: the default theme
    // Each screen once per width: a later entry adds only the widths not walked yet.
    QSet<QString> rows;
    const auto add = [&rows](const QString& screen, const QList<int>& widths, const QString& theme = {}) {
        for (const int width : widths) {
            QString row = QStringLiteral("%1 %2").arg(screen).arg(width);
            if (!theme.isEmpty())
                row += QLatin1Char(' ') + theme;
            if (!rows.contains(row)) {
                rows.insert(row);
                QTest::newRow(qPrintable(row)) << screen << width << theme;
            }
        }
    };
    for (const char* screen : { "home", "transactions", "reports", "info", "settings" })
        add(QString::fromLatin1(screen), { 450, 900, 1400 });
    for (const char* screen : { "login", "eInvoices", "settingsArticles", "settingsGeneral", "clients",
             "settingsCashiers", "articleForm", "clientsForm" })
        add(QString::fromLatin1(screen), { 450, 1400 });
    // The home screen's own list of articles, a tab beside the bill.
    add(QStringLiteral("articlesList"), { 1400 });
    // Settings sections and reports, each opened by its row as a cashier does. On the narrow
    // layout the other sections are rows of the tree itself, and the cash panel stands inline.
    for (const char* entry : { "invoiceInput", "print", "eInvoices", "pfrSettings" })
        add(QStringLiteral("settings>settingsEntry_") + QLatin1String(entry), { 450, 1400 });
    for (const char* entry : { "order", "payment_terminal", "backup" })
        add(QStringLiteral("settings>settingsEntry_") + QLatin1String(entry), { 450 });
    add(QStringLiteral("settings>settingsEntry_others"), { 1400 });
    add(QStringLiteral("settings>settingsEntry_others>settingsRow_order"), { 1400 });
    add(QStringLiteral("settings>settingsEntry_others>settingsRow_payment_terminal"), { 1400 });
    add(QStringLiteral("reports>cashRegisterEntry"), { 1400 });
    add(QStringLiteral("reports>report_*"), { 450, 1400 });

    // The rings in the themes the environment can choose besides the default: a light primary
    // colour (blue) and the lightest one (vey), on the screens with the most kinds of stops.
    for (const char* theme : { "blue", "vey" }) {
        for (const char* screen : { "settings", "transactions", "settings>settingsEntry_invoiceInput" })
            add(QString::fromLatin1(screen), { 1400 }, QString::fromLatin1(theme));
        add(QStringLiteral("settings>settingsEntry_print"), { 450 }, QString::fromLatin1(theme));
    }

    // Every route of the table, opened as the application opens it. "loading" replaces itself with
    // the screen its answers choose: nothing of its own stays to walk.
    for (const QString& route : RouteRegistry::routeNames()) {
        if (route != QLatin1String("loading"))
            add(route,
                focus_walk::opensInPane(route) ? QList<int> { 450, 1280, 1400 } : QList<int> { 450, 1280 });
    }
}

void TestUiFocusWalk::tabAndShiftTabVisitTheSameNamedStops()
{
    QFETCH(QString, screen);
    QFETCH(int, width);
    QFETCH(QString, theme);
    const QStringList faults = focus_walk::walkScreen(*m_sim, screen, width, theme);
    // Each on its own line: a failure message is cut short, and the walks are long.
    for (const QString& fault : faults)
        qInfo().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
}

QTEST_MAIN(TestUiFocusWalk)
#include "test_ui_focus_walk.moc"
