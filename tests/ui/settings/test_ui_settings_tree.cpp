// The settings screen: which entries each cashier sees on both renderings, the warranty row, the
// read of the settings map on opening, the back action, the autologin handler (administrators
// only), the wide layout's "others" list, and sections that are not built yet.

#include "screens/help/help_navigation.h"
#include "screens/settings/devices/customer_display_setup.h"
#include "screens/settings/others_settings.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/warranty_card.h"
#include "settings_fixture.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/placeholder_page.h"

#include <QLabel>
#include <QTest>

namespace {

// The tests compare these lists with QCOMPARE, so the order of the keys counts as well as their
// presence. This one holds the fourteen entries an administrator sees on the narrow layout; moving
// or adding an entry on the screen means changing it here too.
const QStringList kAllNarrow { "generalSettings", "invoiceInput", "print", "articles", "eInvoices",
    "pfrSettings", "clients", "salesman", "order", "customerDisplay", "scale", "payment_terminal", "backup",
    "manual" };
// The same list without customerDisplay, scale, payment_terminal and backup, the four entries a
// cloud installation does not offer.
const QStringList kCloudNarrow { "generalSettings", "invoiceInput", "print", "articles", "eInvoices",
    "pfrSettings", "clients", "salesman", "order", "manual" };
// On the wide layout the seven entries from clients to backup are folded into the single "others"
// entry, which leaves eight of the fourteen.
const QStringList kAllWide { "generalSettings", "invoiceInput", "print", "articles", "eInvoices",
    "pfrSettings", "others", "manual" };

// Environment text handed to the fixture. It differs from the plain text used by the non-cloud
// rows only in the CLOUD line, so a changed result can come only from that switch.
const QByteArray kCloudEnv = "SN=SIM-TEST\nCLOUD=true\n";

// Gives null when the current page is of another type, which lets backLeadsHome poll it until the
// home placeholder has arrived.
PlaceholderPage* placeholderOn(Navigator* navigator)
{
    return qobject_cast<PlaceholderPage*>(navigator->currentPage());
}

} // namespace

// Qt Test runs the private slots one by one and repeats a slot for each row of its _data partner.
// Every test builds its own SettingsFixture, puts cashier, device data or preferences into it, and
// only then opens the screen, so the first build already sees that state. The layout flag is
// different: it sits in the AdaptiveLayoutRoute singleton, so tests that set it do so after
// creating the fixture. A failed check returns from the slot at once, which is why pointers are
// verified before they are used.
class TestUiSettingsTree : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void visibility_data();
    void visibility();
    void warrantyRowByExactModel_data();
    void warrantyRowByExactModel();
    void openingReadsTheSettingsMap();
    void failedReadKeepsTheOldMapQuietly();
    void backLeadsHome();
    void autologinOpensLoaderOrLogin();
    void autologinRefusedToNonAdministrator();
    void othersListOnTheWideLayout_data();
    void othersListOnTheWideLayout();
    void unbuiltSectionOpensNothing();
    void wideSectionOpensInSheetOrPane();
    void menuFactoryHasNoNavigationBar();
    void manualOpensTheDocumentation();
    void keyboardOpensATile();
    void clickOnARowsTitleOpensIt();
};

