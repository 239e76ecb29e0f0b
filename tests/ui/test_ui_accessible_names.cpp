// What a screen reader hears on the cashier's screens: every button that shows no caption of its
// own (an icon, a painted key) has a name, in Serbian Cyrillic, and the painted ones are buttons;
// the stops of a dialog have names apart; the options of a pick list and the switch rows of the
// settings say their state.
#include "layouts/tabs_container.h"
#include "localization/json_translator.h"
#include "screens/catalogue/article_edit.h"
#include "screens/catalogue/clients/clients_list.h"
#include "screens/invoice/current_invoice.h"
#include "screens/invoice/details_dialog.h"
#include "screens/invoice/details_menu.h"
#include "screens/invoice/e_invoice_date_field.h"
#include "screens/invoice/invoice_sheets.h"
#include "screens/invoice/payment_dialog.h"
#include "screens/invoice/print_panel.h"
#include "screens/reports/cash_data.h"
#include "screens/reports/financial_params.h"
#include "screens/reports/print_params.h"
#include "screens/sales/input_bill.h"
#include "screens/sales/legacy_input_bill.h"
#include "screens/sales/positions/horeca_positions.h"
#include "screens/sales/tiles/shortcut_size_slider.h"
#include "screens/settings/cloud_files_list.h"
#include "screens/settings/cloud_files_model.h"
#include "screens/settings/devices/customer_display_setup.h"
#include "screens/settings/devices/pt_setup.h"
#include "screens/settings/devices/scale_setup.h"
#include "screens/settings/e_invoice/e_invoice_tax_list.h"
#include "screens/settings/fiscal/vpfr_form.h"
#include "screens/settings/general_settings.h"
#include "screens/settings/invoice_input_settings.h"
#include "screens/settings/invoice_types_form.h"
#include "screens/settings/payment_types_form.h"
#include "screens/settings/printing/invoice_print_data.h"
#include "screens/settings/printing/multi_line_field.h"
#include "screens/settings/printing/print_setup.h"
#include "screens/settings/settings_rows.h"
#include "screens/transactions/number_search.h"
#include "screens/transactions/transaction_list.h"
#include "screens/transactions/transaction_preview.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "support/demo_shop_window.h"
#include "support/sim_harness.h"
#include "support/typed_line.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "utils/text_controller.h"
#include "widgets/articles/article_form.h"
#include "widgets/articles/article_route_arguments.h"
#include "widgets/articles/articles_list_model.h"
#include "widgets/articles/articles_list_view.h"
#include "widgets/articles/categories_list.h"
#include "widgets/date_range_picker.h"
#include "widgets/email_dialog.h"
#include "widgets/home/main_input.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/navigation_rail.h"
#include "widgets/select_dialog.h"
#include "widgets/toggle_switch.h"
#include "widgets/viewers/pdf_view_page.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <memory>

namespace {

// The demo shop's window with every optional button of the bill entry shown (positions, drawer,
// scale, print menu), in Serbian Cyrillic.
class SpokenScreensRoad : public DemoShopWindow {
public:
    // The preferences and the translator are set from a callback handed to the base class, because
    // this constructor's own body runs only when the base is complete. The callback holds
    // inputType by reference, so it may run only while the caller's string lives.
    SpokenScreensRoad(SimHarness& sim, int width, const QString& inputType)
        : DemoShopWindow(sim, width, 800, [&inputType] {
            const auto& prefs = DataService::instance().prefs;
            prefs->setString(QStringLiteral("billInputType"), inputType);
            prefs->set(pref::openAccounts, true);
            prefs->set(pref::openDrawer, true);
            prefs->set(pref::prefScaleEnabled, true);
            prefs->set(pref::prefPrintEnabled, true);
            // Language and country are given and the field between them stays empty; this choice
            // yields the Cyrillic texts that the literals in the tests below are compared with.
            Translator::install(JsonTranslator::load(
                QStringLiteral(":/translations"), { QStringLiteral("sr"), {}, QStringLiteral("RS") }));
        })
    {
    }
    // Takes the translator away so that a later road does not inherit it, also after
    // labelNamesFollowTheLanguage, which replaces it with the English one. This body runs before
    // the base class takes its own members down.
    ~SpokenScreensRoad() { Translator::install(nullptr); }
};

// What a screen reader announces for `widget`: its role and its name.
QString spokenAs(QWidget* widget)
{
    // The role is printed as its number, so a button without a name reads: role 43, name "". A
    // widget without an interface reads as "nothing".
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return QStringLiteral("nothing");
    return QStringLiteral("role %1, name \"%2\"").arg(int(face->role())).arg(face->text(QAccessible::Name));
}

// The shown buttons under `root` that show no caption of their own, and the painted widgets that
// act as buttons (the total button, keypad keys), which a screen reader would announce without a
// name, or not as a button.
QStringList unnamedButtons(QWidget* root)
{
    // Searches all levels below root and keeps one line of text for each fault, so a failing test
    // lists the faulty buttons together and not just the first.
    QStringList found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        auto* button = qobject_cast<QAbstractButton*>(widget);
        // The classes are matched by name as text, so no header is needed, but a renamed class
        // would drop out of this check without an error.
        const bool painted = widget->inherits("MainButton") || widget->inherits("KeyboardButton");
        // A button with a caption is passed over, since its text already gives it a name. A
        // caption of nothing but spaces counts as none.
        if (!painted && !(button && button->text().trimmed().isEmpty()))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        const bool named = face && !face->text(QAccessible::Name).trimmed().isEmpty();
        // A QAbstractButton is accepted in whatever role it reports, as a check box has a role of
        // its own. The painted keys are plain widgets to Qt and must report the button role
        // themselves.
        const bool isButton = face && (button || face->role() == QAccessible::Button);
        if (!named || !isButton) {
            const QString parent = widget->parentWidget() ? widget->parentWidget()->objectName() : QString();
            found.append(QStringLiteral("%1 \"%2\" in \"%3\": %4")
                             .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), parent,
                                 spokenAs(widget)));
        }
    }
    return found;
}

// The button at `path` under `root`: its object name, or "parent/button" where several share a name.
QAbstractButton* buttonAt(QWidget* root, const QString& path)
{
    // "receiptText_header/receiptTextClear" finds the header's row first and then the clear button
    // in it; the bare name could give the button of another row. Both searches go through all
    // levels, so steps between the two names can be left out. With more than two names only the
    // last is used, from root. The result is null if either is not found.
    const QStringList names = path.split(QLatin1Char('/'));
    QWidget* parent = root;
    if (names.size() == 2)
        parent = root->findChild<QWidget*>(names.first());
    return parent ? parent->findChild<QAbstractButton*>(names.last()) : nullptr;
}

// What a screen reader hears of the entries of `menu`, as the menu's children.
QStringList spokenEntries(QMenu* menu)
{
    QStringList spoken;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
    // A text of its own in the list makes the comparison with the menu's actions fail with
    // something readable.
    if (!face)
        return { QStringLiteral("no interface") };
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* entry = face->child(i);
        const bool item = entry && entry->role() == QAccessible::MenuItem;
        // A child that is no menu item keeps its place in the list, so the position of a
        // difference in a failed comparison is the position in the menu.
        spoken << (item ? entry->text(QAccessible::Name) : QStringLiteral("not an entry"));
    }
    return spoken;
}

