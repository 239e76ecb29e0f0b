// A drop-down's open list is a layer of its own, by keys from a real X server: there the list's
// window takes the keyboard, and Escape must close the list alone in a dialog, a sheet, a page of
// the wide layout's pane and a pushed page, keeping its value and what was typed before it, with
// the keyboard back on it. Keys that come while the list is still opening (sent with the key that
// opens it, also on a busy machine) are the list's: Escape closes it and changes nothing, an arrow
// moves in it, never in the box beneath. The suite runs under Xvfb on the xcb platform (see
// tests.cmake) and skips elsewhere.
#include "keyboard/combo_wheel_focus.h"
#include "keyboard/keyboard.h"
#include "screens/invoice/details_dialog.h"
#include "screens/settings/fiscal/lpfr_url.h"
#include "screens/settings/fiscal/pfr_settings.h"
#include "screens/settings/settings_page.h"
#include "support/busy_cores.h"
#include "support/focus_walk_road.h"
#include "support/x_tools.h"
#include "utils/large_route.h"
#include "widgets/home/main_input.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Where the drop-down lies, and the field typed in before it.
struct PickListLayer {
    QPointer<QComboBox> box;
    QPointer<QLineEdit> field;
    std::function<bool()> stillOpen;
};

// The invoice details dialog over the bill: its buyer-id code box and the buyer-id field.
PickListLayer detailsDialog(focus_walk::WalkRoad& road)
{
    if (!focus_walk::open(road, QStringLiteral("detailsDialog")))
        return {};
    QPointer<DetailsDialog> dialog = road.waitForShown<DetailsDialog>();
    auto* buyer = dialog ? dialog->findChild<MainInput*>(QStringLiteral("buyerId")) : nullptr;
    if (!buyer)
        return {};
    return { dialog->findChild<QComboBox*>(QStringLiteral("buyerIdCode")), buyer->lineEdit(),
        [dialog] { return dialog && dialog->isVisible(); } };
}

// The local fiscal processor's form, opened as the settings open it (a sheet below the wide
// layout, a page of its pane on it) or pushed as a page: its card-reader box and address field.
PickListLayer lpfrForm(focus_walk::WalkRoad& road, bool pushed)
{
    if (!focus_walk::openMenu(road, MyNavigation::kSettings))
        return {};
    QWidget* from = road.window->navigator()->currentPage();
    if (pushed)
        AdaptiveLayoutRoute::instance().push(from, new SettingsPage(QStringLiteral("lpfr"), new LpfrUrl));
    else
        PfrSettings::openLpfr(from);
    QPointer<LpfrUrl> form = road.waitForShown<LpfrUrl>();
    if (!form || !QTest::qWaitFor([&form] { return form && form->readerBox()->count() > 0; }, 10000))
        return {};
    return { form->readerBox(), form->urlEdit(), [form] { return form && form->isVisible(); } };
}

// The general settings' GTIN position, a choice saved to the middleware as it is taken, set to
// its first value so that an arrow has somewhere to go either way.
QPointer<QComboBox> gtinChoice(focus_walk::WalkRoad& road)
{
    if (!focus_walk::openMenu(road, MyNavigation::kSettings)
        || !focus_walk::tapSettingsRow(road, QStringLiteral("generalSettings")))
        return nullptr;
    QPointer<QComboBox> box;
    const bool shown = QTest::qWaitFor(
        [&] {
            box = road.window->findChild<QComboBox*>(QStringLiteral("settingsChoice_receiptGtinPosition"));
            return box && box->isVisible();
        },
        10000);
    if (!shown)
        return nullptr;
    // Chosen as the list chooses; the box shows it once the middleware has stored it.
    Q_EMIT box->activated(0);
    if (!QTest::qWaitFor([&box] { return box && box->currentIndex() == 0; }, 10000))
        return nullptr;
    focus_walk::settle(road);
    return box;
}

qsizetype settingsPosts(const SimHarness& sim)
{
    qsizetype posts = 0;
    for (const mwsim::JournalEntry& entry : sim.journal())
        posts += entry.method == QLatin1String("POST") && entry.path.endsWith(QLatin1String("/settings"));
    return posts;
}


// Counts the times a widget shows.
class ShowCount : public QObject {
public:
    explicit ShowCount(QWidget* watched)
        : QObject(watched)
    {
        watched->installEventFilter(this);
    }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        shows += event->type() == QEvent::Show;
        return false;
    }
};

} // namespace

class TestUiPickListLayerXcb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void escapeClosesTheListAlone_data();
    void escapeClosesTheListAlone();
    void keysWhileTheListOpens_data();
    void keysWhileTheListOpens();

private:
    std::unique_ptr<SimHarness> m_sim;
    std::unique_ptr<esir_test::XKeyboard> m_keys;
};

void TestUiPickListLayerXcb::initTestCase()
{
    m_keys = std::make_unique<esir_test::XKeyboard>();
    if (!m_keys->isReady())
        QSKIP(qPrintable(m_keys->why()));
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    keyboard::install();
}

void TestUiPickListLayerXcb::escapeClosesTheListAlone_data()
{
    QTest::addColumn<QString>("layer");
    QTest::addColumn<int>("width");
    QTest::newRow("dialog 450") << QStringLiteral("dialog") << 450;
    QTest::newRow("dialog 1400") << QStringLiteral("dialog") << 1400;
    // The medium layout opens a settings form as a sheet, the wide one in its pane.
    QTest::newRow("sheet 900") << QStringLiteral("sheet") << 900;
    QTest::newRow("pane page 1400") << QStringLiteral("pane") << 1400;
    QTest::newRow("pushed page 450") << QStringLiteral("pushed") << 450;
}