// The column names and types here must match the QFETCH lines in visibility(), and each row
// streams its values in column order: logged in, rights, administrator, cloud, wide, expected
// keys.
void TestUiSettingsTree::visibility_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("cloud");
    QTest::addColumn<bool>("large");
    QTest::addColumn<QStringList>("expected");

    // The generalSettings right alone brings up two sections, since invoiceInput comes along with
    // it; manual needs no right at all.
    const QStringList general { "generalSettings", "invoiceInput", "manual" };
    QTest::newRow("no cashier, narrow")
        << false << QStringList() << false << false << false << QStringList { "manual" };
    // The wide layout keeps "others" even when nobody is logged in, so the expected list has one
    // key more than the narrow row above.
    QTest::newRow("no cashier, wide")
        << false << QStringList() << false << false << true << QStringList { "others", "manual" };
    QTest::newRow("general settings only, narrow")
        << true << QStringList { "generalSettings" } << false << false << false << general;
    QTest::newRow("general settings only, wide")
        << true << QStringList { "generalSettings" } << false << false << true
        << QStringList { "generalSettings", "invoiceInput", "others", "manual" };
    // A cashier holding the salesman right still does not get the salesman entry; the expected
    // list is the same as for no cashier.
    QTest::newRow("salesman right without admin") << true << QStringList { "salesman", "quantity" } << false
                                                  << false << false << QStringList { "manual" };
    QTest::newRow("admin, narrow") << true << QStringList() << true << false << false << kAllNarrow;
    QTest::newRow("admin, wide") << true << QStringList() << true << false << true << kAllWide;
    QTest::newRow("admin, cloud, narrow") << true << QStringList() << true << true << false << kCloudNarrow;
    // Cloud makes no difference to the top level here, because the four dropped entries are inside
    // "others". othersListOnTheWideLayout checks that they are gone from there.
    QTest::newRow("admin, cloud, wide") << true << QStringList() << true << true << true << kAllWide;
    // Cloud wins over rights: of the five rights given, only order still yields an entry. The
    // right is spelled paymentTerminal while the entry's key is payment_terminal.
    QTest::newRow("device rights, cloud")
        << true << QStringList { "customerDisplay", "scale", "paymentTerminal", "backup", "order" } << false
        << true << false << QStringList { "order", "manual" };
}

void TestUiSettingsTree::visibility()
{
    QFETCH(bool, loggedIn);
    QFETCH(QStringList, rights);
    QFETCH(bool, admin);
    QFETCH(bool, cloud);
    QFETCH(bool, large);
    QFETCH(QStringList, expected);

    SettingsFixture f(cloud ? kCloudEnv : QByteArray("SN=SIM-TEST\n"));
    // Without a login the cashier is left as the fixture made it, which is a different case from a
    // cashier who has no rights.
    if (loggedIn)
        f.ds().cashier = SettingsFixture::cashier(rights, admin);
    AdaptiveLayoutRoute::instance().setIsLarge(large);
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    QCOMPARE(screen->shownEntries(), expected);
    // A section's row carries the expand mark on the narrow layouts and an arrow on the wide one.
    if (expected.first() != QLatin1String("manual") && expected.first() != QLatin1String("others"))
        QCOMPARE(screen->entryRow(expected.first())->mark(),
            large ? SettingsTapRow::Mark::arrow : SettingsTapRow::Mark::expand);
}

void TestUiSettingsTree::warrantyRowByExactModel_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<bool>("shown");
    QTest::newRow("TPS900") << "Model: TPS900, SN: 1" << true;
    QTest::newRow("i9100/W") << "Model: i9100/W, SN: 1" << true;
    // TPS9000 begins with TPS900, so a prefix or substring match would show the row here. The
    // model has to be compared as a whole, up to the comma.
    QTest::newRow("a longer model") << "Model: TPS9000, SN: 1" << false;
    QTest::newRow("no model") << "" << false;
}

void TestUiSettingsTree::warrantyRowByExactModel()
{
    QFETCH(QString, info);
    QFETCH(bool, shown);
    SettingsFixture f;
    f.ds().deviceData = Json { { "info", info } };
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    // Checks both directions, the row's presence for the listed models and its absence for the
    // others.
    QCOMPARE(screen->shownEntries().contains(QStringLiteral("warrantyCard")), shown);
    // With the row hidden there is nothing to click, so the card itself is checked only for the
    // matching models.
    if (!shown)
        return;
    QTest::mouseClick(screen->entryRow(QStringLiteral("warrantyCard")), Qt::LeftButton);
    auto* card = qobject_cast<WarrantyCard*>(f.sheetContent());
    QVERIFY(card);
    // No language lookup is active in this suite: the start locale, Serbian for Serbia, reads Cyrillic.
    QVERIFY(card->toPlainText().startsWith(QStringLiteral("Гарантни лист")));
    // The false argument selects the Latin text. This is the raw Markdown, hence the leading "# ",
    // whereas the card above was read as plain text with the heading mark already gone.
    QVERIFY(WarrantyCard::markdown(false).startsWith(QStringLiteral("# Garantni list")));
}