// The shown Tab stops under `root` that a screen reader would announce without a name, or with the
// name of another stop.
QStringList stopsNotNamedApart(QWidget* root)
{
    // Collects the stops under their spoken names. Two buttons that are both called "X" share one
    // key and come out as one fault naming both; stops without a name gather under the empty key.
    QHash<QString, QStringList> byName;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Tests the Tab bit: StrongFocus contains it, ClickFocus does not. A widget with a focus
        // proxy hands the keyboard on, so the proxy is what gets looked at, as a widget of its
        // own.
        if (!widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus)
            || widget->focusProxy())
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
        byName[name] << QStringLiteral("%1 \"%2\"")
                            .arg(
                                QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
    }
    QStringList found;
    for (auto it = byName.constBegin(); it != byName.constEnd(); ++it) {
        // The empty name is a fault even for a single stop, any other name from two stops on.
        // QHash keeps no order, so the lines may change places between runs.
        if (it.key().isEmpty() || it.value().size() > 1)
            found << QStringLiteral("\"%1\": %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    }
    return found;
}

// The widget at `path` under `root`: its object name, or "parent/child" where several share a name.
QWidget* widgetAt(QWidget* root, const QString& path)
{
    // Follows the same path rules as buttonAt but accepts any widget: input fields, pick lists and
    // the like.
    const QStringList names = path.split(QLatin1Char('/'));
    QWidget* parent = names.size() == 2 ? root->findChild<QWidget*>(names.first()) : root;
    return parent ? parent->findChild<QWidget*>(names.last()) : nullptr;
}

// The translations of `keys` ("rest+cash"), joined as a name that says what acts on what.
QString composedName(const QString& keys)
{
    // In Serbian "card+paymentTypesActive" becomes "Картица: Активни". A single key has no
    // separator to add and gives the plain translation.
    QStringList parts;
    for (const QString& key : keys.split(QLatin1Char('+')))
        parts << translate(key);
    return parts.join(QStringLiteral(": "));
}

// What a screen reader would meet wrongly among the shown Tab stops under `root`: a stop without a
// name (a field's hint is no name: Qt hands it over as a description), and a pick list with an
// entry that says nothing.
QStringList namingFaults(QWidget* root)
{
    // Unlike stopsNotNamedApart this also looks at disabled stops and lets equal names pass; what
    // it adds is a look into the entries of pick lists.
    QStringList found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy())
            continue;
        const QString what = QStringLiteral("%1 \"%2\"")
                                 .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            found << what + QStringLiteral(": no name");
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // Goes through all entries, not just the current one, since each can become what the
            // list is heard by. The index in the message counts from 0.
            for (int i = 0; i < combo->count(); ++i) {
                if (combo->itemText(i).trimmed().isEmpty())
                    found << what + QStringLiteral(": entry %1 says nothing").arg(i);
            }
        }
    }
    return found;
}

} // namespace

// Each test builds its own road, and with it a new window, over the one simulator. Data rows name
// a screen or a dialog by a string, which open and openDialog turn into a widget, or into null
// when it did not come up; the tests then ask Qt's accessibility interfaces what they would
// announce. The services behind DataService are shared state, so a test sets the rights or the
// invoice it needs after its road exists.
class TestUiAccessibleNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void buttonsAreNamed_data();
    void buttonsAreNamed();
    void backupDetailsAreReadable();
    void unavailableMenuItemsAreAnnounced_data();
    void unavailableMenuItemsAreAnnounced();
    void popupMenuEntriesAreReadable_data();
    void popupMenuEntriesAreReadable();
    void dialogStopsAreNamedApart_data();
    void dialogStopsAreNamedApart();
    void pickListOptionsSayWhichIsChosen();
    void pickListsSayWhatTheyChoose_data();
    void pickListsSayWhatTheyChoose();
    void calendarPartsAreNamed();
    void switchRowIsAnnouncedAsASwitch_data();
    void switchRowIsAnnouncedAsASwitch();
    void formStopsAreNamedByTheirLabels_data();
    void formStopsAreNamedByTheirLabels();
    void labelNamesFollowTheLanguage();

private:
    // Opens `screen` on a logged-in road and gives the widget to look through.
    QWidget* open(SpokenScreensRoad& road, const QString& screen);
    // Opens the dialog or form `dialog` on a logged-in road and gives it.
    QWidget* openDialog(SpokenScreensRoad& road, const QString& dialog);
    // The five shown main-menu items: the bottom bar's when it shows, else the rail's.
    static QList<QToolButton*> menuItems(SpokenScreensRoad& road);

    // Started once and shared by the tests. The roads that refer to it are locals of the test
    // functions, so they are gone before it is.
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiAccessibleNames::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    // When initTestCase fails, Qt Test runs none of the test functions, so a simulator that did
    // not start gives one failure with its own error text.
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
}

// There are two kinds of rows. Without a button name the whole screen is searched for nameless
// buttons; with one, only that button is compared with the translation of its key, and with a
// description where the row gives one.
void TestUiAccessibleNames::buttonsAreNamed_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("inputType");
    // A button whose name must be a given translation; none: every button of the screen is looked at.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    // The key of the button's accessible description; none: not looked at.
    QTest::addColumn<QString>("descriptionKey");
    // The defaults let a sweep row name just its screen and width. The values are streamed in the
    // order in which the columns were added, so a new column needs its value at the same place
    // here.
    const auto row = [](const char* name, const char* screen, int width, const char* inputType = "standard",
                         const char* button = "", const char* key = "", const char* descriptionKey = "") {
        QTest::newRow(name) << QString::fromUtf8(screen) << width << QString::fromUtf8(inputType)
                            << QString::fromUtf8(button) << QString::fromUtf8(key) << QString::fromUtf8(descriptionKey);
    };
    row("bill entry and total button, 450", "home", 450);
    row("keypad, 900", "home", 900, "legacy");
    row("current invoice with a line, 1400", "invoice", 1400);
    row("payment dialog, 1400", "payment", 1400);
    row("transactions, 900", "transactions", 900);
    row("articles list, 1400", "articles", 1400);
    row("clients page, 450", "clients", 450);
    row("clients sheet with back, 1400", "clientsBack", 1400);
    row("reports with the cash panel, 450", "reports", 450);
    row("receipt preview, 900", "receiptPreview", 900);
    row("e-invoice PDF page, 1400", "pdfPage", 1400);
    row("receipt texts, 900", "receiptTexts", 900);
    // From here on each row names one button, so the test compares that button and leaves the
    // sweep out.
    row("receipt list refresh", "transactions", 900, "standard", "refreshTransactions", "refresh");
    row("receipt list order", "transactions", 900, "standard", "orderTransactions", "eInvoicesOrder");
    row("cash panel menu", "reports", 450, "standard", "cashDataMenu", "cashRegister");
    row("receipt preview actions", "receiptPreview", 900, "standard", "actionsMenu", "actions");
    row("PDF page actions", "pdfPage", 1400, "standard", "actionsMenu", "actions");
    row("PDF page attachments", "pdfPage", 1400, "standard", "attachmentsMenu", "attachments");
    // The three text rows each hold a receiptTextClear, so the path names the row as well. All
    // three are called by the same word for deleting; the description says which text goes.
    row("header text clear", "receiptTexts", 900, "standard", "receiptText_header/receiptTextClear", "delete",
        "invoiceHeaderText");
    row("footer text clear", "receiptTexts", 900, "standard", "receiptText_footer/receiptTextClear", "delete",
        "invoiceFootText");
    row("discount text clear", "receiptTexts", 900, "standard", "receiptText_discount/receiptTextClear", "delete",
        "invoiceDiscountText");
    row("category shortcut fill", "shortcutBar", 900, "standard", "shortcutsCategories", "populateCategories");
    // Each image's clear button says which image it clears; the sort button says what it does.
    row("memorandum clear", "receiptTexts", 900, "standard", "receiptImage_memo/receiptImageClear",
        "delete+memorandumImage");
    row("header image clear", "receiptTexts", 900, "standard", "receiptImage_header/receiptImageClear",
        "delete+invoiceHeaderImage");
    row("footer image clear", "receiptTexts", 900, "standard", "receiptImage_footer/receiptImageClear",
        "delete+invoiceFooterImage");
    row("client list sort", "clients", 450, "standard", "clientsSort", "sortBy+clientName");
    // The client form's buyer-ID type shows only its code, or "-".
    row("client form buyer-ID type", "clientsBack", 1400, "standard", "buyerIdType", "sifra+buyerId");
}

