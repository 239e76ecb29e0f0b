// Menus by keys from a real X server. A menu entry that opens a card: there the menu holds the
// keyboard while its entry is chosen, and the card's Escape must still give the keyboard back to
// the menu's button (not to the first control of the page). A menu that chooses one of several,
// opened by a key with the pointer resting where it opens: it starts on the current choice, which
// one Return keeps, and Down, Return chooses the next; a pointer that really moves over it still
// highlights what it is over. Return held on a choice menu's button once the menu has been used,
// let go in the menu: it opens once and takes nothing. The suite runs under Xvfb on the xcb
// platform (see tests.cmake) and skips elsewhere; run under tests/support/a11y_session.sh, a
// client of the accessibility bus follows the focus meanwhile.
#include "keyboard/keyboard.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/catalogue/clients/buyer_id_row.h"
#include "screens/settings/language_row.h"
#include "support/busy_cores.h"
#include "support/focus_listener.h"
#include "support/focus_walk_road.h"
#include "support/x_tools.h"
#include "utils/clock.h"
#include "utils/date_presets.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "widgets/date_dropdown_item.h"
#include "widgets/viewers/viewer_menus.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

enum class ChoiceMenu { language, buyerIdType, datePreset };

// A choice menu of the application as a cashier reaches it, with its current choice set: what
// opens the menu, the menu once made, the value checked and the next entry's, and where the menu
// opens (where the pointer is left).
struct ChoiceMenuAt {
    QPointer<QWidget> opener;
    std::function<QMenu*()> menu;
    QVariant current;
    QVariant next;
    QPoint opensAt;
};

} // namespace

class TestUiMenuReturnXcb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void escapeFromWhatAMenuEntryOpenedReturnsToItsButton();
    void keyOpenedChoiceMenuStartsOnTheChoice_data();
    void keyOpenedChoiceMenuStartsOnTheChoice();
    void movedPointerHighlightsWhatItIsOver();
    void heldReturnOpensTheMenuOnce_data();
    void heldReturnOpensTheMenuOnce();

private:
    std::optional<ChoiceMenuAt> reach(ChoiceMenu kind, int width);
    bool pointerTo(const QPoint& at);
    bool restPointer();

    QString m_xdotool;
    std::unique_ptr<SimHarness> m_sim;
    std::unique_ptr<esir_test::XKeyboard> m_keys;
    std::unique_ptr<focus_walk::WalkRoad> m_road;
    std::unique_ptr<Localization> m_localization;
    std::pair<ChoiceMenu, int> m_roadFor { ChoiceMenu::language, 0 };
    esir_test::FocusListener m_listener;
    bool m_listening = false;
};

void TestUiMenuReturnXcb::initTestCase()
{
    QString skip;
    m_xdotool = esir_test::xdotoolOnRealX(skip);
    if (m_xdotool.isEmpty())
        QSKIP(qPrintable(skip));
}

void TestUiMenuReturnXcb::cleanupTestCase()
{
    if (m_listening)
        (void)esir_test::FocusListener::waitForHeldKeys();
    m_localization.reset();
    m_road.reset();
}

void TestUiMenuReturnXcb::escapeFromWhatAMenuEntryOpenedReturnsToItsButton()
{
    Navigator navigator;
    navigator.resize(800, 600);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* first = new QPushButton(QStringLiteral("first"), page);
    // The screens' own menu button, which drops its menu in a loop of its own.
    QPointer<QLineEdit> card;
    QToolButton* button = makeActionsMenuButton({ { { QStringLiteral("open"), QStringLiteral("Open") } } },
        [&](const QString&) {
            card = new QLineEdit;
            card->setAccessibleName(QStringLiteral("card"));
            navigator.showOverlay(card);
        },
        page);
    column->addWidget(first);
    column->addWidget(button);
    column->addStretch();
    navigator.push(page);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    // The server's keyboard goes to the window, as a window manager would give it.
    QVERIFY(esir_test::runTool(m_xdotool,
        { QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(navigator.winId()) }));
    QVERIFY(QTest::qWaitForWindowActive(&navigator));
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());

    // One run of the tool for the keys into the menu: the menu's loop holds this one until it
    // closes. Dropped and closed with Escape first, then dropped again and its entry chosen.
    QVERIFY(esir_test::runTool(m_xdotool,
        { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("300"), QStringLiteral("space"),
            QStringLiteral("Escape") }));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
    QVERIFY(esir_test::runTool(m_xdotool,
        { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("300"), QStringLiteral("space"),
            QStringLiteral("Down"), QStringLiteral("Return") }));
    QTRY_VERIFY(card && card->hasFocus());
    QVERIFY(esir_test::runTool(m_xdotool, { QStringLiteral("key"), QStringLiteral("Escape") }));
    QTRY_VERIFY(!card);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
}

