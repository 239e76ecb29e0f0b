// The keyboard's round through what the cashier's screens open over themselves: the bill's
// dialogs, the pick lists, the searches, the cash dialogs and the forms of the settings pane, in
// Serbian Cyrillic. The same checks as the screens' walk (test_ui_focus_walk).
#include "keyboard/keyboard.h"
#include "support/focus_walk_road.h"

#include <memory>

class TestUiFocusWalkDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void tabAndShiftTabVisitTheSameNamedStops_data();
    void tabAndShiftTabVisitTheSameNamedStops();

private:
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiFocusWalkDialogs::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    keyboard::install();
}

void TestUiFocusWalkDialogs::tabAndShiftTabVisitTheSameNamedStops_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("theme"); // a key of the colour table; empty: the default theme
    const auto add = [](const char* screen, std::initializer_list<int> widths, const char* theme = "") {
        for (const int width : widths) {
            if (*theme)
                QTest::addRow("%s %d %s", screen, width, theme)
                    << QString::fromLatin1(screen) << width << QString::fromLatin1(theme);
            else
                QTest::addRow("%s %d", screen, width) << QString::fromLatin1(screen) << width << QString();
        }
    };
    // The bill's: the payment opens in the bill's sheet on the narrow layout, beside the entry
    // from 900 pixels on.
    add("payment", { 450, 900, 1280, 1400 });
    add("detailsDialog", { 450, 1280, 1400 });
    add("discountDialog", { 450, 1280, 1400 });
    add("bill>invoiceTableView", { 450, 1280 });
    add("bill>clearInvoice", { 450, 1280 });
    add("detailsDialog>buyerSearch", { 450, 1280 });
    add("email", { 450, 1280 });
    // The searches, the pick list of a form, the first start's question.
    add("receiptSearch", { 450, 1280, 1400 });
    add("eInvoices>@F3", { 450, 1280 });
    add("eInvoiceReject", { 450, 1280 });
    add("articleForm>articleField_vatGroup", { 450, 1280 });
    add("termsOfUse", { 450, 1280 });
    // The cash register's dialogs and the settings' forms, in the pane of the wide layout.
    add("reports>cashRegisterEntry>cashAction_deposit", { 1280 });
    add("reports>cashRegisterEntry>cashAction_withdraw", { 1280 });
    // On the narrow layout the cash panel stands inline, its actions in its menu.
    add("reports>cashDataMenu#1", { 450 });
    add("reports>cashDataMenu#2", { 450 });
    add("settingsArticles>settingsRow_edit>articlesAdd", { 1280, 1400 });
    add("settingsArticles>settingsRow_categories>categoriesAdd", { 1280, 1400 });
    add("clients>clientsAdd", { 1280, 1400 });
    add("settingsCashiers>cashierAdd", { 1280, 1400 });
    add("settings>settingsEntry_print>settingsRow_printSetup", { 450, 1280 });
    add("settings>settingsEntry_print>settingsRow_invoiceHead", { 450, 1280 });
    // The payment terminal's and the scale's forms, switched on with a device chosen.
    add("settings>settingsEntry_payment_terminal>settingsRow_payment_terminal>settingsRow_usePt>"
        "settingsRow_selectEftPosDevice",
        { 450 });
    add("settings>settingsEntry_others>settingsRow_payment_terminal>settingsRow_usePt>settingsRow_"
        "selectEftPosDevice",
        { 1280 });
    add("settings>settingsEntry_scale>settingsRow_scale>settingsRow_useScale>settingsRow_selectScaleDevice",
        { 450 });
    add("settings>settingsEntry_others>settingsRow_scale>settingsRow_useScale>settingsRow_selectScaleDevice",
        { 1280 });
    // The pick lists and dialogs in the other light themes.
    for (const char* theme : { "blue", "vey" }) {
        add("settings>settingsEntry_others>settingsRow_scale>settingsRow_useScale>settingsRow_selectScaleDevice",
            { 1280 }, theme);
        add("receiptSearch", { 1280 }, theme);
        add("payment", { 1280 }, theme);
    }
}

void TestUiFocusWalkDialogs::tabAndShiftTabVisitTheSameNamedStops()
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

QTEST_MAIN(TestUiFocusWalkDialogs)
#include "test_ui_focus_walk_dialogs.moc"