void TestUiAccessibleNames::buttonsAreNamed()
{
    QFETCH(QString, screen);
    QFETCH(int, width);
    QFETCH(QString, inputType);
    QFETCH(QString, button);
    QFETCH(QString, key);
    QFETCH(QString, descriptionKey);
    SpokenScreensRoad road(*m_sim, width, inputType);
    // The login comes first because the screens that open() reaches start from the bill entry that
    // a cashier sees afterwards.
    QVERIFY(road.loginByKeyboard(QStringLiteral("1111")));
    QWidget* root = open(road, screen);
    // A null root covers a screen that did not appear in time as well as a name that open() does
    // not know.
    QVERIFY2(root, qPrintable(screen + QStringLiteral(" did not open")));
    QTest::qWait(100);

    if (!button.isEmpty()) {
        // An absent button gives null and fails here with the check, before its interface is asked
        // for.
        QAbstractButton* named = buttonAt(root, button);
        QVERIFY(named && named->isVisible());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(named);
        QVERIFY(face);
        // For "delete+memorandumImage" the expected name is the two translations with a colon
        // between them, so a button that only says that it deletes does not pass.
        QCOMPARE(face->text(QAccessible::Name), composedName(key));
        if (!descriptionKey.isEmpty())
            QCOMPARE(face->text(QAccessible::Description), translate(descriptionKey));
        return;
    }
    // Takes in all that hangs under the window, so the main menu around the screen is checked in
    // each of these rows too.
    const QStringList unnamed = unnamedButtons(road.window.get());
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("\n") + unnamed.join(QStringLiteral("\n"))));
}

void TestUiAccessibleNames::backupDetailsAreReadable()
{
    SpokenScreensRoad road(*m_sim, 900, QStringLiteral("standard"));
    // The same moment as in the JSON text below. The expected description formats it with the
    // model's own timeText, so the result does not depend on the time zone of the machine.
    const QDateTime created(QDate(2026, 3, 1), QTime(22, 30, 5), QTimeZone::utc());
    // 1572864 bytes are 1.5 times 1024 times 1024 and are shown as 1.50MB. The second file has
    // neither size nor time, which is the case of the empty description.
    const QList<CloudFileInfo> files = cloudFilesInfoListFromJson(
        "[{\"name\":\"a.bak\",\"size\":1572864,\"createdAt\":\"2026-03-01T22:30:05Z\"},{\"name\":\"b.bak\"}]");
    // The list gets its files through the constructor, so this test needs no login and no answer
    // from the simulator.
    auto* list = new CloudFilesList(files);
    road.window->navigator()->push(list);
    QVERIFY(road.waitForShown<CloudFilesList>());

    // The date and size are painted; a screen reader reads them from the card's description.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list->view());
    QVERIFY(view);
    QCOMPARE(view->childCount(), 2);
    QAccessibleInterface* first = view->child(0);
    QVERIFY(first);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("a.bak"));
    QCOMPARE(first->text(QAccessible::Description),
        QStringLiteral("Направљено: %1, Величина: 1.50MB").arg(CloudFilesModel::timeText(created)));
    // A backup without time or size has nothing more to say.
    QCOMPARE(view->child(1)->text(QAccessible::Name), QStringLiteral("b.bak"));
    QCOMPARE(view->child(1)->text(QAccessible::Description), QString());
}

// The two widths lead menuItems into its two branches, so the same expectations are held against
// the bar and the rail.
void TestUiAccessibleNames::unavailableMenuItemsAreAnnounced_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("bottom bar, 450") << 450;
    QTest::newRow("navigation rail, 1400") << 1400;
}

// Changes the cashier's rights while the menu is on screen, makes it draw anew by choosing another
// entry, and then compares role, name, state and actions of the five items.
void TestUiAccessibleNames::unavailableMenuItemsAreAnnounced()
{
    QFETCH(int, width);
    SpokenScreensRoad road(*m_sim, width, QStringLiteral("standard"));
    QVERIFY(road.loginByKeyboard(QStringLiteral("1111")));
    // The cashier holds no right to the reports; the menu drawn next shows them grey.
    Cashier& cashier = *DataService::instance().cashier;
    // Both lines are needed: at the end of the test the admin flag alone makes the reports
    // available again, with the rights left as they are here.
    cashier.isAdmin = false;
    // Info and settings are not in the list either, yet the loop below expects only the reports to
    // be unavailable.
    cashier.accessRights = Json { { "invoice", { { "view", true } } }, { "transactions", { { "view", true } } } };
    // The selected entry tells a newly drawn menu from the one before it. The items are fetched
    // again on each try, and the count of five rules out a moment when neither bar nor rail is
    // shown.
    const auto drawnWithSelected = [&road](int selected) {
        const QList<QToolButton*> items = menuItems(road);
        return items.size() == 5 && items.at(selected)->property("selected").toBool();
    };
    // Choosing the info entry gives the wait below something to recognise: without a change of
    // selection it could pass on a menu drawn with the old rights.
    AdaptiveLayoutRoute::instance().setSelectedMenu(MyNavigation::kInfo);
    AdaptiveLayoutRoute::instance().updateClients();
    QTRY_VERIFY_WITH_TIMEOUT(drawnWithSelected(MyNavigation::kInfo), 5000);

    // Taken only after the wait, so that these are the buttons of the new menu and not those of
    // the earlier one.
    const QList<QToolButton*> items = menuItems(road);
    // The keys stand in the order of the menu indexes. The reports are at index 2, and the check
    // of the unavailable item relies on MyNavigation::kReports being that same number.
    const QStringList labels { "homepage", "transactions", "reports", "info", "settings" };
    for (int i = 0; i < items.size(); ++i) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(items.at(i));
        QVERIFY(face);
        const QString item = labels.at(i);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), translate(item));
        const bool unavailable = i == MyNavigation::kReports;
        QVERIFY2(face->state().disabled == unavailable, qPrintable(item));
        const QStringList actions = face->actionInterface()->actionNames();
        // Compares two truths, so it fails both when the unavailable item still offers the press
        // action and when an available one lacks it.
        QVERIFY2(actions.contains(QAccessibleActionInterface::pressAction()) == !unavailable, qPrintable(item));
        // Still in the Tab order: the keyboard passes it as before.
        QVERIFY(items.at(i)->focusPolicy() & Qt::TabFocus);
    }
    // With the right given back the item is available again.
    cashier.isAdmin = true;
    // Info is selected at this point, so the settings entry is chosen this time; the wait can then
    // tell this drawing from the last.
    AdaptiveLayoutRoute::instance().setSelectedMenu(MyNavigation::kSettings);
    AdaptiveLayoutRoute::instance().updateClients();
    QTRY_VERIFY_WITH_TIMEOUT(drawnWithSelected(MyNavigation::kSettings), 5000);
    QVERIFY(!QAccessible::queryAccessibleInterface(menuItems(road).at(MyNavigation::kReports))->state().disabled);
}