void TestUiSettingsTree::openingReadsTheSettingsMap()
{
    SettingsFixture f;
    // The seed 9 differs from the 4 that the simulator answers, so finding 4 afterwards proves
    // that the value came from the read and not from the old map.
    f.ds().deviceSettings = Json { { "pinLength", 9 } };
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    QVERIFY(f.ds().deviceSettings);
    QCOMPARE((*f.ds().deviceSettings)["pinLength"], Json(4));
    // The seeded map had no such key, so its presence shows that more than pinLength was taken
    // over from the answer.
    QVERIFY((*f.ds().deviceSettings).contains("allowedPaymentTypes"));
}

void TestUiSettingsTree::failedReadKeepsTheOldMapQuietly()
{
    SettingsFixture f;
    f.ds().deviceSettings = Json { { "pinLength", 9 } };
    // The failure must be set up before the screen opens, because opening is what triggers the
    // read.
    f.sim().failNext(
        QStringLiteral("settings"), 500, mwsim::Json { { "message", "down" } }, 1, QStringLiteral("GET"));
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    // A read that got through would have put 4 here, as in openingReadsTheSettingsMap; 9 means the
    // old map survived.
    QCOMPARE((*f.ds().deviceSettings)["pinLength"], Json(9));
    // An answer whose body cannot be read is kept out the same way.
    f.sim().failNextWithText(
        QStringLiteral("settings"), 200, QStringLiteral("<html>"), 1, QStringLiteral("GET"));
    // This time the status is 200, so a good status alone must not be enough to replace the map.
    Settings* again = f.openSettings();
    QVERIFY(again);
    QCOMPARE((*f.ds().deviceSettings)["pinLength"], Json(9));
    // Checked once after both failed openings: neither may leave an alert or a toast behind.
    QVERIFY(f.alertTexts().isEmpty());
    QVERIFY(f.notifier().toasts.isEmpty());
}

void TestUiSettingsTree::backLeadsHome()
{
    SettingsFixture f;
    // A page is put underneath so that going back and going home have different results: a plain
    // pop would uncover "below", and the test would notice.
    f.navigator()->push(new PlaceholderPage(QStringLiteral("Below"), QStringLiteral("below")));
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    // Counted while the settings screen is on top. The same count after Escape means home took its
    // place: a pop would give one page fewer, a push one page more.
    const int pages = f.navigator()->pageCount();
    QTest::keyClick(screen, Qt::Key_Escape);
    PlaceholderPage* home = nullptr;
    // The page change may need the event loop, so the lookup is repeated, with home assigned anew
    // on each try, until a placeholder is on top.
    QTRY_VERIFY((home = placeholderOn(f.navigator())) != nullptr);
    QCOMPARE(home->screenName(), QStringLiteral("HomeLayout"));
    QCOMPARE(f.navigator()->pageCount(), pages);
}