void TestUiPickListLayerXcb::escapeClosesTheListAlone()
{
    QFETCH(QString, layer);
    QFETCH(int, width);
    focus_walk::WalkRoad road(*m_sim, width);
    QVERIFY(road.loginByKeyboard(QStringLiteral("1234")));
    // Then the server's keyboard goes to the window, as a window manager would give it: the window
    // waits for the server with a page to hold the keyboard.
    road.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(road.window.get()));
    const PickListLayer opened = layer == QLatin1String("dialog") ? detailsDialog(road)
                                                                 : lpfrForm(road, layer == QLatin1String("pushed"));
    QVERIFY2(opened.box && opened.field, "the form did not open");
    QCOMPARE(layer == QLatin1String("pane"), AdaptiveLayoutRoute::instance().current().has_value());
    // As a person does, once the form shows what it read and where it puts the keyboard.
    focus_walk::settle(road);

    // Typed as a person types, then the list opened, moved and closed by keys.
    opened.field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(opened.field->hasFocus());
    QVERIFY(m_keys->click(Qt::Key_End));
    QVERIFY(m_keys->type(QStringLiteral("123456789")));
    QTRY_VERIFY2(opened.field->text().endsWith(QLatin1String("123456789")),
        qPrintable(QStringLiteral("the field reads \"%1\"; the keyboard is on %2")
                       .arg(opened.field->text(), focus_walk::describe(QApplication::focusWidget()))));
    const QString typed = opened.field->text();
    opened.box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(opened.box->hasFocus());
    const int value = opened.box->currentIndex();
    QVERIFY(m_keys->click(Qt::Key_Down, Qt::AltModifier));
    QAbstractItemView* list = opened.box->view();
    QTRY_VERIFY(list->isVisible());
    // The list has the server's keyboard, as it has when a person goes on.
    QTRY_COMPARE(QGuiApplication::focusWindow(), list->window()->windowHandle());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    const QString listName = face ? face->text(QAccessible::Name).trimmed() : QString();
    QVERIFY(m_keys->click(opened.box->currentIndex() + 1 < opened.box->count() ? Qt::Key_Down : Qt::Key_Up));
    QVERIFY(m_keys->click(Qt::Key_Escape));

    QTRY_VERIFY(!list->isVisible());
    QTest::qWait(200);
    QVERIFY2(opened.stillOpen(), "Escape closed what holds the list");
    QVERIFY(opened.box && opened.field);
    QCOMPARE(opened.box->currentIndex(), value);
    QCOMPARE(opened.field->text(), typed);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(opened.box.data()));
    // The list took the keyboard named after its box.
    QVERIFY2(!listName.isEmpty(), "the open list took the keyboard with no name");
    // The next Escape is the layer's own again.
    QVERIFY(m_keys->click(Qt::Key_Escape));
    QTRY_VERIFY(!opened.stillOpen());
}

void TestUiPickListLayerXcb::keysWhileTheListOpens_data()
{
    QTest::addColumn<int>("opener");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("busy");
    for (const bool busy : { false, true }) {
        for (const auto& [opener, openerName] : { std::pair { Qt::Key_F4, "F4" }, std::pair { Qt::Key_Space, "Space" } }) {
            for (const auto& [key, keyName] : { std::pair { Qt::Key_Escape, "Escape" }, std::pair { Qt::Key_Down, "Down" } })
                QTest::addRow("%s then %s%s", openerName, keyName, busy ? ", busy" : "") << int(opener) << int(key) << busy;
        }
    }
}

void TestUiPickListLayerXcb::keysWhileTheListOpens()
{
    QFETCH(int, opener);
    QFETCH(int, key);
    QFETCH(bool, busy);
    focus_walk::WalkRoad road(*m_sim, 900);
    QVERIFY(road.loginByKeyboard(QStringLiteral("1234")));
    road.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(road.window.get()));
    const QPointer<QComboBox> box = gtinChoice(road);
    QVERIFY2(box, "the general settings did not open");
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    const int value = box->currentIndex();
    QCOMPARE(value, 0);
    QAbstractItemView* list = box->view();
    auto* shows = new ShowCount(list);
    const qsizetype postsBefore = settingsPosts(*m_sim);

    {
        std::optional<BusyCores> loaded;
        if (busy)
            loaded.emplace();
        // Both keys are at the application before it has read the first.
        QVERIFY(m_keys->sendUnread({ Qt::Key(opener), Qt::Key(key) }));
        if (key == Qt::Key_Escape)
            QTRY_VERIFY(shows->shows > 0 && !list->isVisible());
        else
            QTRY_VERIFY(list->isVisible() && list->currentIndex().row() == value + 1);
    }
    QTest::qWait(200);
    QVERIFY(box);
    QCOMPARE(box->currentIndex(), value);
    if (key == Qt::Key_Down) {
        // Moved in the list only; Escape closes it with the value as it was.
        QVERIFY(list->isVisible());
        QVERIFY(m_keys->click(Qt::Key_Escape));
        QTRY_VERIFY(!list->isVisible());
        QTest::qWait(200);
        QCOMPARE(box->currentIndex(), value);
    }
    QCOMPARE(settingsPosts(*m_sim), postsBefore);
    QVERIFY2(box->isVisible(), "Escape closed what holds the list");
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box.data()));
}

QTEST_MAIN(TestUiPickListLayerXcb)
#include "test_ui_pick_list_layer_xcb.moc"