void TestUiAccessibleNames::popupMenuEntriesAreReadable_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("nameKey");
    QTest::newRow("invoice details") << "details" << "details";
    QTest::newRow("send options") << "sendOptions" << "sendOptions";
    QTest::newRow("position menu") << "position" << "position";
}

// Opens each menu the way its own screen does, then reads it twice: from the menu down to its
// entries, and from the application down to the menu.
void TestUiAccessibleNames::popupMenuEntriesAreReadable()
{
    QFETCH(QString, menu);
    QFETCH(QString, nameKey);
    SpokenScreensRoad road(*m_sim, 1400, QStringLiteral("standard"));
    QVERIFY(road.loginByKeyboard(QStringLiteral("1111")));
    // The menu belongs to the widget that opened it. The pointer turns null if it is deleted while
    // events run, so the checks below don't touch a menu that went.
    QPointer<QMenu> popup;
    if (menu == QLatin1String("position")) {
        auto* grid = new HorecaPositions;
        road.window->navigator()->push(grid);
        // The menu is opened for the first position, so the grid must have at least one row loaded
        // before index (0, 0) means anything.
        QTRY_VERIFY_WITH_TIMEOUT(grid->isVisible() && grid->view()->model()->rowCount() > 0, 5000);
        grid->openMenuFor(0, grid->view()->visualRect(grid->view()->model()->index(0, 0)).center());
        popup = grid->openMenu();
    } else {
        QVERIFY(open(road, QStringLiteral("invoice")));
        if (menu == QLatin1String("details")) {
            auto* details = road.waitForShown<DetailsMenu>();
            QVERIFY(details);
            QTest::mouseClick(details, Qt::LeftButton);
            popup = details->menu();
        } else {
            auto* panel = road.waitForShown<PrintPanel>();
            QVERIFY(panel);
            QTest::mouseClick(panel->menuButton(), Qt::LeftButton);
            popup = panel->sendMenu();
        }
    }
    QVERIFY(popup);
    QTRY_VERIFY(popup->isVisible());
    // The action texts are the expected names, compared place by place. A separator would stand
    // here as an empty text and in spokenEntries as "not an entry", so this holds for menus made
    // of plain entries only.
    QStringList shown;
    for (QAction* action : popup->actions())
        shown << action->text();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(spokenEntries(popup), shown);
    // A screen reader walking from the application reaches the open menu, named, and its focus.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(popup.data());
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), translate(nameKey));
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    // The link is checked in both directions, from the application to the child and from the menu
    // to its parent, since a screen reader may walk either way.
    const int index = application->indexOfChild(face);
    QVERIFY(index >= 0);
    QCOMPARE(application->child(index), face);
    QCOMPARE(face->parent(), application);
    QCOMPARE(application->focusChild(), face);
    // An open popup takes mouse and keyboard input for itself, so it is closed before the road
    // goes and the next row begins.
    popup->close();
}

// The listed names come on top of the search for nameless or equal stops, which runs for each of
// these rows. Names are listed where the exact wording matters and not only that it differs.
void TestUiAccessibleNames::dialogStopsAreNamedApart_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("width");
    // "path=keys": the widget at path is named by the translations of keys, joined by ": ".
    QTest::addColumn<QStringList>("names");
    QTest::newRow("e-mail address") << "email" << 1280 << QStringList { "emailAddress=emailPlaceholder" };
    QTest::newRow("cash deposit") << "deposit" << 1280 << QStringList { "financialAmount=amount" };
    QTest::newRow("cash withdrawal") << "withdraw" << 450 << QStringList { "financialAmount=amount" };
    QTest::newRow("cash details, 1280") << "cashDetails" << 1280 << QStringList { "totalDetails=details" };
    // Each payment row has its own paymentRestButton. If they were all called by the word for the
    // rest alone, they would be heard alike, so each name also carries its payment type.
    QTest::newRow("payment rows, 1400")
        << "payment" << 1400
        << QStringList { "paymentRow_cash/paymentRestButton=rest+cash",
               "paymentRow_card/paymentRestButton=rest+card",
               "paymentRow_wiretransfer/paymentRestButton=rest+wiretransfer" };
    QTest::newRow("invoice details") << "details" << 1280
                                     << QStringList { "refDocSearch=find+refDocNr",
                                            "refDocClock=selectDate+refDocDate", "buyerIdCode=sifra+buyerId",
                                            "buyerSearch=clients",
                                            "buyerCostCenterIdCode=sifra+buyerCostCenterId",
                                            "noteClear=delete+note2" };
    QTest::newRow("advance details") << "advanceDetails" << 1280
                                     << QStringList { "issueClock=selectDate+dateAndTimeOfIssue" };
}

void TestUiAccessibleNames::dialogStopsAreNamedApart()
{
    QFETCH(QString, dialog);
    QFETCH(int, width);
    QFETCH(QStringList, names);
    SpokenScreensRoad road(*m_sim, width, QStringLiteral("standard"));
    QVERIFY(road.loginByKeyboard(QStringLiteral("1111")));
    QWidget* root = openDialog(road, dialog);
    QVERIFY2(root, qPrintable(dialog + QStringLiteral(" did not open")));
    QTest::qWait(100);

    // std::as_const keeps the loop from detaching, that is copying, the shared list.
    for (const QString& entry : std::as_const(names)) {
        // Cuts at the equals sign: "paymentRow_cash/paymentRestButton=rest+cash" gives the path
        // before it and the keys "rest+cash" after it.
        const QString path = entry.section(QLatin1Char('='), 0, 0);
        QWidget* widget = widgetAt(root, path);
        QVERIFY2(widget, qPrintable(path));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), composedName(entry.section(QLatin1Char('='), 1)));
    }
    // Searches only what openDialog returned. Stops of the page behind the dialog may bear the
    // same names and are not part of the comparison.
    const QStringList alike = stopsNotNamedApart(root);
    QVERIFY2(alike.isEmpty(), qPrintable(QStringLiteral("\n") + alike.join(QStringLiteral("\n"))));
}

// The test chooses entry 1 in each of these lists, so a list added here needs at least two
// entries. The e-mail dialog is opened with two formats for that reason.
void TestUiAccessibleNames::pickListsSayWhatTheyChoose_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("keys");
    QTest::newRow("receipt search buyer code") << "receiptSearch" << "buyerCode" << "sifra+buyerId";
    QTest::newRow("invoice details buyer code") << "details" << "buyerIdCode" << "sifra+buyerId";
    QTest::newRow("e-mail format") << "email" << "emailFormat" << "fileFormat";
}