// The shop at `width`, logged in, with the screen of `kind` open (kept for the rows that follow),
// and its menu's current choice set afresh.
std::optional<ChoiceMenuAt> TestUiMenuReturnXcb::reach(ChoiceMenu kind, int width)
{
    if (!m_keys) {
        keyboard::install();
        m_keys = std::make_unique<esir_test::XKeyboard>();
        m_sim = std::make_unique<SimHarness>();
    }
    if (!m_keys->isReady() || !m_sim->isRunning())
        return std::nullopt;
    if (!m_road || m_roadFor != std::pair(kind, width)) {
        if (m_listening)
            (void)esir_test::FocusListener::waitForHeldKeys();
        m_localization.reset();
        m_road.reset();
        m_road = std::make_unique<focus_walk::WalkRoad>(*m_sim, width);
        m_roadFor = { kind, width };
        // The language the cashier switched to last.
        m_localization = std::make_unique<Localization>();
        if (!m_road->loginByKeyboard(QStringLiteral("1234")))
            return std::nullopt;
        m_road->window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_road->window.get()))
            return std::nullopt;
        QString why;
        if (!m_listening && esir_test::FocusListener::isWanted() && !(m_listening = m_listener.listen(why)))
            qWarning("%s", qPrintable(why));
        static const QHash<ChoiceMenu, QString> screens { { ChoiceMenu::language, QStringLiteral("settingsGeneral") },
            { ChoiceMenu::buyerIdType, QStringLiteral("clientsForm") }, { ChoiceMenu::datePreset, QStringLiteral("eInvoices") } };
        if (!focus_walk::open(*m_road, screens.value(kind)))
            return std::nullopt;
        focus_walk::settle(*m_road);
    }
    QWidget* window = m_road->window.get();
    switch (kind) {
    case ChoiceMenu::language: {
        m_localization->setLocale(localeForLanguageKey(QStringLiteral("en-US")));
        auto* row = window->findChild<LanguageRow*>();
        if (!row || !row->isVisible())
            return std::nullopt;
        // Opened by a key at the row's corner.
        return ChoiceMenuAt { row, [row] { return row->menu(); }, QStringLiteral("en-US"), QStringLiteral("ru-RU"),
            row->mapToGlobal(QPoint(Scale::px(25), Scale::px(25))) };
    }
    case ChoiceMenu::buyerIdType: {
        auto* row = window->findChild<BuyerIdRow*>();
        if (!row || !row->isVisible())
            return std::nullopt;
        row->setCode(12);
        QToolButton* type = row->typeButton();
        return ChoiceMenuAt { type, [row] { return row->typeMenu(); }, 12, 13,
            type->mapToGlobal(QPoint(0, type->height())) };
    }
    case ChoiceMenu::datePreset: {
        DateDropdownItem* item = nullptr;
        for (auto* candidate : window->findChildren<DateDropdownItem*>()) {
            if (candidate->isVisible())
                item = candidate;
        }
        if (!item)
            return std::nullopt;
        item->field()->setText(*datePresetRange(QStringLiteral("yesterday"), Clock::today()));
        return ChoiceMenuAt { item->menuButton(), [item] { return item->menu(); }, QStringLiteral("yesterday"),
            QStringLiteral("last7days"), item->field()->mapToGlobal(QPoint(0, item->field()->height())) };
    }
    }
    return std::nullopt;
}