void TestUiSettingsTree::autologinOpensLoaderOrLogin()
{
    SettingsFixture f;
    f.ds().cashier = SettingsFixture::cashier({}, true);
    // Post-print logout starts switched on both in the preferences and in the running state, so
    // that the checks below can see each of them go off.
    f.prefs().set(pref::postPrintLogout, true);
    f.ds().postPrintLogout = true;
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    SettingsRows* rows = SettingsFixture::openTile(screen, QStringLiteral("generalSettings"));
    QVERIFY(rows);
    ToggleSwitch* autologin = rows->switchOf(QStringLiteral("autologin"));
    QVERIFY(autologin);
    QVERIFY(!autologin->isChecked());

    // The checks that follow do not wait, so the handler has to finish writing the preferences and
    // changing the page before click() returns.
    autologin->click();
    QCOMPARE(f.prefs().getString(QStringLiteral("prefAutologinEnabled")), QStringLiteral("enabled"));
    // Post-print logout goes off with it, in the store and in the running application.
    QCOMPARE(f.prefs().getString(QStringLiteral("postPrintLogout")), QStringLiteral("disabled"));
    QVERIFY(!f.ds().postPrintLogout);
    QCOMPARE(placeholderOn(f.navigator())->routeName(), QStringLiteral("loading"));
    // The switch is read here and clicked again below, although another page is now on top: the
    // settings screen has to stay alive beneath it.
    QVERIFY(autologin->isChecked());
    // While autologin is on, post-print logout cannot be switched back on, which keeps the two
    // from being active together.
    QVERIFY(!rows->switchOf(QStringLiteral("postPrintLogout"))->isEnabled());

    // Switching off takes the other route: to the login page instead of the loader.
    autologin->click();
    QCOMPARE(f.prefs().getString(QStringLiteral("prefAutologinEnabled")), QStringLiteral("disabled"));
    QCOMPARE(placeholderOn(f.navigator())->routeName(), QStringLiteral("login"));
}

void TestUiSettingsTree::autologinRefusedToNonAdministrator()
{
    SettingsFixture f;
    // The generalSettings right is enough to reach the switch, but the cashier is not an
    // administrator, so the refusal has to come from the handler and not from a hidden row.
    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("generalSettings") });
    f.prefs().set(pref::postPrintLogout, true);
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    SettingsRows* rows = SettingsFixture::openTile(screen, QStringLiteral("generalSettings"));
    QVERIFY(rows);
    ToggleSwitch* autologin = rows->switchOf(QStringLiteral("autologin"));
    const int pages = f.navigator()->pageCount();

    autologin->click();
    // The alert may appear only after the event loop has run, hence the waiting comparison. Its
    // text is the bare key because no translation is loaded.
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("autologinAdminOnly") });
    // The key must be missing altogether; even a stored "disabled" would mean that the refused
    // click had written something.
    QVERIFY(!f.prefs().contains(QStringLiteral("prefAutologinEnabled")));
    QCOMPARE(f.prefs().getString(QStringLiteral("postPrintLogout")), QStringLiteral("enabled"));
    // The click flips the switch first, so the handler has to turn it back for the display to
    // agree with the stored state.
    QVERIFY(!autologin->isChecked());
    QCOMPARE(f.navigator()->pageCount(), pages);
    QCOMPARE(f.navigator()->currentPage(), screen);
}

void TestUiSettingsTree::othersListOnTheWideLayout_data()
{
    QTest::addColumn<bool>("cloud");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("admin") << false << true
                           << QStringList { "clients", "salesman", "order", "customerDisplay", "scale",
                                  "payment_terminal", "backup" };
    QTest::newRow("admin, cloud") << true << true << QStringList { "clients", "salesman", "order" };
    // The "others" entry can be opened without any rights, and its list is then empty.
    QTest::newRow("no rights") << false << false << QStringList();
}

void TestUiSettingsTree::othersListOnTheWideLayout()
{
    QFETCH(bool, cloud);
    QFETCH(bool, admin);
    QFETCH(QStringList, expected);
    SettingsFixture f(cloud ? kCloudEnv : QByteArray("SN=SIM-TEST\n"));
    f.ds().cashier = SettingsFixture::cashier({}, admin);
    AdaptiveLayoutRoute::instance().setIsLarge(true);
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    // On the wide layout this opens a sheet holding a SettingsPage, whose body is the
    // OthersSettings list.
    QTest::mouseClick(screen->entryRow(QStringLiteral("others")), Qt::LeftButton);
    auto* page = qobject_cast<SettingsPage*>(f.sheetContent());
    QVERIFY(page);
    auto* others = qobject_cast<OthersSettings*>(page->body());
    QVERIFY(others);
    QCOMPARE(others->shownKeys(), expected);
    // The list is empty for the cashier without rights, so there is no order row to go on with.
    if (!admin)
        return;
    // The order entry opens the order form at once.
    QTest::mouseClick(others->row(QStringLiteral("order")), Qt::LeftButton);
    // The sheet content is fetched again because the click has put another page there. That page
    // is named after defaultOrderType, not after the entry's key "order".
    auto* order = qobject_cast<SettingsPage*>(f.sheetContent());
    QVERIFY(order);
    QCOMPARE(order->objectName(), QStringLiteral("settingsPage_defaultOrderType"));
}