// A pick list is heard by its current entry, and what it chooses by the label it is labelled by:
// with no entry chosen (the buyer codes show "-") its name says what it chooses, and once an entry
// is chosen the label still does, though the screen shows no caption beside the box.
void TestUiAccessibleNames::pickListsSayWhatTheyChoose()
{
    QFETCH(QString, dialog);
    QFETCH(QString, path);
    QFETCH(QString, keys);
    SpokenScreensRoad road(*m_sim, 1280, QStringLiteral("standard"));
    QVERIFY(road.loginByKeyboard(QStringLiteral("1111")));
    QWidget* root = openDialog(road, dialog);
    QVERIFY(root);
    // Gives null both when nothing stands at the path and when the widget there is no QComboBox,
    // so the check below covers both.
    auto* box = qobject_cast<QComboBox*>(widgetAt(root, path));
    QVERIFY(box);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    QVERIFY(face);
    const QString expected = composedName(keys);
    // A list that opens with an entry chosen is heard by that entry, so the name it has with
    // nothing chosen can be compared only when the index is -1.
    if (box->currentIndex() < 0)
        QCOMPARE(face->text(QAccessible::Name), expected);
    box->setCurrentIndex(1);
    QCOMPARE(face->text(QAccessible::Name), box->itemText(1));
    // Each relation is a pair whose first part is the interface of the labelling object. Exactly
    // one is expected: with none the purpose of the list would be lost once an entry is chosen.
    const auto labels = face->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), expected);
}

// The parts of a calendar that Qt leaves nameless or names by a bare value: the grid of days, named
// after the date it gives, the year field, the month arrows, and the month and year buttons, which
// say what they choose and follow the page as it turns.
void TestUiAccessibleNames::calendarPartsAreNamed()
{
    SpokenScreensRoad road(*m_sim, 1280, QStringLiteral("standard"));
    QVERIFY(road.loginByKeyboard(QStringLiteral("1111")));
    auto* page = new QWidget;
    // The controller is a child of the page and so lives as long as the date field that works with
    // it.
    auto* controller = new TextController({}, page);
    const QString label = translate(QStringLiteral("dateAndTimeOfIssueShort"));
    auto* date = new EInvoiceDateField(controller, label, page);
    road.window->navigator()->push(page);
    QTRY_VERIFY(date->isVisible());
    // The field's calendar is looked for after this click, in a repeated search through the window
    // by its object name.
    QTest::mouseClick(date->calendarButton(), Qt::LeftButton);
    QCalendarWidget* shown = nullptr;
    QTRY_VERIFY((shown = road.window->findChild<QCalendarWidget*>(QStringLiteral("eInvoiceCalendar"))) != nullptr);
    // The range picker is shown as a window of its own, outside the navigator, and brings the
    // second and third calendar. As a local it goes when the test ends.
    DateRangePicker range(QDate(2020, 1, 1), QDate(2026, 12, 16));
    range.show();
    QVERIFY(QTest::qWaitForWindowExposed(&range));
    const QList<std::pair<QCalendarWidget*, QString>> cases { { shown, label },
                                                              { range.startCalendar(), translate(QStringLiteral("fromDate")) },
                                                              { range.endCalendar(), translate(QStringLiteral("toDate")) } };
    const auto nameOf = [](QWidget* part) {
        // A part that was not found reads as "nothing", so the comparison fails with that word
        // where a null pointer would crash.
        QAccessibleInterface* face = part ? QAccessible::queryAccessibleInterface(part) : nullptr;
        return face ? face->text(QAccessible::Name) : QStringLiteral("nothing");
    };
    for (const auto& [each, days] : cases) {
        // Named apart: clang 14 does not capture a structured binding.
        QCalendarWidget* calendar = each;
        // QCalendarWidget gives the buttons of its bar these object names. They are the only
        // handle on them, as the class has no functions that return the buttons.
        const auto barName = [calendar, &nameOf](const char* button) {
            return nameOf(calendar->findChild<QToolButton*>(QLatin1String(button)));
        };
        // The month in the calendar's own locale, after the interface language's word.
        const auto monthName = [calendar](int month) {
            // The standalone form is the month as it is written by itself; in some languages the
            // form used inside a date differs.
            return QStringLiteral("Месец: ") + calendar->locale().standaloneMonthName(month);
        };
        QCOMPARE(nameOf(calendar->findChild<QAbstractItemView*>()), days);
        QCOMPARE(nameOf(calendar->findChild<QSpinBox*>()), QStringLiteral("Година"));
        QCOMPARE(barName("qt_calendar_prevmonth"), QStringLiteral("Претходни месец"));
        QCOMPARE(barName("qt_calendar_nextmonth"), QStringLiteral("Следећи месец"));
        // The page turned back from January to December turns the year too.
        calendar->setSelectedDate(QDate(2026, 1, 20));
        QCOMPARE(barName("qt_calendar_monthbutton"), monthName(1));
        QCOMPARE(barName("qt_calendar_yearbutton"), QStringLiteral("Година: 2026"));
        auto* previous = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"));
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(calendar->monthShown(), 12);
        QCOMPARE(barName("qt_calendar_monthbutton"), monthName(12));
        QCOMPARE(barName("qt_calendar_yearbutton"), QStringLiteral("Година: 2025"));
    }
}

void TestUiAccessibleNames::pickListOptionsSayWhichIsChosen()
{
    SpokenScreensRoad road(*m_sim, 1280, QStringLiteral("standard"));
    QVERIFY(road.loginByKeyboard(QStringLiteral("1111")));
    QVERIFY(openDialog(road, QStringLiteral("articleForm")));
    auto* form = road.waitForShown<ArticleForm>();
    QVERIFY(form);
    // Return on the focused field opens the choice. The lambda is used twice, since the dialog
    // goes away with each choice, and gives null if no dialog shows.
    const auto openTaxChoice = [&road, form]() -> SelectDialog* {
        QLineEdit* field = form->lineEdit(ArticleForm::Field::taxLabel);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        return road.waitForShown<SelectDialog>();
    };
    SelectDialog* dialog = openTaxChoice();
    QVERIFY(dialog);
    // Two options are the least the test can work with: it chooses the second and later goes back
    // to the first.
    QVERIFY(dialog->rows().size() > 1);
    // Chosen by keyboard: the second option.
    QWidget* second = dialog->rows().at(1);
    QAccessibleInterface* secondFace = QAccessible::queryAccessibleInterface(second);
    QVERIFY(secondFace);
    // The name is copied now, because the row and its interface go away with the dialog once the
    // option is chosen.
    const QString secondName = secondFace->text(QAccessible::Name);
    second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second, Qt::Key_Space);
    // With 0 the road looks once without waiting; the repeated tries come from QTRY_VERIFY, which
    // here waits for the dialog to disappear.
    QTRY_VERIFY(!road.waitForShown<SelectDialog>(0));
    QCOMPARE(form->lineEdit(ArticleForm::Field::taxLabel)->text(), secondName);

    // Opened again, each option is a radio button named after its text, and the chosen one is checked.
    dialog = openTaxChoice();
    QVERIFY(dialog);
    QStringList spoken;
    for (QWidget* row : dialog->rows()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::RadioButton);
        QVERIFY(face->state().checkable);
        QVERIFY(face->state().focusable);
        // A star marks a checked option: with a, b and c and the second chosen, the list is "a",
        // "b*", "c".
        spoken << QStringLiteral("%1%2").arg(face->text(QAccessible::Name), face->state().checked ? "*" : "");
    }
    QCOMPARE(spoken.size(), dialog->rows().size());
    // Holds only if exactly one option is checked and it is the one chosen before; a second star
    // or none at all changes the filtered list.
    QCOMPARE(spoken.filter(QStringLiteral("*")), QStringList { secondName + QStringLiteral("*") });
    // A set drops duplicates, so an equal size means that no two options are spoken alike.
    QCOMPARE(QSet<QString>(spoken.cbegin(), spoken.cend()).size(), spoken.size());
    // The press action chooses, as Space does.
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(dialog->rows().at(0));
    const QString firstName = first->text(QAccessible::Name);
    // Goes through the accessibility action and not through a key, so the field's new text shows
    // that this way reaches the same choice.
    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(form->lineEdit(ArticleForm::Field::taxLabel)->text(), firstName);
}