bool TestUiMenuReturnXcb::pointerTo(const QPoint& at)
{
    return esir_test::runTool(m_xdotool, { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()) })
        .has_value();
}

// A hand resting on the mouse: it stirs by a pixel now and then, back and forth, more than the
// few times after which a menu takes any motion for a move.
bool TestUiMenuReturnXcb::restPointer()
{
    for (int i = 0; i < 8; ++i) {
        const QString step = i % 2 ? QStringLiteral("-1") : QStringLiteral("1");
        if (!esir_test::runTool(m_xdotool, { QStringLiteral("mousemove_relative"), QStringLiteral("--"), step, QStringLiteral("0") }))
            return false;
    }
    QTest::qWait(100);
    return true;
}

void TestUiMenuReturnXcb::keyOpenedChoiceMenuStartsOnTheChoice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("down");
    // The language row and the buttons answer Space and Return; none of them Alt+Down or F4.
    const QList<std::tuple<ChoiceMenu, int, const char*>> menus { { ChoiceMenu::language, 450, "language menu" },
        { ChoiceMenu::language, 1400, "language menu" }, { ChoiceMenu::buyerIdType, 450, "buyer ID type" },
        { ChoiceMenu::datePreset, 1400, "date presets" } };
    for (const auto& [kind, width, name] : menus) {
        for (const auto& [key, keyName] : { std::pair(Qt::Key_Space, "Space"), std::pair(Qt::Key_Return, "Return") }) {
            QTest::addRow("%s at %d, %s, Return", name, width, keyName) << int(kind) << width << int(key) << false;
            QTest::addRow("%s at %d, %s, Down, Return", name, width, keyName) << int(kind) << width << int(key) << true;
        }
    }
}

void TestUiMenuReturnXcb::keyOpenedChoiceMenuStartsOnTheChoice()
{
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(int, key);
    QFETCH(bool, down);
    const std::optional<ChoiceMenuAt> at = reach(ChoiceMenu(kind), width);
    if (m_keys && !m_keys->isReady())
        QSKIP(qPrintable(m_keys->why()));
    QVERIFY2(at, "the menu's screen did not show");
    QVERIFY2(m_listening || !esir_test::FocusListener::isWanted(), "no client follows the focus");
    at->opener->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(at->opener->hasFocus());
    // The pointer left where the menu opens, off its first entry.
    QVERIFY(pointerTo(at->opensAt + QPoint(Scale::px(12), Scale::px(12))));

    QVERIFY(m_keys->click(Qt::Key(key)));
    QPointer<QMenu> menu = at->menu();
    QVERIFY(menu);
    auto closeMenu = qScopeGuard([&menu] {
        if (menu)
            menu->hide();
    });
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(restPointer());
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->data(), at->current);
    QVERIFY(menu->activeAction()->isChecked());

    QSignalSpy chosen(menu, &QMenu::triggered);
    if (down)
        QVERIFY(m_keys->click(Qt::Key_Down));
    QVERIFY(m_keys->click(Qt::Key_Return));
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().value<QAction*>()->data(), down ? at->next : at->current);
}

