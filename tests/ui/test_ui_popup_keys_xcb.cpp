// One key, one layer, by keys from a real X server: a key that closes or acts in a pop-up (a pick
// list, a menu, a completer's list, a calendar's own date editor) acts there once and never on what
// lies beneath, in a dialog, a sheet, a page of the wide layout's pane and a pushed page. On X the
// pop-up's window has the keyboard, and a pick list closes on Return's override before its press
// arrives: that press, and every release, once reached the form and saved it. The form here counts
// every key that reaches it, as a form's Return saves it; a key pressed after the pop-up closed
// must reach it once. The suite runs under Xvfb on the xcb platform (see tests.cmake) and skips
// elsewhere.
#include "support/focus_walk_road.h"
#include "support/x_tools.h"
#include "utils/combo_wheel_focus.h"
#include "utils/large_route.h"
#include "utils/tool_button_keys.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStringListModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// A form as the settings build them: its Return saves, Escape leaves it through the way out. It
// counts the keys that reach it, by kind.
class CountingForm : public QWidget {
public:
    CountingForm()
        : box(new QComboBox)
        , menuButton(new QToolButton)
        , menu(new QMenu(this))
        , field(new QLineEdit)
        , calendar(new QCalendarWidget)
    {
        setObjectName(QStringLiteral("countingForm"));
        setFocusPolicy(Qt::StrongFocus);
        box->addItems({ QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3") });
        box->setAccessibleName(QStringLiteral("Порт"));
        menuButton->setText(QStringLiteral("Опције"));
        menuButton->setFocusPolicy(Qt::StrongFocus);
        for (const QString& text : { QStringLiteral("Прва"), QStringLiteral("Друга") })
            connect(menu->addAction(text), &QAction::triggered, this, [this, text] { chosen << text; });
        connect(menuButton, &QToolButton::clicked, this,
                [this] { menu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height()))); });
        field->setAccessibleName(QStringLiteral("Назив"));
        auto* completer = new QCompleter(
            new QStringListModel({ QStringLiteral("alfa"), QStringLiteral("alfabet"), QStringLiteral("alpha") }, this), this);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        field->setCompleter(completer);
        calendar->setDateRange(QDate(2020, 1, 1), QDate(2030, 12, 31));
        calendar->setSelectedDate(QDate(2026, 12, 16));
        auto* column = new QVBoxLayout(this);
        for (QWidget* w : { static_cast<QWidget*>(box), static_cast<QWidget*>(menuButton), static_cast<QWidget*>(field),
                 static_cast<QWidget*>(calendar) })
            column->addWidget(w);
        setFocusProxy(box);
    }

    QComboBox* box;
    QToolButton* menuButton;
    QMenu* menu;
    QLineEdit* field;
    QCalendarWidget* calendar;
    QStringList chosen; // the menu's entries, as they were chosen
    QList<int> pressed; // keys whose press reached the form
    QList<int> released;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        pressed << event->key();
        event->accept();
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        released << event->key();
        event->accept();
    }
};

enum class Holder { dialog, sheet, pane, pushed };
enum class Kind { pickList, menu, completer, calendarEditor };

int widthFor(Holder holder)
{
    switch (holder) {
    case Holder::pane:
        return 1400;
    case Holder::pushed:
        return 450;
    default:
        return 900;
    }
}

// The key pressed after the pop-up closed: no control of the form takes it, so it reaches the form.
constexpr Qt::Key kLaterKey = Qt::Key_F9;

} // namespace

class TestUiPopupKeysXcb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void closingKeyActsOnTheTopLayerOnly_data();
    void closingKeyActsOnTheTopLayerOnly();

private:
    focus_walk::WalkRoad& roadAt(int width);
    QPointer<CountingForm> show(Holder holder);
    bool isShown(const QPointer<CountingForm>& form, Holder holder) const;
    void close(const QPointer<CountingForm>& form, Holder holder);

    std::unique_ptr<SimHarness> m_sim;
    std::unique_ptr<esir_test::XKeyboard> m_keys;
    std::unique_ptr<focus_walk::WalkRoad> m_road;
    int m_width = 0;
};