void TestUiAccessibleNames::switchRowIsAnnouncedAsASwitch_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("titleKey");
    // Shown before the title's translation ("S - ").
    QTest::addColumn<QString>("titlePrefix");
    QTest::newRow("use printer") << "printSetup"
                                 << "printSwitch"
                                 << "usePrinter"
                                 << "";
    QTest::newRow("printer status") << "printSetup"
                                    << "printStatusSwitch"
                                    << "checkPrinterStatus"
                                    << "";
    QTest::newRow("customer display") << "customerDisplay"
                                      << "settingsSwitch_useCustomerDisplay"
                                      << "useCustomerDisplay"
                                      << "";
    QTest::newRow("scale") << "scale"
                           << "settingsSwitch_useScale"
                           << "useScale"
                           << "";
    QTest::newRow("payment terminal") << "pt"
                                      << "settingsSwitch_usePt"
                                      << "usePt"
                                      << "";
    QTest::newRow("e-invoice tax category") << "eInvoiceTax"
                                            << "eInvoiceTaxSwitch_AE10"
                                            << "eInvoiceTax_AE10"
                                            << "AE10 - ";
    QTest::newRow("settings rows") << "invoiceInput"
                                   << "settingsSwitch_maxSizeKeyboard"
                                   << "maxSizeKeyboard"
                                   << "";
    QTest::newRow("virtual processor") << "vpfr"
                                       << "settingsSwitch_useVpfr"
                                       << "useVpfr"
                                       << "";
}

void TestUiAccessibleNames::switchRowIsAnnouncedAsASwitch()
{
    QFETCH(QString, form);
    QFETCH(QString, row);
    QFETCH(QString, titleKey);
    QFETCH(QString, titlePrefix);
    SpokenScreensRoad road(*m_sim, 1280, QStringLiteral("standard"));
    QVERIFY(road.loginByKeyboard(QStringLiteral("1111")));
    QWidget* root = openDialog(road, form);
    QVERIFY2(root, qPrintable(form + QStringLiteral(" did not open")));
    // The data rows give the name of the switch, and its direct parent is taken for the row. A
    // layout that puts another widget between the two would break these tests.
    auto* toggle = root->findChild<ToggleSwitch*>(row);
    QVERIFY(toggle);
    QWidget* switchRow = toggle->parentWidget();
    QTRY_VERIFY(switchRow->isVisible());
    // The keyboard stops on the row, never on the switch inside.
    QVERIFY(switchRow->focusPolicy() & Qt::TabFocus);
    // Two stops for one setting would make the keyboard halt twice, so the inner switch takes no
    // focus at all.
    QCOMPARE(toggle->focusPolicy(), Qt::NoFocus);

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(switchRow);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::CheckBox);
    QCOMPARE(face->text(QAccessible::Name), titlePrefix + translate(titleKey));
    QVERIFY(face->state().checkable);
    // The state is a set of bit fields, while QCOMPARE wants both sides of the same type, hence
    // the cast to bool.
    QCOMPARE(bool(face->state().checked), toggle->isChecked());

    // The starting value depends on the setting and may be on or off, so what follows is measured
    // against it and not against a fixed value.
    const bool before = toggle->isChecked();
    switchRow->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(switchRow->hasFocus());
    QTest::keyClick(switchRow, Qt::Key_Space);
    QTRY_COMPARE(toggle->isChecked(), !before);
    QCOMPARE(bool(face->state().checked), !before);
    // The toggle action of a screen reader turns it back.
    QVERIFY(face->actionInterface());
    QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // The tax categories differ from the other switches: Space has turned this one on, and the
    // toggle action is expected to leave it on. The other forms go on to check the return to the
    // first value.
    if (form == QLatin1String("eInvoiceTax")) {
        // The category that is on stays on: there is no way back to none.
        QVERIFY(face->state().checked);
        return;
    }
    QTRY_COMPARE(toggle->isChecked(), before);
    QCOMPARE(bool(face->state().checked), before);
}

void TestUiAccessibleNames::formStopsAreNamedByTheirLabels_data()
{
    QTest::addColumn<QString>("form");
    // "path=keys": the widget at path is named by the translations of keys, joined by ": ";
    // "path~keys": it is labelled by a label of that text.
    QTest::addColumn<QStringList>("names");
    QTest::newRow("transactions report") << "transactionsReport"
                                         << QStringList { "reportEmail=emailPlaceholder",
                                                "reportDateRange=dateRangeSelect" };
    QTest::newRow("payment types") << "paymentTypes"
                                   << QStringList { "paymentActive_cash=cash+paymentTypesActive",
                                          "paymentDefault_cash=cash+paymentTypesDefault",
                                          "paymentActive_wiretransfer=wiretransfer+paymentTypesActive",
                                          "paymentDefault_other=other+paymentTypesDefault",
                                          "denominationsSwitch=denominationsPaymentInput" };
    QTest::newRow("invoice types") << "invoiceTypes"
                                   << QStringList { "typeBox_Normal=Normal+invoiceTypesActive",
                                          "typeBox_Refund=Refund+invoiceTypesActive" };
    QTest::newRow("categories") << "categories" << QStringList { "categoriesSearch=search+categories" };
    // Nothing stored: the device list shows its none entry, which says so; the protocol list shows
    // nothing and is named by its caption.
    QTest::newRow("scale") << "scale"
                           << QStringList { "settingsChoiceBox_selectScaleDevice=noneChosen",
                                  "settingsChoiceBox_selectScaleDevice~selectScaleDevice",
                                  "settingsChoiceBox_scaleProtocol=scaleProtocol" };
    QTest::newRow("payment terminal") << "pt"
                                      << QStringList { "settingsChoiceBox_selectEftPosDevice=noneChosen",
                                             "settingsChoiceBox_selectEftPosDevice~selectEftPosDevice",
                                             "settingsChoiceBox_eftPosProtocol=eftPosProtocol" };
    QTest::newRow("bill entry settings") << "invoiceInput"
                                         << QStringList { "settingsChoice_selectBillInputType~selectBillInputType" };
    QTest::newRow("general settings") << "generalSettings"
                                      << QStringList { "settingsChoice_receiptGtinPosition~receiptGtinPosition" };
}

// Each entry is checked either by the widget's own name or by the label tied to it, and then the
// whole form is searched for stops with no name and for empty entries in pick lists.
void TestUiAccessibleNames::formStopsAreNamedByTheirLabels()
{
    QFETCH(QString, form);
    QFETCH(QStringList, names);
    SpokenScreensRoad road(*m_sim, 1280, QStringLiteral("standard"));
    QVERIFY(road.loginByKeyboard(QStringLiteral("1111")));
    QWidget* root = openDialog(road, form);
    QVERIFY2(root, qPrintable(form + QStringLiteral(" did not open")));
    QTest::qWait(100);

    for (const QString& entry : std::as_const(names)) {
        // "settingsChoiceBox_selectScaleDevice~selectScaleDevice" asks for the label's text, the
        // same path with "=noneChosen" for the name itself. Both may stand in one row, as a list
        // can have a chosen entry and a label.
        const bool byRelation = entry.contains(QLatin1Char('~'));
        const QChar separator = byRelation ? QLatin1Char('~') : QLatin1Char('=');
        const QString path = entry.section(separator, 0, 0);
        QWidget* widget = widgetAt(root, path);
        // A hidden widget also has a name but is not met by Tab, so an entry of the data has to be
        // on screen to count.
        QVERIFY2(widget && widget->isVisible(), qPrintable(path));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(face);
        const QString expected = composedName(entry.section(separator, 1));
        if (!byRelation) {
            QCOMPARE(face->text(QAccessible::Name), expected);
            continue;
        }
        // A pick list with a chosen entry is heard by that entry, with the label it is labelled by.
        const auto labels = face->relations(QAccessible::Label);
        QVERIFY2(!labels.isEmpty(), qPrintable(path + QStringLiteral(" has no label")));
        QCOMPARE(labels.first().first->text(QAccessible::Name), expected);
    }
    // Covers the stops that no data entry lists. Equal names are let through here, unlike in the
    // dialog test.
    const QStringList faults = namingFaults(root);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QStringLiteral("\n"))));
}

