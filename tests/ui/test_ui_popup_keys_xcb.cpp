// One key, one layer, by keys from a real X server: a key that closes or acts in a pop-up (a pick
// list, a menu, a completer's list, a calendar's own date editor) acts there once and never on what
// lies beneath, in a dialog, a sheet, a page of the wide layout's pane and a pushed page. On X the
// pop-up's window has the keyboard, and a pick list closes on Return's override before its press
// arrives: that press, and every release, once reached the form and saved it. The form here counts
// every key that reaches it, as a form's Return saves it; a key pressed after the pop-up closed
// must reach it once. The same keys held down (the server repeating them) on a pick list, a menu,
// a file dialog and a question act once, also on a busy machine. A Return whose press opened a file
// dialog (let go there, held there, or held in the window beneath) acts once: after Escape closed
// the dialog, the next Return acts again. A key typed right after a file dialog or a question
// closed acts once where the keyboard went; one typed in the window a file dialog blocks acts
// nowhere. The suite runs under Xvfb on the xcb platform (see tests.cmake) and skips elsewhere; run under tests/support/a11y_session.sh, a
// client of the accessibility bus follows the focus meanwhile.
#include "keyboard/combo_wheel_focus.h"
#include "keyboard/form_return.h"
#include "keyboard/keyboard.h"
#include "keyboard/tool_button_keys.h"
#include "support/busy_cores.h"
#include "support/focus_listener.h"
#include "support/focus_walk_road.h"
#include "support/x_tools.h"
#include "utils/file_choice.h"
#include "utils/large_route.h"
#include "utils/window_notifier.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHash>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
        , fileButton(new QPushButton(QStringLiteral("Увези")))
        , questionButton(new QPushButton(QStringLiteral("Обриши")))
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
                 static_cast<QWidget*>(calendar), static_cast<QWidget*>(fileButton),
                 static_cast<QWidget*>(questionButton) })
            column->addWidget(w);
        setFocusProxy(box);
    }

    QComboBox* box;
    QToolButton* menuButton;
    QMenu* menu;
    QLineEdit* field;
    QCalendarWidget* calendar;
    QPushButton* fileButton; // chooses a file, then asks whether to take it
    QPushButton* questionButton; // asks a question
    QStringList chosen; // the menu's entries, as they were chosen
    QList<int> pressed; // keys whose press reached the form
    QList<int> released;
    QStringList files; // chosen in the file dialog
    int questions = 0; // asked
    QList<bool> answers;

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
const QPair<Holder, const char*> kHolders[] { { Holder::dialog, "dialog" }, { Holder::sheet, "sheet" },
    { Holder::pane, "pane page" }, { Holder::pushed, "pushed page" } };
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

// What the held rows hold a key on.
enum class HeldOn { pickList, menu, fileDialog, question };

// How a Return whose press opened a file dialog ends: let go in the dialog, held there, or held
// while the application, busy, has not given the dialog the keyboard yet: the repeats then reach
// the window beneath, which the dialog blocks, and Qt drops them.
enum class SplitReturn { letGoInDialog, heldInDialog, heldBeneath };

// A yes/no question in the window's root, as the forms ask one after a choice; the answer is noted.
QCoro::Task<void> askFrom(QPointer<CountingForm> form)
{
    ++form->questions;
    const bool answer = co_await Notifier::instance().askQuestion(
        QStringLiteral("Да ли да наставим?"), QStringLiteral("Настави"), QStringLiteral("Назад"));
    if (form)
        form->answers << answer;
}

// What the file dialog is for: a file to read, or one to write, as the backup's "Увези" and
// "Извези" ask. Each proposes a file, so that a key that reaches the dialog chooses it.
enum class FileLayer { open, save };

QFileDialog* newProposingDialog(QWidget* context, const QString& folder, FileLayer layer)
{
    QFileDialog* dialog = newFileDialog(context);
    dialog->setDirectory(folder);
    if (layer == FileLayer::save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->selectFile(QStringLiteral("backup.dat"));
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->selectFile(QStringLiteral("held"));
    }
    return dialog;
}

