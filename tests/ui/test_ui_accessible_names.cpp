// What a screen reader hears on the cashier's screens: every button that shows no caption of its
// own (an icon, a painted key) has a name, in Serbian Cyrillic, and the painted ones are buttons.
#include "localization/json_translator.h"
#include "layouts/tabs_container.h"
#include "screens/catalogue/clients/clients_list.h"
#include "screens/invoice/current_invoice.h"
#include "screens/invoice/payment_dialog.h"
#include "screens/sales/input_bill.h"
#include "screens/sales/legacy_input_bill.h"
#include "screens/transactions/transaction_list.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "support/demo_shop_window.h"
#include "support/sim_harness.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "widgets/articles/articles_list_model.h"
#include "widgets/articles/articles_list_view.h"
#include "widgets/home/main_input.h"
#include "widgets/navigation_rail.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace {

// The demo shop's window with every optional button of the bill entry shown (positions, drawer,
// scale, print menu), in Serbian Cyrillic.
class SpokenScreensRoad : public DemoShopWindow {
public:
    SpokenScreensRoad(SimHarness& sim, int width, const QString& inputType)
        : DemoShopWindow(sim, width, 800, [&inputType] {
            const auto& prefs = DataService::instance().prefs;
            prefs->setString(QStringLiteral("billInputType"), inputType);
            prefs->set(pref::openAccounts, true);
            prefs->set(pref::openDrawer, true);
            prefs->set(pref::prefScaleEnabled, true);
            prefs->set(pref::prefPrintEnabled, true);
            Translator::install(JsonTranslator::load(
                QStringLiteral(":/translations"), { QStringLiteral("sr"), {}, QStringLiteral("RS") }));
        })
    {
    }
    ~SpokenScreensRoad() { Translator::install(nullptr); }
};

// What a screen reader announces for `widget`: its role and its name.
QString spokenAs(QWidget* widget)
{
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
    QStringList found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        auto* button = qobject_cast<QAbstractButton*>(widget);
        const bool painted = widget->inherits("MainButton") || widget->inherits("KeyboardButton");
        if (!painted && !(button && button->text().trimmed().isEmpty()))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        const bool named = face && !face->text(QAccessible::Name).trimmed().isEmpty();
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

} // namespace

class TestUiAccessibleNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void buttonsAreNamed_data();
    void buttonsAreNamed();

private:
    // Opens `screen` on a logged-in road and gives the widget to look through.
    QWidget* open(SpokenScreensRoad& road, const QString& screen);

    std::unique_ptr<SimHarness> m_sim;
};

void TestUiAccessibleNames::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
}

void TestUiAccessibleNames::buttonsAreNamed_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("inputType");
    // A button whose name must be a given translation; none: every button of the screen is looked at.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    QTest::newRow("bill entry and total button, 450") << "home" << 450 << "standard" << QString() << QString();
    QTest::newRow("keypad, 900") << "home" << 900 << "legacy" << QString() << QString();
    QTest::newRow("current invoice with a line, 1400") << "invoice" << 1400 << "standard" << QString() << QString();
    QTest::newRow("payment dialog, 1400") << "payment" << 1400 << "standard" << QString() << QString();
    QTest::newRow("transactions, 900") << "transactions" << 900 << "standard" << QString() << QString();
    QTest::newRow("articles list, 1400") << "articles" << 1400 << "standard" << QString() << QString();
    QTest::newRow("clients page, 450") << "clients" << 450 << "standard" << QString() << QString();
    QTest::newRow("clients sheet with back, 1400") << "clientsBack" << 1400 << "standard" << QString() << QString();
    QTest::newRow("receipt list refresh") << "transactions" << 900 << "standard" << "refreshTransactions" << "refresh";
    QTest::newRow("receipt list order") << "transactions" << 900 << "standard" << "orderTransactions"
                                        << "eInvoicesOrder";
}

void TestUiAccessibleNames::buttonsAreNamed()
{
    QFETCH(QString, screen);
    QFETCH(int, width);
    QFETCH(QString, inputType);
    QFETCH(QString, button);
    QFETCH(QString, key);
    SpokenScreensRoad road(*m_sim, width, inputType);
    QVERIFY(road.loginByKeyboard(QStringLiteral("1111")));
    QWidget* root = open(road, screen);
    QVERIFY2(root, qPrintable(screen + QStringLiteral(" did not open")));
    QTest::qWait(100);

    if (!button.isEmpty()) {
        auto* named = root->findChild<QAbstractButton*>(button);
        QVERIFY(named && named->isVisible());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(named);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), translate(key));
        return;
    }
    const QStringList unnamed = unnamedButtons(road.window.get());
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("\n") + unnamed.join(QStringLiteral("\n"))));
}

QWidget* TestUiAccessibleNames::open(SpokenScreensRoad& road, const QString& screen)
{
    MainWindow* window = road.window.get();
    const DataService& data = DataService::instance();
    auto* bill = window->findChild<InputBill*>();
    if (screen == QLatin1String("home")) {
        // The bill entry with its keys, the total button and the positions button.
        return window;
    }
    if (screen == QLatin1String("invoice") || screen == QLatin1String("payment")) {
        QLineEdit* code = bill->codeInput()->lineEdit();
        if (!QTest::qWaitFor([code] { return QApplication::focusWidget() == code; }, 15000))
            return nullptr;
        QTest::keyClicks(code, QStringLiteral("12"));
        QTest::keyClick(code, Qt::Key_Enter, Qt::KeypadModifier);
        if (!QTest::qWaitFor([&data] { return data.invoice.items.size() == 1; }, 15000))
            return nullptr;
        auto* invoice = road.waitForShown<CurrentInvoice>();
        if (!invoice || screen == QLatin1String("invoice"))
            return invoice ? window : nullptr;
        auto* others = invoice->findChild<QAbstractButton*>(QStringLiteral("shortcutOthers"));
        if (!others)
            return nullptr;
        QTest::mouseClick(others, Qt::LeftButton);
        return road.waitForShown<PaymentDialog>() ? window : nullptr;
    }
    if (screen == QLatin1String("transactions")) {
        auto* rail = road.waitForShown<NavigationRail>();
        if (!rail)
            return nullptr;
        QTest::mouseClick(rail->destinationButton(1), Qt::LeftButton);
        return road.waitForShown<TransactionList>() ? window : nullptr;
    }
    if (screen == QLatin1String("articles")) {
        auto* tabs = road.waitForShown<TabsContainer>();
        if (!tabs)
            return nullptr;
        tabs->tabBar()->setCurrentIndex(1);
        auto* list = road.waitForShown<ArticlesListView>();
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
        AdaptiveLayoutRoute::instance().pushNamed(from, QStringLiteral("clients"));
        auto* list = road.waitForShown<ClientsList>();
        if (!list || screen == QLatin1String("clients"))
            return list ? window : nullptr;
        // The new-client form stacks on the list in the pane, under a back arrow.
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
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