// A name taken from a label changes with it: after a change of language a screen reader hears the
// new texts, not the ones the form was built with.
void TestUiAccessibleNames::labelNamesFollowTheLanguage()
{
    SpokenScreensRoad road(*m_sim, 1280, QStringLiteral("standard"));
    QVERIFY(road.loginByKeyboard(QStringLiteral("1111")));
    QWidget* types = openDialog(road, QStringLiteral("paymentTypes"));
    QVERIFY(types);
    // The widget is looked up again at each call, so the checks after the change of language also
    // work if the form has replaced its widgets.
    const auto nameOf = [types](const QString& path) {
        QWidget* widget = widgetAt(types, path);
        QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        return face ? face->text(QAccessible::Name) : QStringLiteral("nothing at ") + path;
    };
    // A literal, not composedName, shows that the Serbian texts really were in use before the
    // change.
    QCOMPARE(nameOf(QStringLiteral("paymentActive_card")), QStringLiteral("Картица: Активни"));

    Translator::install(JsonTranslator::load(
        QStringLiteral(":/translations"), { QStringLiteral("en"), {}, QStringLiteral("US") }));
    // The test sends the language change itself, to each widget there is. Posted events belong to
    // Qt's queue and are delivered when the event loop runs, so the next check has to wait.
    for (QWidget* widget : QApplication::allWidgets())
        QCoreApplication::postEvent(widget, new QEvent(QEvent::LanguageChange));
    QTRY_COMPARE(nameOf(QStringLiteral("paymentActive_card")), composedName(QStringLiteral("card+paymentTypesActive")));
    // composedName asks the same translator as the form, so the line above would also pass if both
    // had stayed Serbian; this one would not.
    QVERIFY(!nameOf(QStringLiteral("paymentActive_card")).contains(QStringLiteral("Картица")));
    QCOMPARE(nameOf(QStringLiteral("denominationsSwitch")), translate(QStringLiteral("denominationsPaymentInput")));
}

// Turns a name from the data rows into an open dialog or form. The first branches are for those
// that need their own way in or have to finish a read; the chain at the end makes plain pages that
// are pushed alike. Null means that the name is unknown or that nothing came up in time.
QWidget* TestUiAccessibleNames::openDialog(SpokenScreensRoad& road, const QString& dialog)
{
    MainWindow* window = road.window.get();
    Navigator* navigator = window->navigator();
    if (dialog == QLatin1String("email")) {
        EmailDialogOptions options;
        // Two formats, so that the format list has the entry at index 1 which
        // pickListsSayWhatTheyChoose selects.
        options.formats = QStringList { QStringLiteral("pdf"), QStringLiteral("png") };
        navigator->push(new EmailDialog(std::move(options)));
        return road.waitForShown<EmailDialog>();
    }
    if (dialog == QLatin1String("deposit") || dialog == QLatin1String("withdraw")) {
        // One class serves both directions, and the flag tells it which. The dialog's name is also
        // the translation key of its title.
        const bool deposit = dialog == QLatin1String("deposit");
        navigator->push(new FinancialParams(translate(dialog), deposit));
        return road.waitForShown<FinancialParams>();
    }
    if (dialog == QLatin1String("cashDetails")) {
        auto* cash = new CashData(true);
        // The spy is connected before the page is pushed, so a summary that arrives quickly is not
        // missed. A read without a result gives null, since the details button is used only with a
        // summary in place.
        QSignalSpy read(cash, &CashData::summaryRead);
        navigator->push(cash);
        if (!read.wait(15000) || !cash->summary())
            return nullptr;
        QTest::mouseClick(cash->actionButtons().at(CashData::details), Qt::LeftButton);
        QListView* list = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    // Searched again on each turn, as the list appears only after the click; the
                    // assignment leaves it in the outer variable.
                    return (list = window->findChild<QListView*>(QStringLiteral("totalDetails"))) != nullptr
                        && list->isVisible();
                },
                15000))
            return nullptr;
        // The details may stand in an overlay or on a page of their own. The topmost overlay wins
        // if there is one, so the page under it stays out of the comparison of names.
        return navigator->overlays().isEmpty() ? navigator->currentPage() : navigator->overlays().constLast();
    }
    if (dialog == QLatin1String("payment")) {
        // open() gives back the whole window; here the dialog itself is returned, so that only its
        // own stops are compared with each other.
        return open(road, QStringLiteral("payment")) ? road.waitForShown<PaymentDialog>() : nullptr;
    }
    if (dialog == QLatin1String("details") || dialog == QLatin1String("advanceDetails")) {
        // The type is set before the dialog is built, because the advance row expects a control,
        // issueClock, that belongs to an advance invoice.
        if (dialog == QLatin1String("advanceDetails"))
            DataService::instance().invoice.invoiceType = InvoiceType::Advance;
        invoice_sheets::open(
            navigator->currentPage(), QStringLiteral("DetailsDialog"), QStringLiteral("detalji-računa"));
        return road.waitForShown<DetailsDialog>();
    }
    if (dialog == QLatin1String("receiptSearch")) {
        navigator->push(new NumberSearch(std::nullopt, [](const receipt_search::SearchForm&) {}));
        return road.waitForShown<NumberSearch>();
    }
    if (dialog == QLatin1String("articleForm")) {
        if (!navigator->pushNamed(QStringLiteral("articleForm"), article_route::formArguments(std::nullopt)))
            return nullptr;
        auto* edit = qobject_cast<ArticleEdit*>(navigator->currentPage());
        if (!edit)
            return nullptr;
        // The spy is made once the page is open, so this relies on the reads ending in a later
        // turn of the event loop. Waiting for them makes sure that the form has its data when a
        // test opens the tax choice.
        QSignalSpy done(edit->form(), &ArticleForm::openingReadsFinished);
        return done.wait(15000) ? edit->form() : nullptr;
    }
    // Stays null when no name in the chain matches, which the check after the chain turns into a
    // null result.
    QWidget* page = nullptr;
    if (dialog == QLatin1String("transactionsReport"))
        page = new PrintParams(translate(QStringLiteral("transactions")), true);
    else if (dialog == QLatin1String("paymentTypes"))
        page = new PaymentTypesForm;
    else if (dialog == QLatin1String("invoiceTypes"))
        page = new InvoiceTypesForm;
    else if (dialog == QLatin1String("categories"))
        page = new CategoriesList;
    else if (dialog == QLatin1String("printSetup"))
        page = new PrintSetup;
    else if (dialog == QLatin1String("customerDisplay"))
        page = new CustomerDisplaySetup;
    else if (dialog == QLatin1String("scale"))
        page = new ScaleSetup;
    else if (dialog == QLatin1String("pt"))
        page = new PtSetup;
    else if (dialog == QLatin1String("eInvoiceTax"))
        page = new EInvoiceTaxList;
    else if (dialog == QLatin1String("vpfr"))
        page = new VpfrForm;
    else if (dialog == QLatin1String("generalSettings")) {
        // Neither of the two settings sections is a widget of its own: each adds its rows to a
        // SettingsRows, which becomes the page.
        auto* rows = new SettingsRows;
        GeneralSettings::addRows(*rows);
        page = rows;
    } else if (dialog == QLatin1String("invoiceInput")) {
        auto* rows = new SettingsRows;
        InvoiceInputSetting::addRows(*rows);
        page = rows;
    }
    if (!page)
        return nullptr;
    navigator->push(page);
    // Pushing may show the page only in a later turn of the event loop, so visibility is waited
    // for, up to 15 seconds.
    return QTest::qWaitFor([page] { return page->isVisible(); }, 15000) ? page : nullptr;
}