void TestUiSettingsTree::unbuiltSectionOpensNothing()
{
    SettingsFixture f;
    f.ds().cashier = SettingsFixture::cashier({}, true);
    // A section whose rows are not plugged in (the print section, taken out again here).
    SettingsTree::setRows(QStringLiteral("print"), {});
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    // Narrow: the tile opens with no rows. Wide: nothing opens.
    QTest::mouseClick(screen->entryRow(QStringLiteral("print")), Qt::LeftButton);
    QVERIFY(!screen->tileRows(QStringLiteral("print")));
    // The mark changes to collapse even though tileRows() is null: the tile counts as open, it
    // just has nothing to show.
    QCOMPARE(screen->entryRow(QStringLiteral("print"))->mark(), SettingsTapRow::Mark::collapse);
    AdaptiveLayoutRoute::instance().setIsLarge(true);
    // The flag was changed with the screen already open, so the entries are refreshed for the wide
    // layout, and the row is looked up again afterwards instead of being kept from before.
    screen->refresh();
    // Counted after the refresh, so that only the click can change the number. The empty history
    // checked below rules out the secondary pane as well as a sheet.
    const int overlays = f.navigator()->overlayCount();
    QTest::mouseClick(screen->entryRow(QStringLiteral("print")), Qt::LeftButton);
    QCOMPARE(f.navigator()->overlayCount(), overlays);
    QVERIFY(AdaptiveLayoutRoute::instance().history().isEmpty());
}

void TestUiSettingsTree::wideSectionOpensInSheetOrPane()
{
    SettingsFixture f;
    f.ds().cashier = SettingsFixture::cashier({}, true);
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    route.setIsLarge(true);
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    QTest::mouseClick(screen->entryRow(QStringLiteral("generalSettings")), Qt::LeftButton);
    auto* general = qobject_cast<SettingsPage*>(f.sheetContent());
    QVERIFY(general);
    QCOMPARE(general->objectName(), QStringLiteral("settingsPage_generalSettings"));
    // Escape closes the sheet.
    QTest::keyClick(general, Qt::Key_Escape);
    // Closing is not immediate, and the article section is opened only once the sheet is gone, so
    // that the two targets cannot be confused.
    QTRY_VERIFY(!f.sheetContent());
    // The article section opens in the secondary pane.
    QTest::mouseClick(screen->entryRow(QStringLiteral("articles")), Qt::LeftButton);
    QVERIFY(route.current());
    auto* articles = qobject_cast<SettingsPage*>(route.current()->page.data());
    QVERIFY(articles);
    auto* rows = qobject_cast<SettingsRows*>(articles->body());
    // The extra parentheses around the list are needed: the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    QCOMPARE(rows->shownKeys(),
        (QStringList { "edit", "categories", "vatGroups", "addQuantity", "subQuantity", "setQuantity" }));
}

void TestUiSettingsTree::menuFactoryHasNoNavigationBar()
{
    SettingsFixture f;
    // The built widget is not put on the navigator, so the unique_ptr owns it, and screen is only
    // a typed view of the same object.
    std::unique_ptr<QWidget> body(MenuScreens::build(MyNavigation::kSettings, false));
    auto* screen = qobject_cast<Settings*>(body.get());
    QVERIFY(screen);
    QVERIFY(!screen->navigationBar());
    // The counterpart: the same screen opened as a route does carry the bar, so the difference
    // lies in how it is opened.
    Settings* route = f.openSettings();
    QVERIFY(route && route->navigationBar());
}