void TestUiPopupKeysXcb::initTestCase()
{
    m_keys = std::make_unique<esir_test::XKeyboard>();
    if (!m_keys->isReady())
        QSKIP(qPrintable(m_keys->why()));
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    ComboWheelFocus::install();
    ToolButtonKeys::install();
}

void TestUiPopupKeysXcb::cleanupTestCase()
{
    m_road.reset();
}

// One window per width, logged in once: the rows of a holder share it.
focus_walk::WalkRoad& TestUiPopupKeysXcb::roadAt(int width)
{
    if (!m_road || m_width != width) {
        m_road.reset();
        m_road = std::make_unique<focus_walk::WalkRoad>(*m_sim, width);
        m_width = width;
        if (!m_road->loginByKeyboard(QStringLiteral("1234")))
            qWarning("the login did not finish");
        // Then the server's keyboard goes to the window, as a window manager would give it.
        m_road->window->activateWindow();
        (void)QTest::qWaitForWindowActive(m_road->window.get());
    }
    return *m_road;
}

QPointer<CountingForm> TestUiPopupKeysXcb::show(Holder holder)
{
    focus_walk::WalkRoad& road = roadAt(widthFor(holder));
    auto* form = new CountingForm;
    Navigator* navigator = road.window->navigator();
    switch (holder) {
    case Holder::dialog:
        navigator->showOverlay(form, { OverlayPlacement::Center, false });
        break;
    case Holder::sheet:
        navigator->showOverlay(form, { OverlayPlacement::Bottom, false });
        break;
    case Holder::pane:
    case Holder::pushed:
        // From a screen whose pages open in the wide layout's pane, as the settings' forms do.
        if (!focus_walk::openMenu(road, MyNavigation::kSettings))
            return {};
        AdaptiveLayoutRoute::instance().push(navigator->currentPage(), form);
        break;
    }
    QPointer<CountingForm> shown(form);
    if (!QTest::qWaitFor([&shown] { return shown && shown->isVisible(); }, 5000))
        return {};
    focus_walk::settle(road);
    return shown;
}

bool TestUiPopupKeysXcb::isShown(const QPointer<CountingForm>& form, Holder holder) const
{
    if (!form || !form->isVisible())
        return false;
    if (holder == Holder::pane) {
        const std::optional<LargeRouteData> page = AdaptiveLayoutRoute::instance().current();
        return page && page->page == form.data();
    }
    return true;
}

void TestUiPopupKeysXcb::close(const QPointer<CountingForm>& form, Holder holder)
{
    if (!form || !m_road)
        return;
    if (holder == Holder::dialog || holder == Holder::sheet)
        m_road->window->navigator()->removeOverlay(form);
    else
        AdaptiveLayoutRoute::instance().pop(form);
    QTest::qWait(50);
}