QList<QToolButton*> TestUiAccessibleNames::menuItems(SpokenScreensRoad& road)
{
    QList<QToolButton*> items;
    // Looks once for each menu without waiting, since the callers do the waiting. The bar is tried
    // first, then the rail; with neither shown the list stays empty, and the callers' check for
    // five items rejects it.
    if (auto* bar = road.waitForShown<MyNavigation>(0)) {
        for (int i = 0; i < 5; ++i)
            items << bar->itemButton(i);
    } else if (auto* rail = road.waitForShown<NavigationRail>(0)) {
        for (int i = 0; i < rail->destinationCount(); ++i)
            items << rail->destinationButton(i);
    }
    return items;
}

// Brings the logged-in window to the named screen by the taps a cashier would make, or pushes the
// page straight onto the navigator. It returns the whole window, or null as soon as a step fails
// or when the name is unknown.
QWidget* TestUiAccessibleNames::open(SpokenScreensRoad& road, const QString& screen)
{
    MainWindow* window = road.window.get();
    auto* bill = window->findChild<InputBill*>();
    if (screen == QLatin1String("home")) {
        // The bill entry with its keys, the total button and the positions button.
        return window;
    }
    if (screen == QLatin1String("invoice") || screen == QLatin1String("payment")) {
        QLineEdit* code = bill->codeInput()->lineEdit();
        // Waits until the code field holds the keyboard, as the article code is typed into it
        // next.
        if (!QTest::qWaitFor([code] { return QApplication::focusWidget() == code; }, 15000))
            return nullptr;
        if (!addTypedLine(code, QStringLiteral("12")))
            return nullptr;
        auto* invoice = road.waitForShown<CurrentInvoice>();
        // The payment screen starts from an invoice with a line, so both names share the steps up
        // to here; "invoice" stops and "payment" goes on to the dialog.
        if (!invoice || screen == QLatin1String("invoice"))
            return invoice ? window : nullptr;
        auto* others = invoice->findChild<QAbstractButton*>(QStringLiteral("shortcutOthers"));
        if (!others)
            return nullptr;
        QTest::mouseClick(others, Qt::LeftButton);
        return road.waitForShown<PaymentDialog>() ? window : nullptr;
    }
    if (screen == QLatin1String("transactions")) {
        // This way needs the navigation rail, so the data rows ask for the transactions at 900. In
        // a window that shows the bottom bar the wait would end in null.
        auto* rail = road.waitForShown<NavigationRail>();
        if (!rail)
            return nullptr;
        QTest::mouseClick(rail->destinationButton(1), Qt::LeftButton);
        return road.waitForShown<TransactionList>() ? window : nullptr;
    }
    if (screen == QLatin1String("reports")) {
        // Narrow: the cash panel stands inline at the top of the reports, with its menu.
        auto* bar = road.waitForShown<MyNavigation>();
        if (!bar)
            return nullptr;
        QTest::mouseClick(bar->itemButton(MyNavigation::kReports), Qt::LeftButton);
        return road.waitForShown<CashData>() ? window : nullptr;
    }
    if (screen == QLatin1String("receiptPreview")) {
        // An empty response is enough here: the rows look at the page's buttons and not at a
        // receipt.
        window->navigator()->push(new TransactionPreview(TransactionResponse {}));
        return road.waitForShown<TransactionPreview>() ? window : nullptr;
    }
    if (screen == QLatin1String("pdfPage")) {
        // An e-invoice with one attachment.
        PdfViewPage::Options options;
        // One menu entry and, below, one attachment, so that the page has something to put behind
        // each of its two menu buttons, which the data rows look for by name.
        options.menuItems = { { { QStringLiteral("accept"), translate(QStringLiteral("eInvoice_accept_option")) } } };
        options.attachments = QList<Attachments> { Attachments { QStringLiteral("prilog.pdf"), std::nullopt } };
        options.reportName = QStringLiteral("EF-1");
        window->navigator()->push(new PdfViewPage(std::move(options)));
        return road.waitForShown<PdfViewPage>() ? window : nullptr;
    }
    if (screen == QLatin1String("receiptTexts")) {
        window->navigator()->push(new InvoicePrintData);
        return road.waitForShown<InvoicePrintData>() ? window : nullptr;
    }
    if (screen == QLatin1String("shortcutBar")) {
        ShortcutSizeSlider::Options options;
        // The category button is optional; without this flag the "shortcutsCategories" button of
        // the data row would not be there.
        options.showCategoryButton = true;
        window->navigator()->push(new ShortcutSizeSlider(std::move(options)));
        return road.waitForShown<ShortcutSizeSlider>() ? window : nullptr;
    }
    if (screen == QLatin1String("articles")) {
        auto* tabs = road.waitForShown<TabsContainer>();
        if (!tabs)
            return nullptr;
        tabs->tabBar()->setCurrentIndex(1);
        auto* list = road.waitForShown<ArticlesListView>();
        // Waits for the end of the search and for at least one row, so that the buttons are looked
        // at beside a filled list and not in the middle of loading.
        if (!list || !QTest::qWaitFor([list] { return !list->isSearching() && list->model()->rowCount() > 0; }, 15000))
            return nullptr;
        return window;
    }
    if (screen == QLatin1String("clients") || screen == QLatin1String("clientsBack")) {
        // On the wide layout pages open in the pane beside a menu screen: the transactions here.
        QWidget* from = bill;
        if (screen == QLatin1String("clientsBack")) {
            auto* rail = road.waitForShown<NavigationRail>();
            if (!rail)
                return nullptr;
            QTest::mouseClick(rail->destinationButton(1), Qt::LeftButton);
            from = road.waitForShown<TransactionList>();
        }
        // The first argument is the widget that the page is opened from: the bill entry for
        // "clients", the transaction list for "clientsBack".
        AdaptiveLayoutRoute::instance().pushNamed(from, QStringLiteral("clients"));
        auto* list = road.waitForShown<ClientsList>();
        if (!list || screen == QLatin1String("clients"))
            return list ? window : nullptr;
        // The new-client form stacks on the list in the pane, under a back arrow.
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        // The arrow's appearance is the sign that the form is stacked on the list. It is searched
        // for on each try, as it does not exist before the click.
        const bool back = QTest::qWaitFor(
            [window] {
                auto* arrow = window->findChild<QAbstractButton*>(QStringLiteral("paneBack"));
                return arrow && arrow->isVisible();
            },
            15000);
        return back ? window : nullptr;
    }
    return nullptr;
}

QTEST_MAIN(TestUiAccessibleNames)
#include "test_ui_accessible_names.moc"