// A file chosen in the system's dialog; then, where asked, the question whether to take it.
QCoro::Task<void> chooseFileFrom(QPointer<CountingForm> form, QString folder, std::vector<QCoro::Task<void>>* tasks,
                                 FileLayer layer = FileLayer::open, bool askAfter = true)
{
    QFileDialog* dialog = newProposingDialog(form.data(), folder, layer);
    const std::optional<QString> file = co_await chosenFile(dialog);
    if (!form || !file)
        co_return;
    form->files << *file;
    if (askAfter)
        tasks->push_back(askFrom(form));
}

// The question the window shows, if any.
YesNoDialog* shownQuestion()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (YesNoDialog* question : top->findChildren<YesNoDialog*>()) {
            if (question->isVisible())
                return question;
        }
    }
    return nullptr;
}

QFileDialog* shownFileDialog()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}


} // namespace

class TestUiPopupKeysXcb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void closingKeyActsOnTheTopLayerOnly_data();
    void closingKeyActsOnTheTopLayerOnly();
    void heldKeyActsOnce_data();
    void heldKeyActsOnce();
    void returnAfterSplitPressActs_data();
    void returnAfterSplitPressActs();
    void keysRightAfterALayerClosesAct_data();
    void keysRightAfterALayerClosesAct();
    void keysInABlockedWindowNeverActInTheDialog_data();
    void keysInABlockedWindowNeverActInTheDialog();

private:
    focus_walk::WalkRoad& roadAt(int width);
    QPointer<CountingForm> show(Holder holder);
    bool isShown(const QPointer<CountingForm>& form, Holder holder) const;
    void close(const QPointer<CountingForm>& form, Holder holder);

    std::unique_ptr<SimHarness> m_sim;
    std::unique_ptr<esir_test::XKeyboard> m_keys;
    std::unique_ptr<focus_walk::WalkRoad> m_road;
    int m_width = 0;
    esir_test::FocusListener m_listener;
    bool m_listening = false;
    QTemporaryDir m_folder;
    std::vector<QCoro::Task<void>> m_tasks;
};