void TestUiPopupKeysXcb::closingKeyActsOnTheTopLayerOnly_data()
{
    QTest::addColumn<int>("holderIndex");
    QTest::addColumn<int>("kindIndex");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const QList<QPair<Holder, const char*>> holders { { Holder::dialog, "dialog" }, { Holder::sheet, "sheet" },
        { Holder::pane, "pane page" }, { Holder::pushed, "pushed page" } };
    const QList<QPair<Kind, const char*>> kinds { { Kind::pickList, "pick list" }, { Kind::menu, "menu" },
        { Kind::completer, "completer" }, { Kind::calendarEditor, "calendar editor" } };
    const QList<std::tuple<int, int, const char*>> keys { { Qt::Key_Escape, 0, "Escape" }, { Qt::Key_Return, 0, "Return" },
        { Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter" } };
    for (const auto& [holder, holderName] : holders) {
        for (const auto& [kind, kindName] : kinds) {
            for (const auto& [key, modifiers, keyName] : keys)
                QTest::addRow("%s, %s, %s", holderName, kindName, keyName) << int(holder) << int(kind) << key << modifiers;
        }
    }
}

void TestUiPopupKeysXcb::closingKeyActsOnTheTopLayerOnly()
{
    QFETCH(int, holderIndex);
    QFETCH(int, kindIndex);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const auto holder = Holder(holderIndex);
    const auto kind = Kind(kindIndex);
    const QPointer<CountingForm> form = show(holder);
    QVERIFY2(form, "the form did not show");
    auto cleanup = qScopeGuard([&] { close(form, holder); });
    QCOMPARE(holder == Holder::pane, AdaptiveLayoutRoute::instance().current().has_value());
    const bool escape = key == Qt::Key_Escape;

    // The pop-up opened and moved by keys, as a person does.
    QPointer<QWidget> control;
    QWidget* popup = nullptr;
    QVariant before;
    QVariant chosen; // what Return or Enter takes, where it is known beforehand
    std::function<QVariant()> value;
    switch (kind) {
    case Kind::pickList:
        control = form->box;
        value = [form] { return QVariant(form ? form->box->currentIndex() : -1); };
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        before = value();
        QVERIFY(m_keys->click(Qt::Key_Down, Qt::AltModifier));
        popup = form->box->view();
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(m_keys->click(Qt::Key_Down));
        break;
    case Kind::menu:
        control = form->menuButton;
        value = [form] { return QVariant(form ? form->chosen : QStringList()); };
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        before = value();
        QVERIFY(m_keys->click(Qt::Key_Space));
        popup = form->menu;
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(m_keys->click(Qt::Key_Down));
        QTRY_VERIFY(form->menu->activeAction());
        break;
    case Kind::completer:
        control = form->field;
        value = [form] { return QVariant(form ? form->field->text() : QString()); };
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        QVERIFY(m_keys->type(QStringLiteral("al")));
        popup = form->field->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        // Moving in the list shows the entry in the field: that is the value Escape keeps.
        QVERIFY(m_keys->click(Qt::Key_Down));
        QTRY_COMPARE(form->field->text(), QStringLiteral("alfa"));
        before = value();
        chosen = before;
        break;
    case Kind::calendarEditor: {
        auto* days = form->calendar->findChild<QAbstractItemView*>();
        QVERIFY(days);
        control = days;
        value = [form] { return QVariant(form ? form->calendar->selectedDate() : QDate()); };
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        before = value();
        // A digit opens the calendar's own small date editor.
        QVERIFY(m_keys->type(QStringLiteral("1")));
        QFrame* editor = nullptr;
        QTRY_VERIFY((editor = [&]() -> QFrame* {
            for (QFrame* frame : form->calendar->findChildren<QFrame*>()) {
                if (frame->isVisible() && frame->frameShape() == QFrame::Box)
                    return frame;
            }
            return nullptr;
        }()));
        popup = editor;
        break;
    }
    }
    form->pressed.clear();
    form->released.clear();

    QVERIFY(m_keys->click(Qt::Key(key), Qt::KeyboardModifiers(modifiers)));
    QTRY_VERIFY2(!popup->isVisible(), "the key left the pop-up open");
    QTest::qWait(150);
    QVERIFY2(isShown(form, holder), "the key closed what holds the pop-up too");
    // The calendar's editor is no window of its own: Qt's calendar lets the release of the key that
    // closed it go on. A release alone acts nowhere (a form acts on a press, a dialog's Enter on the
    // release of a press it saw), so only its press counts there.
    if (kind == Kind::calendarEditor)
        form->released.removeAll(key);
    QVERIFY2(form->pressed.isEmpty() && form->released.isEmpty(),
        qPrintable(QStringLiteral("the key reached the form beneath (pressed %1 times, released %2 times)")
                       .arg(form->pressed.size())
                       .arg(form->released.size())));
    // The value chosen by Return or Enter, the one before by Escape.
    if (escape)
        QCOMPARE(value(), before);
    else if (chosen.isValid())
        QCOMPARE(value(), chosen);
    else
        QVERIFY2(value() != before, qPrintable(QStringLiteral("still %1").arg(before.toString())));
    if (kind == Kind::menu)
        QVERIFY(form->chosen.size() <= 1);
    QTRY_COMPARE(QApplication::focusWidget(), control.data());

    // A key pressed now is the form's: it arrives once (a text field keeps its release).
    QVERIFY(m_keys->click(kLaterKey));
    QTRY_COMPARE(form->pressed, QList<int>({ kLaterKey }));
    QTest::qWait(50);
    QCOMPARE(form->pressed.size(), 1);
    QVERIFY(form->released.size() <= 1 && form->released.count(kLaterKey) == form->released.size());
}

QTEST_MAIN(TestUiPopupKeysXcb)
#include "test_ui_popup_keys_xcb.moc"