// Opened by a key, a menu still follows a pointer that really moves: the entry it comes to rest on
// is highlighted, and Return takes that one.
void TestUiMenuReturnXcb::movedPointerHighlightsWhatItIsOver()
{
    const std::optional<ChoiceMenuAt> at = reach(ChoiceMenu::buyerIdType, 450);
    if (m_keys && !m_keys->isReady())
        QSKIP(qPrintable(m_keys->why()));
    QVERIFY2(at, "the menu's screen did not show");
    at->opener->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(at->opener->hasFocus());
    QVERIFY(pointerTo(at->opensAt + QPoint(Scale::px(12), Scale::px(12))));
    QVERIFY(m_keys->click(Qt::Key_Space));
    QMenu* menu = at->menu();
    QTRY_VERIFY(menu->isVisible());
    QTRY_COMPARE(menu->activeAction() ? menu->activeAction()->data() : QVariant(), at->current);

    QAction* target = menu->actions().constLast();
    QVERIFY(target != menu->activeAction());
    QVERIFY(pointerTo(menu->mapToGlobal(menu->actionGeometry(target).center())));
    QTRY_COMPARE(menu->activeAction(), target);
    QSignalSpy chosen(menu, &QMenu::triggered);
    QVERIFY(m_keys->click(Qt::Key_Return));
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().value<QAction*>(), target);
}

void TestUiMenuReturnXcb::heldReturnOpensTheMenuOnce_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("loaded");
    for (const int width : { 900, 1400 }) {
        QTest::addRow("buyer ID type at %d", width) << width << false;
        QTest::addRow("buyer ID type at %d, busy", width) << width << true;
    }
}

// Return held on the type button once its menu has been used, the server repeating it, and let go
// once the menu is open. Qt may take one of the repeats' releases for the key's own (more often on
// a busy machine) and open the menu while the key is still down: the rest of the key then reaches
// the menu. Either way the key opens the menu once and it stays open on the current choice with
// nothing taken; a fresh Return takes that choice.
void TestUiMenuReturnXcb::heldReturnOpensTheMenuOnce()
{
    QFETCH(int, width);
    QFETCH(bool, loaded);
    const std::optional<ChoiceMenuAt> at = reach(ChoiceMenu::buyerIdType, width);
    if (m_keys && !m_keys->isReady())
        QSKIP(qPrintable(m_keys->why()));
    QVERIFY2(at, "the menu's screen did not show");
    QVERIFY2(m_listening || !esir_test::FocusListener::isWanted(), "no client follows the focus");
    QPointer<QMenu> menu = at->menu();
    QVERIFY(menu);
    auto closeMenu = qScopeGuard([&menu] {
        if (menu)
            menu->hide();
    });
    at->opener->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(at->opener->hasFocus());
    QVERIFY(pointerTo(at->opensAt + QPoint(Scale::px(12), Scale::px(12))));

    // Used once: its choice kept by Return, the keyboard then on the number, back by Shift+Tab.
    QSignalSpy chosen(menu, &QMenu::triggered);
    QVERIFY(m_keys->click(Qt::Key_Return));
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(m_keys->click(Qt::Key_Return));
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(chosen.count(), 1);
    QTRY_VERIFY(!at->opener->hasFocus());
    QVERIFY(m_keys->click(Qt::Key_Backtab));
    QTRY_VERIFY(at->opener->hasFocus());
    chosen.clear();

    QSignalSpy shown(menu, &QMenu::aboutToShow);
    QSignalSpy hidden(menu, &QMenu::aboutToHide);
    {
        std::optional<BusyCores> busy;
        if (loaded)
            busy.emplace();
        QVERIFY(m_keys->press(Qt::Key_Return));
        // Well past the server's first repeat; once the menu is open, held on there a while.
        if (QTest::qWaitFor([&menu] { return menu->isVisible(); }, 3000))
            QTest::qWait(2000);
        QVERIFY(m_keys->release(Qt::Key_Return));
    }
    // Opened while the key was down, or by its release.
    QTRY_VERIFY2(!shown.isEmpty(), "the key did not open the menu");
    QTest::qWait(200);
    QCOMPARE(shown.count(), 1);
    QVERIFY2(chosen.isEmpty(), "the held key took an entry");
    QVERIFY2(hidden.isEmpty() && menu->isVisible(), "the held key closed the menu");
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->data(), at->current);

    // The next Return is a new press: it takes the choice.
    QVERIFY(m_keys->click(Qt::Key_Return));
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().value<QAction*>()->data(), at->current);
}

QTEST_MAIN(TestUiMenuReturnXcb)
#include "test_ui_menu_return_xcb.moc"