void TestUiSettingsTree::manualOpensTheDocumentation()
{
    SettingsFixture f("SN=SIM-TEST\nMW_DOC_URL=https://docs.example/\n");
    QList<QUrl> opened;
    // Replaces the launcher with one that records the address and reports success, so no browser
    // starts. The lambda keeps a reference to opened, which must therefore outlive its use.
    setUrlLauncher([&opened](QUrl url) -> QCoro::Task<bool> {
        opened << url;
        co_return true;
    });
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    QTest::mouseClick(screen->entryRow(QStringLiteral("manual")), Qt::LeftButton);
    QTRY_COMPARE(opened.size(), 1);
    // Reset before the address is compared, so that a mismatch, which leaves the function early,
    // does not leave the recording launcher in place.
    resetUrlLauncher();
    // The result is the base from MW_DOC_URL with "index.html#" added to it.
    QCOMPARE(opened.first(), QUrl(QStringLiteral("https://docs.example/index.html#")));
}

void TestUiSettingsTree::keyboardOpensATile()
{
    SettingsFixture f;
    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("generalSettings") });
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    SettingsTapRow* general = screen->entryRow(QStringLiteral("generalSettings"));
    // Nothing was clicked: the first entry has to take the focus by itself once the screen is up.
    QTRY_VERIFY(general->hasFocus());
    QTest::keyClick(general, Qt::Key_Return);
    QVERIFY(screen->tileRows(QStringLiteral("generalSettings")));
    QVERIFY(screen->tileRows(QStringLiteral("generalSettings"))->isVisible());
    // Tab moves into the tile's rows; Space on a switch row turns it.
    QTest::keyClick(general, Qt::Key_Tab);
    // Sent to whichever widget the first Tab reached; it takes two Tabs from the tile's header to
    // get to the autologin row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* autologinRow
        = screen->tileRows(QStringLiteral("generalSettings"))->row(QStringLiteral("autologin"));
    QCOMPARE(QApplication::focusWidget(), autologinRow);
    // Return goes to the header again although the focus is inside the rows. Closing hides them
    // without removing them, so tileRows() still returns an object afterwards.
    QTest::keyClick(general, Qt::Key_Return);
    QVERIFY(!screen->tileRows(QStringLiteral("generalSettings"))->isVisible());
}

// The shell's body is a selection area; a click on a row's title still taps the row, on the
// narrow and on the wide layout.
void TestUiSettingsTree::clickOnARowsTitleOpensIt()
{
    SettingsFixture f;
    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("customerDisplay") }, true);
    // Here the layout follows the window: 450 pixels wide gives the narrow one, and no test code
    // sets the flag.
    Settings* screen = f.openShellSettings(450, 800);
    QVERIFY(screen);
    // The click lands on the label instead of the row, so it fails if the surrounding selection
    // area swallows it.
    QTest::mouseClick(screen->entryRow(QStringLiteral("customerDisplay"))->titleLabel(), Qt::LeftButton);
    QVERIFY(screen->tileRows(QStringLiteral("customerDisplay")));
    QVERIFY(screen->tileRows(QStringLiteral("customerDisplay"))->isVisible());

    // Widening the same window must switch the open screen over by itself, so both the flag and
    // the "others" row are waited for.
    f.window().resize(1280, 800);
    QTRY_VERIFY(AdaptiveLayoutRoute::instance().isLarge());
    QTRY_VERIFY(screen->entryRow(QStringLiteral("others"))->isVisible());
    QTest::mouseClick(screen->entryRow(QStringLiteral("others"))->titleLabel(), Qt::LeftButton);
    OthersSettings* others = nullptr;
    QTRY_VERIFY((others = f.window().findChild<OthersSettings*>()) && others->isVisible());
    auto* link = qobject_cast<SettingsTapRow*>(others->row(QStringLiteral("customerDisplay")));
    QVERIFY(link);
    // The same title click, now on a row inside the sheet; it leads to the customer display form.
    QTest::mouseClick(link->titleLabel(), Qt::LeftButton);
    QTRY_VERIFY(f.window().findChild<CustomerDisplaySetup*>());
}

// Generates main() with an application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestUiSettingsTree)
#include "test_ui_settings_tree.moc"