void TestUiPopupKeysXcb::initTestCase()
{
    m_keys = std::make_unique<esir_test::XKeyboard>();
    if (!m_keys->isReady())
        QSKIP(qPrintable(m_keys->why()));
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    keyboard::install();
    Notifier::install(std::make_shared<WindowNotifier>());
    // The server repeats a held key only with its auto-repeat on.
    if (const QString xset = QStandardPaths::findExecutable(QStringLiteral("xset")); !xset.isEmpty())
        (void)esir_test::runTool(xset, { QStringLiteral("r"), QStringLiteral("on") });
    QVERIFY(m_folder.isValid());
    QFile file(m_folder.filePath(QStringLiteral("held")));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestUiPopupKeysXcb::cleanupTestCase()
{
    if (m_listening)
        (void)esir_test::FocusListener::waitForHeldKeys();
    m_road.reset();
    Notifier::install(nullptr);
}

// One window per width, logged in once: the rows of a holder share it.
focus_walk::WalkRoad& TestUiPopupKeysXcb::roadAt(int width)
{
    if (!m_road || m_width != width) {
        if (m_listening)
            (void)esir_test::FocusListener::waitForHeldKeys();
        m_road.reset();
        m_road = std::make_unique<focus_walk::WalkRoad>(*m_sim, width);
        m_width = width;
        if (!m_road->loginByKeyboard(QStringLiteral("1234")))
            qWarning("the login did not finish");
        // Then the server's keyboard goes to the window, as a window manager would give it.
        m_road->window->activateWindow();
        (void)QTest::qWaitForWindowActive(m_road->window.get());
        // A screen reader that comes while the application runs: its bridge then takes the keys
        // before any filter of the application.
        QString why;
        if (!m_listening && esir_test::FocusListener::isWanted() && !(m_listening = m_listener.listen(why)))
            qWarning("%s", qPrintable(why));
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
    if (QFileDialog* dialog = shownFileDialog())
        dialog->reject();
    if (YesNoDialog* question = shownQuestion()) {
        question->backButton()->click();
        (void)QTest::qWaitFor([] { return !shownQuestion(); });
    }
    if (holder == Holder::dialog || holder == Holder::sheet)
        m_road->window->navigator()->removeOverlay(form);
    else
        AdaptiveLayoutRoute::instance().pop(form);
    QTest::qWait(50);
    // The server's keyboard back on the window, after a file dialog had it.
    m_road->window->activateWindow();
    (void)QTest::qWaitForWindowActive(m_road->window.get());
}

void TestUiPopupKeysXcb::closingKeyActsOnTheTopLayerOnly_data()
{
    QTest::addColumn<int>("holderIndex");
    QTest::addColumn<int>("kindIndex");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const QList<QPair<Kind, const char*>> kinds { { Kind::pickList, "pick list" }, { Kind::menu, "menu" },
        { Kind::completer, "completer" }, { Kind::calendarEditor, "calendar editor" } };
    const QList<std::tuple<int, int, const char*>> keys { { Qt::Key_Escape, 0, "Escape" }, { Qt::Key_Return, 0, "Return" },
        { Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter" } };
    for (const auto& [holder, holderName] : kHolders) {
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
    QVERIFY2(m_listening || !esir_test::FocusListener::isWanted(), "no client follows the focus");
    auto cleanup = qScopeGuard([&] { close(form, holder); });
    QCOMPARE(holder == Holder::pane, AdaptiveLayoutRoute::instance().current().has_value());
    const bool escape = key == Qt::Key_Escape;

    // The pop-up opened and moved by keys, as a person does.
    QPointer<QWidget> control;
    QPointer<QWidget> popup; // a calendar deletes its editor once closed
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
    QTRY_VERIFY2(!popup || !popup->isVisible(), "the key left the pop-up open");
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

void TestUiPopupKeysXcb::heldKeyActsOnce_data()
{
    QTest::addColumn<int>("holderIndex");
    QTest::addColumn<int>("onIndex");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("loaded");
    const QList<QPair<HeldOn, const char*>> targets { { HeldOn::pickList, "pick list" }, { HeldOn::menu, "menu" },
        { HeldOn::fileDialog, "file dialog" }, { HeldOn::question, "question" } };
    const QList<QPair<int, const char*>> keys { { Qt::Key_Return, "Return" }, { Qt::Key_Enter, "keypad Enter" },
        { Qt::Key_Escape, "Escape" } };
    for (const auto& [holder, holderName] : kHolders) {
        for (const auto& [on, onName] : targets) {
            for (const auto& [key, keyName] : keys)
                QTest::addRow("%s, %s, %s held", holderName, onName, keyName) << int(holder) << int(on) << key << false;
        }
    }
    // Where the faults showed: the application reads the repeats late. A dialog and a pushed page
    // hold each pop-up; one key that takes, one that leaves.
    for (const auto& [holder, holderName] : { kHolders[0], kHolders[3] }) {
        for (const auto& [on, onName] : targets) {
            for (const auto& [key, keyName] : { keys[0], keys[2] })
                QTest::addRow("%s, %s, %s held, busy", holderName, onName, keyName) << int(holder) << int(on) << key << true;
        }
    }
}

// A key held down for a second, the server repeating it: one choice or one close, nothing reaches
// the form beneath, what holds the pop-up stays, and the keyboard rests where a single press leaves
// it: on the question a choice asks, else back on the control that opened the pop-up.
void TestUiPopupKeysXcb::heldKeyActsOnce()
{
    QFETCH(int, holderIndex);
    QFETCH(int, onIndex);
    QFETCH(int, key);
    QFETCH(bool, loaded);
    const auto holder = Holder(holderIndex);
    const auto on = HeldOn(onIndex);
    const bool escape = key == Qt::Key_Escape;
    const QPointer<CountingForm> form = show(holder);
    QVERIFY2(form, "the form did not show");
    QVERIFY2(m_listening || !esir_test::FocusListener::isWanted(), "no client follows the focus");
    auto cleanup = qScopeGuard([&] { close(form, holder); });
    connect(form->box, &QComboBox::activated, form, [this, form] { m_tasks.push_back(askFrom(form)); });
    connect(form->fileButton, &QPushButton::clicked, form,
            [this, form] { m_tasks.push_back(chooseFileFrom(form, m_folder.path(), &m_tasks)); });
    connect(form->questionButton, &QPushButton::clicked, form, [this, form] { m_tasks.push_back(askFrom(form)); });

    // Opened by keys, as a person does.
    QPointer<QWidget> control;
    const auto isOpen = [on, form] {
        switch (on) {
        case HeldOn::pickList:
            return form && form->box->view()->isVisible();
        case HeldOn::menu:
            return form && form->menu->isVisible();
        case HeldOn::fileDialog:
            return shownFileDialog() != nullptr;
        case HeldOn::question:
            return shownQuestion() != nullptr;
        }
        return false;
    };
    switch (on) {
    case HeldOn::pickList:
        control = form->box;
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        QVERIFY(m_keys->click(Qt::Key_Down, Qt::AltModifier));
        QTRY_VERIFY(isOpen());
        QVERIFY(m_keys->click(Qt::Key_Down));
        break;
    case HeldOn::menu:
        control = form->menuButton;
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        QVERIFY(m_keys->click(Qt::Key_Space));
        QTRY_VERIFY(isOpen());
        QVERIFY(m_keys->click(Qt::Key_Down));
        QTRY_VERIFY(form->menu->activeAction());
        break;
    case HeldOn::fileDialog:
        control = form->fileButton;
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        QVERIFY(m_keys->click(Qt::Key_Space));
        QTRY_VERIFY(isOpen());
        // The server's keyboard goes to the dialog, as a window manager would give it.
        shownFileDialog()->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == shownFileDialog());
        QTRY_VERIFY(QApplication::focusWidget()
            && QApplication::focusWidget()->objectName() == QLatin1String("fileNameEdit"));
        // Set, not typed: the names it completes would drop a list over the field.
        qobject_cast<QLineEdit*>(QApplication::focusWidget())->setText(QStringLiteral("held"));
        break;
    case HeldOn::question:
        control = form->questionButton;
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        QVERIFY(m_keys->click(Qt::Key_Space));
        QTRY_VERIFY(isOpen() && shownQuestion()->isAncestorOf(QApplication::focusWidget()));
        break;
    }
    const int indexBefore = form->box->currentIndex();
    form->pressed.clear();
    form->released.clear();

    int presses = 0;
    {
        std::optional<BusyCores> busy;
        if (loaded)
            busy.emplace();
        presses = m_keys->hold(Qt::Key(key), 1000);
    }
    QVERIFY2(presses > 1, qPrintable(QStringLiteral("the server did not repeat the key (%1 presses)").arg(presses)));
    QTRY_VERIFY2(!isOpen(), "the key left the pop-up open");
    QTest::qWait(200);

    QVERIFY2(isShown(form, holder), "the key closed what holds the pop-up too");
    QVERIFY2(form->pressed.isEmpty() && form->released.isEmpty(),
        qPrintable(QStringLiteral("the key reached the form beneath (pressed %1 times, released %2 times)")
                       .arg(form->pressed.size())
                       .arg(form->released.size())));
    // One choice or one close, and the question a choice asks stays unanswered.
    bool asksAfter = false;
    switch (on) {
    case HeldOn::pickList:
        QCOMPARE(form->box->currentIndex(), escape ? indexBefore : indexBefore + 1);
        QVERIFY(!form->box->view()->isVisible());
        asksAfter = !escape;
        break;
    case HeldOn::menu:
        QCOMPARE(form->chosen.size(), escape ? 0 : 1);
        QVERIFY2(!form->menu->isVisible(), "the menu opened again");
        break;
    case HeldOn::fileDialog:
        QCOMPARE(form->files.size(), escape ? 0 : 1);
        asksAfter = !escape;
        break;
    case HeldOn::question:
        // Its back answer holds the keyboard: Return and Escape both answer it.
        QCOMPARE(form->answers, QList<bool>({ false }));
        break;
    }
    if (asksAfter) {
        QTRY_VERIFY2(shownQuestion(), "the choice asked nothing");
        QTest::qWait(200);
        QCOMPARE(form->questions, 1);
        QVERIFY2(form->answers.isEmpty(), "the held key answered the question the choice asked");
        QTRY_VERIFY(shownQuestion()->isAncestorOf(QApplication::focusWidget()));
    } else {
        QCOMPARE(form->questions, on == HeldOn::question ? 1 : 0);
        QTRY_COMPARE(QApplication::focusWidget(), control.data());
        // A key pressed now is the form's, once.
        QVERIFY(m_keys->click(kLaterKey));
        QTRY_COMPARE(form->pressed, QList<int>({ kLaterKey }));
    }
}


void TestUiPopupKeysXcb::returnAfterSplitPressActs_data()
{
    QTest::addColumn<int>("holderIndex");
    QTest::addColumn<int>("wayIndex");
    QTest::addColumn<bool>("loaded");
    const QList<QPair<SplitReturn, const char*>> ways { { SplitReturn::letGoInDialog, "let go in the dialog" },
        { SplitReturn::heldInDialog, "held in the dialog" }, { SplitReturn::heldBeneath, "held beneath the dialog" } };
    for (const auto& [holder, holderName] : kHolders) {
        for (const auto& [way, wayName] : ways)
            QTest::addRow("%s, %s", holderName, wayName) << int(holder) << int(way) << false;
    }
    for (const auto& [holder, holderName] : { kHolders[0], kHolders[3] }) {
        for (const auto& [way, wayName] : ways)
            QTest::addRow("%s, %s, busy", holderName, wayName) << int(holder) << int(way) << true;
    }
}

// Return in a field whose form chooses a file: the press opens the file dialog, a window of its
// own, modal, while the key is down. The key is let go in the dialog once it has the keyboard, or
// held there a second (the server repeating it there), or held while the application is too busy
// to give the dialog the keyboard, so that the repeats reach the blocked window beneath. The dialog
// stays open with nothing chosen, Escape closes it and gives the keyboard back to the field, and
// the next Return there is a new press: the form runs again.
void TestUiPopupKeysXcb::returnAfterSplitPressActs()
{
    QFETCH(int, holderIndex);
    QFETCH(int, wayIndex);
    QFETCH(bool, loaded);
    const auto holder = Holder(holderIndex);
    const auto way = SplitReturn(wayIndex);
    const QPointer<CountingForm> form = show(holder);
    QVERIFY2(form, "the form did not show");
    QVERIFY2(m_listening || !esir_test::FocusListener::isWanted(), "no client follows the focus");
    auto cleanup = qScopeGuard([&] { close(form, holder); });
    // The form may outlive the row: the count is shared with it.
    const auto runs = std::make_shared<int>(0);
    // The field is a form of its own: its Return, on the press, asks for a file.
    FormReturn::install(form->field, [this, form, runs, way] {
        ++*runs;
        m_tasks.push_back(chooseFileFrom(form, m_folder.path(), &m_tasks));
        // Too busy to give the dialog the keyboard before the server repeats the key.
        if (way == SplitReturn::heldBeneath && *runs == 1)
            QTimer::singleShot(0, form, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); });
    });
    form->field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(form->field->hasFocus());

    // The server's keyboard goes to the dialog, as a window manager would give it.
    const auto giveDialogTheKeyboard = [this] {
        shownFileDialog()->activateWindow();
        return QTest::qWaitFor([this] { return shownFileDialog() && m_keys->focusOn(shownFileDialog()->windowHandle()); });
    };
    {
        std::optional<BusyCores> busy;
        if (loaded)
            busy.emplace();
        QVERIFY(m_keys->press(Qt::Key_Return));
        QTRY_VERIFY2(shownFileDialog(), "the press asked for no file");
        QVERIFY(giveDialogTheKeyboard());
        if (way == SplitReturn::heldInDialog)
            QTest::qWait(1000);
        QVERIFY(m_keys->release(Qt::Key_Return));
    }
    QTest::qWait(200);
    QCOMPARE(*runs, 1);
    QVERIFY2(shownFileDialog(), "the key closed the dialog");
    QVERIFY2(form->files.isEmpty(), "the key chose a file in the dialog");

    QTRY_VERIFY(QApplication::focusWidget() && shownFileDialog()->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(m_keys->click(Qt::Key_Escape));
    QTRY_VERIFY2(!shownFileDialog(), "Escape left the dialog open");
    QTRY_COMPARE(QApplication::focusWidget(), form->field);
    QVERIFY(form->files.isEmpty());

    // The next Return is a new press.
    QVERIFY(m_keys->click(Qt::Key_Return));
    QTRY_VERIFY2(shownFileDialog(), "the next Return did nothing");
    QCOMPARE(*runs, 2);
}

// What closes the layer, and the key that follows it.
enum class ClosingLayer { openFile, saveFile, question };
enum class Closer { escape, returnKey, keypadEnter, button };

void TestUiPopupKeysXcb::keysRightAfterALayerClosesAct_data()
{
    QTest::addColumn<int>("layerIndex");
    QTest::addColumn<int>("closerIndex");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("loaded");
    const QList<QPair<ClosingLayer, const char*>> layers { { ClosingLayer::openFile, "file to read" },
        { ClosingLayer::saveFile, "file to write" }, { ClosingLayer::question, "question" } };
    const QList<QPair<Closer, const char*>> closers { { Closer::escape, "Escape" }, { Closer::returnKey, "Return" },
        { Closer::keypadEnter, "keypad Enter" }, { Closer::button, "its button" } };
    const QList<QPair<Qt::Key, const char*>> keys { { Qt::Key_Return, "Return" }, { Qt::Key_Tab, "Tab" },
        { Qt::Key_Backtab, "Shift+Tab" }, { Qt::Key_1, "a digit" } };
    for (const auto& [layer, layerName] : layers) {
        for (const auto& [closer, closerName] : closers) {
            for (const auto& [key, keyName] : keys) {
                QTest::addRow("%s, %s, %s", layerName, closerName, keyName)
                    << int(layer) << int(closer) << int(key) << false;
            }
        }
        // Busy: the keys that close by leaving and by choosing, with the keys that act and move.
        for (const auto& [closer, closerName] : { closers[0], closers[1] }) {
            for (const auto& [key, keyName] : { keys[0], keys[1] }) {
                QTest::addRow("%s, %s, %s, busy", layerName, closerName, keyName)
                    << int(layer) << int(closer) << int(key) << true;
            }
        }
    }
}

// A file dialog (a window of its own) or a question closes by Escape, by choosing with Return or
// keypad Enter, or by a click on its button, and a key follows 0, 5, 10 or 30 ms after (a round
// each): the key reaches the control the keyboard went back to and acts there once, whoever
// listens to the focus. After a file dialog the server's keyboard goes to the window beneath at
// once, as a window manager gives it, while a screen reader's bridge may still hold the key that
// closed it. The fault is a race: every gap runs in each row.
void TestUiPopupKeysXcb::keysRightAfterALayerClosesAct()
{
    QFETCH(int, layerIndex);
    QFETCH(int, closerIndex);
    QFETCH(int, key);
    QFETCH(bool, loaded);
    const auto layer = ClosingLayer(layerIndex);
    const auto closer = Closer(closerIndex);
    const bool fileDialog = layer != ClosingLayer::question;
    const Holder holder = Holder::pane;
    const QPointer<CountingForm> form = show(holder);
    QVERIFY2(form, "the form did not show");
    QVERIFY2(m_listening || !esir_test::FocusListener::isWanted(), "no client follows the focus");
    auto cleanup = qScopeGuard([&] { close(form, holder); });
    const auto opened = std::make_shared<int>(0);
    const auto fileLayer = layer == ClosingLayer::saveFile ? FileLayer::save : FileLayer::open;
    connect(form->fileButton, &QPushButton::clicked, form, [this, form, opened, fileLayer] {
        ++*opened;
        m_tasks.push_back(chooseFileFrom(form, m_folder.path(), &m_tasks, fileLayer, false));
    });
    connect(form->questionButton, &QPushButton::clicked, form, [this, form, opened] {
        ++*opened;
        m_tasks.push_back(askFrom(form));
    });
    const QPointer<QPushButton> control = fileDialog ? form->fileButton : form->questionButton;
    // Return presses it, as it presses the application's buttons.
    control->setAutoDefault(true);
    const auto isOpen = [fileDialog] { return fileDialog ? shownFileDialog() != nullptr : shownQuestion() != nullptr; };
    // Where Tab and Shift+Tab take the keyboard from the control: asked of the form itself.
    QHash<int, QPointer<QWidget>> stepTo;
    for (const Qt::Key step : { Qt::Key_Tab, Qt::Key_Backtab }) {
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        // Sent, not typed: a screen reader's bridge would hold a typed key back.
        QKeyEvent press(QEvent::KeyPress, step == Qt::Key_Backtab ? Qt::Key_Tab : step,
                        step == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(control, &press);
        stepTo[step] = QApplication::focusWidget();
        QVERIFY(stepTo[step] && stepTo[step] != control);
    }
    const bool chooses = closer == Closer::returnKey || closer == Closer::keypadEnter;

    for (const int gapMs : { 0, 5, 10, 30 }) {
        const QString where = QStringLiteral("%1 ms after: ").arg(gapMs);
        QTRY_VERIFY(!isOpen());
        QTRY_VERIFY(QApplication::activeWindow() == m_road->window.get());
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        QVERIFY(m_keys->click(Qt::Key_Space));
        QTRY_VERIFY(isOpen());
        if (fileDialog) {
            // The server's keyboard goes to the dialog, as a window manager would give it.
            shownFileDialog()->activateWindow();
            QTRY_VERIFY(QApplication::activeWindow() == shownFileDialog() && m_keys->focusOn(shownFileDialog()->windowHandle()));
            QTRY_VERIFY(QApplication::focusWidget() && shownFileDialog()->isAncestorOf(QApplication::focusWidget()));
        } else {
            QTRY_VERIFY(QApplication::focusWidget() && shownQuestion()->isAncestorOf(QApplication::focusWidget()));
        }
        const int openedBefore = *opened;
        const qsizetype filesBefore = form->files.size();
        const qsizetype answersBefore = form->answers.size();
        form->pressed.clear();
        const QWindow* beneath = fileDialog ? m_road->window->windowHandle() : nullptr;
        {
            std::optional<BusyCores> busy;
            if (loaded)
                busy.emplace();
            bool sent = false;
            switch (closer) {
            case Closer::escape:
                sent = m_keys->closeThen(Qt::Key_Escape, Qt::Key(key), gapMs, beneath);
                break;
            case Closer::returnKey:
                sent = m_keys->closeThen(Qt::Key_Return, Qt::Key(key), gapMs, beneath);
                break;
            case Closer::keypadEnter:
                sent = m_keys->closeThen(Qt::Key_Enter, Qt::Key(key), gapMs, beneath);
                break;
            case Closer::button: {
                QAbstractButton* button = nullptr;
                if (QFileDialog* dialog = shownFileDialog())
                    button = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
                else
                    button = shownQuestion()->backButton();
                QVERIFY(button);
                sent = m_keys->clickThen(button->mapToGlobal(button->rect().center()), Qt::Key(key), gapMs, beneath);
                break;
            }
            }
            QVERIFY2(sent, qPrintable(where + QStringLiteral("the keys were not read")));
            // What the key does where the keyboard went back: Return opens the layer anew, Tab and
            // Shift+Tab move one stop, a digit reaches the form (a button takes none).
            const auto acted = [&] {
                switch (key) {
                case Qt::Key_Return:
                    return *opened == openedBefore + 1 && isOpen();
                case Qt::Key_1:
                    return !isOpen() && form->pressed.contains(Qt::Key_1);
                default:
                    return !isOpen() && QApplication::focusWidget() == stepTo.value(key);
                }
            };
            QVERIFY2(QTest::qWaitFor(acted, 3000),
                qPrintable(where + QStringLiteral("the key did not act where the keyboard went; it is on ")
                    + focus_walk::describe(QApplication::focusWidget())));
        }
        QTest::qWait(100);
        // Once, and nothing else.
        QCOMPARE(*opened, openedBefore + (key == Qt::Key_Return ? 1 : 0));
        QCOMPARE(form->pressed.count(Qt::Key_1), key == Qt::Key_1 ? 1 : 0);
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            QCOMPARE(QApplication::focusWidget(), stepTo.value(key).data());
        const qsizetype chosen = fileDialog && chooses ? 1 : 0;
        // The caller of a chosen file goes on once the keyboard is back.
        QTRY_VERIFY2(form->files.size() == filesBefore + chosen, qPrintable(where + QStringLiteral("files chosen: %1")
                                                                             .arg(form->files.size() - filesBefore)));
        QVERIFY2(!form->answers.mid(answersBefore).contains(true), qPrintable(where + QStringLiteral("the question was confirmed")));
        if (QFileDialog* dialog = shownFileDialog()) {
            dialog->reject();
            m_road->window->activateWindow();
        } else if (YesNoDialog* question = shownQuestion()) {
            question->backButton()->click();
        }
    }
}

void TestUiPopupKeysXcb::keysInABlockedWindowNeverActInTheDialog_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("loaded");
    QTest::addRow("Return once") << false << false;
    QTest::addRow("Return held") << true << false;
    QTest::addRow("Return held, busy") << true << true;
}

// The save dialog is open and the main window, which it blocks, gets the server's keyboard from
// outside (a click there, a window manager's choice): a Return typed there, once or held, belongs
// to that window. It saves nothing, the dialog stays open, and nothing acts beneath it either.
void TestUiPopupKeysXcb::keysInABlockedWindowNeverActInTheDialog()
{
    QFETCH(bool, held);
    QFETCH(bool, loaded);
    const Holder holder = Holder::pane;
    const QPointer<CountingForm> form = show(holder);
    QVERIFY2(form, "the form did not show");
    QVERIFY2(m_listening || !esir_test::FocusListener::isWanted(), "no client follows the focus");
    auto cleanup = qScopeGuard([&] { close(form, holder); });
    const auto opened = std::make_shared<int>(0);
    connect(form->fileButton, &QPushButton::clicked, form, [this, form, opened] {
        ++*opened;
        m_tasks.push_back(chooseFileFrom(form, m_folder.path(), &m_tasks, FileLayer::save, false));
    });
    form->fileButton->setAutoDefault(true);
    form->fileButton->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(form->fileButton->hasFocus());
    QVERIFY(m_keys->click(Qt::Key_Space));
    QTRY_VERIFY(shownFileDialog());
    const QPointer<QFileDialog> dialog = shownFileDialog();
    dialog->activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == dialog && m_keys->focusOn(dialog->windowHandle()));
    form->pressed.clear();

    QVERIFY(m_keys->giveKeyboardTo(m_road->window->windowHandle()));
    {
        std::optional<BusyCores> busy;
        if (loaded)
            busy.emplace();
        if (held)
            QVERIFY(m_keys->hold(Qt::Key_Return, 1000) > 1);
        else
            QVERIFY(m_keys->click(Qt::Key_Return));
    }
    QTest::qWait(300);
    QVERIFY2(form->files.isEmpty(), qPrintable(QStringLiteral("the dialog saved to ") + form->files.join(QLatin1Char(' '))));
    QVERIFY2(dialog && dialog->isVisible(), "the key closed the dialog");
    QCOMPARE(*opened, 1);
    QVERIFY2(form->pressed.isEmpty(), "the key acted beneath the dialog");

    // The dialog takes the keyboard back: Escape there closes it, and the keyboard is back on its
    // opener.
    dialog->activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == dialog && m_keys->focusOn(dialog->windowHandle()));
    QVERIFY(m_keys->click(Qt::Key_Escape));
    QTRY_VERIFY(!shownFileDialog());
    QVERIFY(form->files.isEmpty());
    m_road->window->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->fileButton));
}

QTEST_MAIN(TestUiPopupKeysXcb)
#include "test_ui_popup_keys_xcb.moc"
