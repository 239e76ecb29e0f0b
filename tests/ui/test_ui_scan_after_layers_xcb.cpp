// A barcode reader types its digits and Return 0 to 2 ms apart, right after the cashier closed a
// layer of the sale: a menu, a pick list, the invoice details dialog, the small layout's bill sheet
// under them. Every digit must land where the keyboard is, in order: the scan whole in the code
// field ("Артикал") and its article added once; a buyer ID typed after its code was chosen whole in
// the invoice the middleware receives. Keys come from a real X server at the reader's pace, kept by
// the server (tests.cmake runs the suite under Xvfb on the xcb platform; it skips elsewhere), and
// once more with a client of the accessibility bus that follows the focus: Qt's bridge then holds
// every key until the registry has answered for it and posts a copy, while the server's own events
// (a key's shortcut override among them) arrive on time. Some rows type on a busy machine, and
// codes hold runs of one digit, which the server must not be taken to have repeated. Keys that
// move the keyboard on from where a closed list gave it back (the receipt's e-mail sheet: Escape
// on its client list, then Shift+Tab and an address) keep it where they put it.
#include "keyboard/combo_wheel_focus.h"
#include "keyboard/keyboard.h"
#include "keyboard/tool_button_keys.h"
#include "localization/json_translator.h"
#include "models/catalogue/article.h"
#include "sales/sales_road.h"
#include "screens/invoice/buyer_code_box.h"
#include "screens/invoice/details_dialog.h"
#include "screens/invoice/email_road_sheet.h"
#include "screens/invoice/invoice_sheets.h"
#include "screens/sales/input_bill.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "support/await_task.h"
#include "support/busy_cores.h"
#include "support/focus_listener.h"
#include "support/focus_walk.h"
#include "support/sim_harness.h"
#include "support/x_tools.h"
#include "utils/detached_task.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "widgets/email_dialog.h"
#include "widgets/home/main_input.h"
#include "widgets/primitives/action_buttons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Articles of the demo shop, by their EAN-13 codes (the simulator's demo seed): the scans, and as
// thirteen digits the buyer IDs (ЈМБГ) typed by the reader too.
const QStringList kCodes { QStringLiteral("8600000079192"), QStringLiteral("8600001108662"),
    QStringLiteral("8600000158385"), QStringLiteral("8600000633523"), QStringLiteral("8600002375704") };

// Scanned only: a code of one digit repeated, an article added to the shop for it.
const QString kOneDigitCode = QStringLiteral("1111111111116");
const QStringList kScans = QStringList(kCodes) << kOneDigitCode;

// What lies over the sale when the reader types.
enum class Layer {
    billSheet, // 450: the bill sheet, no pop-up opened
    menuEscaped, // 450: the sheet's details menu opened and closed by Escape
    menuChosen, // 450: "Детаљи рачуна" chosen from that menu by Return, the dialog closed by Escape
    pickChosen, // 450: "Промет" chosen by Return from the sheet's invoice type pick list
    detailsEscaped, // 1280: "Детаљи рачуна" open, closed by the Escape the scan follows at once
};

int widthOf(Layer layer)
{
    return layer == Layer::detailsEscaped ? 1280 : 450;
}

QList<Qt::Key> keysOf(const QString& digits)
{
    QList<Qt::Key> keys;
    for (const QChar digit : digits)
        keys << Qt::Key(digit.unicode());
    return keys;
}

// How many of the article with `gtin` the bill holds.
double onBill(const QString& gtin)
{
    double quantity = 0;
    for (const Item& line : DataService::instance().invoice.items) {
        if (line.gtin == std::optional(gtin))
            quantity += line.quantity;
    }
    return quantity;
}


// Keys with Shift or Ctrl held, sent through XTest back to back as fast fingers send them, on a
// connection of its own (XKeyboard types unshifted keys only). The application reads them later.
class ChordKeys {
public:
    struct Chord {
        uint keysym;
        Qt::KeyboardModifiers modifiers;
    };

    ChordKeys()
    {
#ifdef ESIR_TEST_HAS_XTEST
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        m_minCode = setup->min_keycode;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(m_connection,
            xcb_get_keyboard_mapping(m_connection, setup->min_keycode, setup->max_keycode - setup->min_keycode + 1),
            nullptr);
        if (!reply)
            return;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        m_keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply));
        m_perCode = reply->keysyms_per_keycode;
        free(reply);
#endif
    }
    ~ChordKeys()
    {
#ifdef ESIR_TEST_HAS_XTEST
        if (m_connection)
            xcb_disconnect(m_connection);
#endif
    }
    ChordKeys(const ChordKeys&) = delete;
    ChordKeys& operator=(const ChordKeys&) = delete;

    // `text` (ASCII, whose keysyms are its characters) as the keys that type it.
    static QList<Chord> typing(const QString& text)
    {
        QList<Chord> chords;
        for (const QChar c : text)
            chords << Chord { c.unicode(), {} };
        return chords;
    }

    // Each of `chords` in turn, nothing between them; false when one is not on the keyboard (then
    // none is sent).
    bool send(const QList<Chord>& chords)
    {
#ifdef ESIR_TEST_HAS_XTEST
        static const QList<QPair<Qt::KeyboardModifier, uint>> modifierKeys { { Qt::ControlModifier, 0xffe3 },
            { Qt::ShiftModifier, 0xffe1 } };
        QList<QList<xcb_keycode_t>> strokes;
        for (const Chord& chord : chords) {
            bool shifted = false;
            const xcb_keycode_t code = codeOf(chord.keysym, shifted);
            const Qt::KeyboardModifiers modifiers = chord.modifiers | (shifted ? Qt::ShiftModifier : Qt::NoModifier);
            QList<xcb_keycode_t> stroke;
            for (const auto& [modifier, keysym] : modifierKeys) {
                bool unused = false;
                if (modifiers & modifier)
                    stroke << codeOf(keysym, unused);
            }
            stroke << code;
            if (stroke.contains(xcb_keycode_t(0)))
                return false;
            strokes << stroke;
        }
        for (const QList<xcb_keycode_t>& stroke : std::as_const(strokes)) {
            for (const xcb_keycode_t code : stroke)
                xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, 0, XCB_NONE, 0, 0, 0);
            for (auto code = stroke.crbegin(); code != stroke.crend(); ++code)
                xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, *code, 0, XCB_NONE, 0, 0, 0);
        }
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return true;
#else
        Q_UNUSED(chords)
        return false;
#endif
    }

private:
#ifdef ESIR_TEST_HAS_XTEST
    // The key that gives `keysym`, on its first level, else its second (`shifted`); 0 when none.
    xcb_keycode_t codeOf(uint keysym, bool& shifted) const
    {
        shifted = false;
        for (const int level : { 0, 1 }) {
            for (size_t at = size_t(level); level < m_perCode && at < m_keysyms.size(); at += size_t(m_perCode)) {
                if (m_keysyms[at] == keysym) {
                    shifted = level == 1;
                    return xcb_keycode_t(m_minCode + int(at / size_t(m_perCode)));
                }
            }
        }
        return 0;
    }

    xcb_connection_t* m_connection = nullptr;
    std::vector<xcb_keysym_t> m_keysyms;
    int m_perCode = 0;
    int m_minCode = 0;
#endif
};

// The keys the accessibility bridge held back and posted again: copies of keys read from the
// server (they keep its key code) that come without a time and not from the platform.
class HeldKeyCount : public QObject {
public:
    HeldKeyCount() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && event != m_last) {
            m_last = event;
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->spontaneous() && key->nativeScanCode() != 0 && key->timestamp() == 0)
                ++count;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QEvent* m_last = nullptr; // an event passes once per widget on its way up
};

// The longest text a field held since the last start(): what a scan typed into it left there,
// before the field emptied as it took the code.
class Landed : public QObject {
public:
    void watch(QLineEdit* field)
    {
        disconnect(m_connection);
        m_connection = connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (text.size() >= m_text.size())
                m_text = text;
        });
    }
    void start() { m_text.clear(); }
    const QString& text() const { return m_text; }

private:
    QMetaObject::Connection m_connection;
    QString m_text;
};

// What a row saw: the keys typed, those the bridge held back, and what went wrong of how many tries.
struct RowTally {
    HeldKeyCount held;
    int presses = 0;
    int tries = 0;
    QStringList wrong;

    // Why the row fails, or nothing; `what`: the things typed ("scans").
    QString fault(const char* what) const
    {
        if (esir_test::FocusListener::isWanted()) {
            qInfo("the accessibility bridge held back %d key presses in this row, where the reader typed %d", held.count,
                presses);
            if (held.count == 0)
                return QStringLiteral("the accessibility bridge held none of the keys back");
        }
        if (wrong.isEmpty())
            return {};
        return QStringLiteral("%1 of %2 %3 went wrong:\n  %4")
            .arg(wrong.size())
            .arg(tries)
            .arg(QLatin1String(what), wrong.join(QStringLiteral("\n  ")));
    }
};

} // namespace

class TestUiScanAfterLayersXcb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void scanLandsWhole_data();
    void scanLandsWhole();
    void buyerIdLandsWhole_data();
    void buyerIdLandsWhole();
    void addressLandsWholeAfterClientsList_data();
    void addressLandsWholeAfterClientsList();

private:
    // The demo shop at `width`, logged in, made once per width: the rows of a width share it.
    void openRoad(int width);
    // A row's start: the till open at `width`, a client following the focus where one is wanted;
    // why not, or nothing.
    QString startRow(int width);
    InputBill* bill() const;
    QLineEdit* codeField() const;
    // Closes what a scan or a row left open: pop-ups, dialogs and the bill sheet.
    void closeLayers();
    // The keyboard put on `control` and `key` pressed there; false when either failed.
    bool pressOn(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // A line on the bill (Бурек, by its number), for what needs one to open.
    bool billHasALine();
    // The layer opened and, unless the scan closes it itself, closed by keys; false when a step
    // did not show.
    bool prepare(Layer layer, QString& why);
    bool openBillSheet();
    // Opens the details menu shown in `area` and chooses "Детаљи рачуна" from it by Return.
    bool openDetailsByMenu(QWidget* area);
    QPointer<DetailsDialog> shownDetails() const;
    // Waits until a scan ended: its article added or refused, or nothing looked up since the
    // simulator had heard `heard` requests (its Return lost).
    void waitScanEnded(const QString& code, double before, int refusalsBefore, qsizetype heard);

    std::unique_ptr<SimHarness> m_sim;
    std::unique_ptr<esir_test::XKeyboard> m_keys;
    std::unique_ptr<DemoShopWindow> m_road;
    int m_width = 0;
    esir_test::FocusListener m_listener;
    bool m_listening = false;
    int m_refusals = 0;
    Landed m_landed;
};

void TestUiScanAfterLayersXcb::initTestCase()
{
    m_keys = std::make_unique<esir_test::XKeyboard>();
    if (!m_keys->isReady())
        QSKIP(qPrintable(m_keys->why()));
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    // As the application installs them.
    keyboard::install();
}

void TestUiScanAfterLayersXcb::cleanupTestCase()
{
    if (m_listening)
        (void)esir_test::FocusListener::waitForHeldKeys();
    m_road.reset();
    Translator::install(nullptr);
}

void TestUiScanAfterLayersXcb::cleanup()
{
    closeLayers();
}

void TestUiScanAfterLayersXcb::closeLayers()
{
    if (!m_road)
        return;
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    Navigator* navigator = m_road->window->navigator();
    while (navigator->overlayCount() > 0)
        navigator->removeOverlay(navigator->overlays().constLast());
    QTest::qWait(50);
}

void TestUiScanAfterLayersXcb::openRoad(int width)
{
    if (m_road && m_width == width)
        return;
    if (m_listening)
        (void)esir_test::FocusListener::waitForHeldKeys();
    m_road.reset();
    m_width = width;
    // The demo shop in Serbian Cyrillic, printing on, as a till starts.
    m_road = std::make_unique<DemoShopWindow>(*m_sim, width, 800, [] {
        sales_road::setUpTill();
        Translator::install(
            JsonTranslator::load(QStringLiteral(":/translations"), { QStringLiteral("sr"), {}, QStringLiteral("RS") }));
    });
    if (!sales_road::openTill(*m_road))
        qWarning("the till did not open");
    // The server's keyboard on the window, as a window manager gives it.
    m_road->window->activateWindow();
    (void)QTest::qWaitForWindowActive(m_road->window.get());
    // A code of one digit repeated, for the reader to scan.
    Article oneDigit;
    oneDigit.articleId = 9101;
    oneDigit.name = QStringLiteral("Кесица");
    oneDigit.price = 5;
    oneDigit.taxGroups = { QStringLiteral("Ђ") };
    oneDigit.gtin = kOneDigitCode;
    oneDigit.uom = QStringLiteral("kom");
    oneDigit.qty = 100;
    try {
        awaitTask(PosMwUtils::addArticle(oneDigit));
    } catch (...) {
        qWarning("the article of %s was not added", qPrintable(kOneDigitCode));
    }
    if (QLineEdit* field = codeField())
        m_landed.watch(field);
    if (InputBill* entry = bill())
        connect(entry->entry(), &BillEntry::toastRequested, m_road->window.get(), [this] { ++m_refusals; });
    // A screen reader that comes while the application runs.
    QString why;
    if (!m_listening && esir_test::FocusListener::isWanted() && !(m_listening = m_listener.listen(why)))
        qWarning("%s", qPrintable(why));
}

QString TestUiScanAfterLayersXcb::startRow(int width)
{
    openRoad(width);
    if (!bill() || !codeField())
        return QStringLiteral("the till did not open");
    if (!m_listening && esir_test::FocusListener::isWanted())
        return QStringLiteral("no client follows the focus");
    return {};
}

InputBill* TestUiScanAfterLayersXcb::bill() const
{
    return m_road ? m_road->window->findChild<InputBill*>() : nullptr;
}

QLineEdit* TestUiScanAfterLayersXcb::codeField() const
{
    InputBill* entry = bill();
    return entry && entry->codeInput() ? entry->codeInput()->lineEdit() : nullptr;
}

bool TestUiScanAfterLayersXcb::pressOn(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!control)
        return false;
    control->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([control] { return control->hasFocus(); }) && m_keys->click(key, modifiers);
}

bool TestUiScanAfterLayersXcb::billHasALine()
{
    DataService& data = DataService::instance();
    if (!data.invoice.items.isEmpty())
        return true;
    if (!pressOn(codeField(), Qt::Key_4))
        return false;
    // The number pad's Enter walks the form's fields like Return until the line is added.
    for (int field = 0; field < 3 && data.invoice.items.isEmpty(); ++field) {
        QWidget* at = QApplication::focusWidget();
        if (!m_keys->click(Qt::Key_Enter, Qt::KeypadModifier)
            || !QTest::qWaitFor([at, &data] { return QApplication::focusWidget() != at || !data.invoice.items.isEmpty(); }, 10000))
            return false;
    }
    return QTest::qWaitFor([&data] { return !data.invoice.items.isEmpty(); }, 10000);
}

bool TestUiScanAfterLayersXcb::openBillSheet()
{
    Navigator* navigator = m_road->window->navigator();
    if (!pressOn(sales_road::shownNamed(m_road->window.get(), QStringLiteral("mainButton")), Qt::Key_Return))
        return false;
    return QTest::qWaitFor(
        [navigator] {
            return navigator->overlayCount() == 1 && navigator->overlays().constLast()->isAncestorOf(QApplication::focusWidget());
        },
        5000);
}

QPointer<DetailsDialog> TestUiScanAfterLayersXcb::shownDetails() const
{
    return m_road->waitForShown<DetailsDialog>(0);
}

bool TestUiScanAfterLayersXcb::openDetailsByMenu(QWidget* area)
{
    if (!pressOn(sales_road::shownNamed(area, QStringLiteral("detailsMenu")), Qt::Key_Return))
        return false;
    QMenu* menu = nullptr;
    if (!QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000))
        return false;
    // A menu opened by the keyboard may already stand on an entry: walk to the one wanted.
    for (qsizetype i = 0; i <= menu->actions().size(); ++i) {
        if (menu->activeAction() && menu->activeAction()->objectName() == QLatin1String("invoiceDetails"))
            break;
        if (!m_keys->click(Qt::Key_Down))
            return false;
    }
    if (!menu->activeAction() || menu->activeAction()->objectName() != QLatin1String("invoiceDetails")
        || !m_keys->click(Qt::Key_Return))
        return false;
    // Its fields are filled and the keyboard is in one of them.
    return QTest::qWaitFor(
        [this] {
            const QPointer<DetailsDialog> dialog = shownDetails();
            return dialog && dialog->isNumberReady() && dialog->isAncestorOf(QApplication::focusWidget());
        },
        5000);
}

bool TestUiScanAfterLayersXcb::prepare(Layer layer, QString& why)
{
    Navigator* navigator = m_road->window->navigator();
    if (!billHasALine()) {
        why = QStringLiteral("no line on the bill");
        return false;
    }
    if (layer == Layer::detailsEscaped) {
        if (!openDetailsByMenu(m_road->window.get()))
            why = QStringLiteral("\"Детаљи рачуна\" did not open from the details menu");
        return why.isEmpty();
    }
    if (!openBillSheet()) {
        why = QStringLiteral("the bill sheet did not open");
        return false;
    }
    QWidget* sheet = navigator->overlays().constLast();
    switch (layer) {
    case Layer::billSheet:
        break;
    case Layer::menuEscaped: {
        QWidget* opener = sales_road::shownNamed(sheet, QStringLiteral("detailsMenu"));
        if (!pressOn(opener, Qt::Key_Return)
            || !QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 5000)
            || !m_keys->click(Qt::Key_Escape) || !QTest::qWaitFor([opener] { return opener->hasFocus(); }, 5000))
            why = QStringLiteral("the details menu did not open and close");
        break;
    }
    case Layer::menuChosen:
        if (!openDetailsByMenu(sheet) || !m_keys->click(Qt::Key_Escape)
            || !QTest::qWaitFor([this, sheet] { return !shownDetails() && sheet->isAncestorOf(QApplication::focusWidget()); },
                5000))
            why = QStringLiteral("\"Детаљи рачуна\" did not open from the menu and close by Escape");
        break;
    case Layer::pickChosen: {
        auto* box = qobject_cast<QComboBox*>(sales_road::shownNamed(sheet, QStringLiteral("invoiceType")));
        const int normal = box ? box->findData(QStringLiteral("Normal")) : -1;
        if (normal < 0) {
            why = QStringLiteral("no \"Промет\" in the invoice type pick list");
            break;
        }
        if (!pressOn(box, Qt::Key_Down, Qt::AltModifier) || !QTest::qWaitFor([box] { return box->view()->isVisible(); }, 5000)) {
            why = QStringLiteral("the invoice type pick list did not open");
            break;
        }
        while (box->view()->currentIndex().row() != normal) {
            if (!m_keys->click(box->view()->currentIndex().row() < normal ? Qt::Key_Down : Qt::Key_Up))
                break;
        }
        // Taken by the list, which closes on it: no window takes the rest of the key.
        if (box->view()->currentIndex().row() != normal
            || !m_keys->typeAtPace({ Qt::Key_Return }, 0, esir_test::XKeyboard::Until::read)
            || !QTest::qWaitFor([box] { return !box->view()->isVisible() && box->hasFocus(); }, 5000))
            why = QStringLiteral("\"Промет\" was not chosen by Return");
        break;
    }
    case Layer::detailsEscaped:
        break;
    }
    if (!why.isEmpty())
        return false;
    // The reader types into a control of the sheet that takes no text.
    QWidget* holder = QApplication::focusWidget();
    if (!holder || !sheet->isAncestorOf(holder) || holder->testAttribute(Qt::WA_InputMethodEnabled)) {
        why = QStringLiteral("the keyboard is on %1, not on a control of the bill sheet").arg(focus_walk::describe(holder));
        return false;
    }
    return true;
}

void TestUiScanAfterLayersXcb::waitScanEnded(const QString& code, double before, int refusalsBefore, qsizetype heard)
{
    // Looked up in the simulator, unless the Return was lost: then nothing is asked.
    QElapsedTimer waited;
    waited.start();
    (void)QTest::qWaitFor(
        [&] {
            return onBill(code) > before || m_refusals > refusalsBefore
                || (waited.elapsed() > 300 && m_sim->journal().size() == heard);
        },
        2000);
    // A second addition of the same scan would come now.
    QTest::qWait(100);
}

void TestUiScanAfterLayersXcb::scanLandsWhole_data()
{
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("pace");
    QTest::addColumn<bool>("busy");
    const QList<QPair<Layer, const char*>> layers { { Layer::billSheet, "450, bill sheet, no pop-up" },
        { Layer::menuEscaped, "450, bill sheet, menu closed by Escape" },
        { Layer::menuChosen, "450, bill sheet, menu closed by choosing" },
        { Layer::pickChosen, "450, bill sheet, Промет chosen by Return" },
        { Layer::detailsEscaped, "1280, Escape closed Детаљи рачуна" } };
    for (const auto& [layer, name] : layers) {
        for (const int pace : { 0, 1, 2 })
            QTest::addRow("%s, %d ms", name, pace) << int(layer) << pace << false;
    }
    // A busy till reads the keys late and many at once.
    for (const int pace : { 0, 2 })
        QTest::addRow("450, bill sheet, Промет chosen by Return, %d ms, busy", pace) << int(Layer::pickChosen) << pace << true;
}

// Each scan after the layer opened and closed anew: the digits whole in the code field, the
// article added once.
void TestUiScanAfterLayersXcb::scanLandsWhole()
{
    QFETCH(int, layer);
    QFETCH(int, pace);
    QFETCH(bool, busy);
    const auto over = Layer(layer);
    const QString notStarted = startRow(widthOf(over));
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    RowTally tally;
    for (const QString& code : kScans) {
        QString why;
        QVERIFY2(prepare(over, why), qPrintable(why));
        codeField()->clear();
        const double before = onBill(code);
        const int refusalsBefore = m_refusals;
        const qsizetype heard = m_sim->journal().size();
        QList<Qt::Key> keys = keysOf(code) << Qt::Key_Return;
        if (over == Layer::detailsEscaped)
            keys.prepend(Qt::Key_Escape);
        tally.presses += keys.size();
        ++tally.tries;
        m_landed.start();
        {
            std::optional<BusyCores> load;
            if (busy)
                load.emplace();
            QVERIFY(m_keys->typeAtPace(keys, pace, esir_test::XKeyboard::Until::taken, 15000));
            waitScanEnded(code, before, refusalsBefore, heard);
        }
        const double added = onBill(code) - before;
        if (m_landed.text() != code || added != 1)
            tally.wrong << QStringLiteral("%1 typed, \"%2\" in the code field, added %3 times, the keyboard on %4")
                        .arg(code, m_landed.text())
                        .arg(added)
                        .arg(focus_walk::describe(QApplication::focusWidget()));
        // The next scan starts from the sale screen.
        closeLayers();
    }
    const QString fault = tally.fault("scans");
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestUiScanAfterLayersXcb::buyerIdLandsWhole_data()
{
    QTest::addColumn<int>("pace");
    for (const int pace : { 0, 1, 2 })
        QTest::addRow("1400, Детаљи рачуна, buyer ID after its code, %d ms", pace) << pace;
}

// At 1400 the buyer code chosen by type-ahead and Return in "Детаљи рачуна", then the buyer ID
// typed by the reader, its Return confirming the dialog, and the invoice printed: the ID whole in
// the invoice the simulator received.
void TestUiScanAfterLayersXcb::buyerIdLandsWhole()
{
    QFETCH(int, pace);
    const QString notStarted = startRow(1400);
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    QWidget* window = m_road->window.get();
    DataService& data = DataService::instance();
    RowTally tally;
    for (const QString& id : kCodes) {
        ++tally.tries;
        QVERIFY(billHasALine());
        invoice_sheets::open(window, QStringLiteral("DetailsDialog"), QString());
        QPointer<DetailsDialog> dialog;
        QTRY_VERIFY((dialog = shownDetails()) && dialog->isNumberReady());
        QComboBox* box = dialog->buyerCode();
        QVERIFY(pressOn(box, Qt::Key_Down, Qt::AltModifier));
        QTRY_VERIFY(box->view()->isVisible());
        QVERIFY(m_keys->type(QStringLiteral("11")));
        QTRY_COMPARE(box->view()->currentIndex().data(Qt::UserRole).toInt(), 11);
        QLineEdit* field = dialog->buyerInput()->lineEdit();
        m_landed.watch(field);
        m_landed.start();
        // The code taken by Return and the ID typed right after it, at the reader's pace. The list
        // closes on Return: no window takes the rest of that key.
        const QList<Qt::Key> keys = QList<Qt::Key> { Qt::Key_Return } << keysOf(id) << Qt::Key_Return;
        tally.presses += keys.size();
        QVERIFY(m_keys->typeAtPace(keys, pace, esir_test::XKeyboard::Until::read));
        // The reader's Return confirms the dialog; where it was lost, its OK button does.
        if (!QTest::qWaitFor([&dialog] { return !dialog || !dialog->isVisible(); }, 2000) && dialog) {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            QTest::mouseClick(dialog->actionButtons()->okButton(), Qt::LeftButton);
        }
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        m_landed.watch(codeField());
        m_sim->clearJournal();
        QVERIFY(m_keys->click(Qt::Key_F10));
        QTRY_VERIFY_WITH_TIMEOUT(data.invoice.items.isEmpty(), 10000);
        QString sent = QStringLiteral("<no invoice>");
        for (const auto& entry : m_sim->journal(QStringLiteral("invoices"))) {
            if (entry.method == QLatin1String("POST")) {
                const Json body = Json::parse(entry.body.toStdString(), nullptr, false);
                const Json::json_pointer at("/invoiceRequest/buyerId");
                sent = body.contains(at) && body.at(at).is_string() ? QString::fromStdString(body.at(at).get<std::string>())
                                                                    : QStringLiteral("<none>");
            }
        }
        if (sent != QStringLiteral("11:") + id)
            tally.wrong << QStringLiteral("%1 typed, \"%2\" in the field, buyerId \"%3\" sent").arg(id, m_landed.text(), sent);
    }
    const QString fault = tally.fault("buyer IDs");
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestUiScanAfterLayersXcb::addressLandsWholeAfterClientsList_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addRow("450, e-mail sheet, Клијенти closed by Escape, 0 ms") << false;
    QTest::addRow("450, e-mail sheet, Клијенти closed by Escape, 0 ms, busy") << true;
}

// The receipt's e-mail sheet at 450, its client list opened from "Клијенти"; then, back to back,
// Escape, Shift+Tab to the address, Ctrl+A and an address: the address whole in its field, and
// the keyboard left there, also once the closed list has gone.
void TestUiScanAfterLayersXcb::addressLandsWholeAfterClientsList()
{
    QFETCH(bool, busy);
    const QString notStarted = startRow(450);
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    ChordKeys chords;
    startDetached(openEmailSheetForRoad(m_road->window.get(),
                      [](QString, QPointer<QWidget>) -> QCoro::Task<void> { co_return; }),
        QStringLiteral("the e-mail sheet"));
    const QPointer<EmailDialog> dialog = m_road->waitForShown<EmailDialog>(10000);
    QVERIFY(dialog);
    QLineEdit* field = dialog->field();
    QTRY_VERIFY(field->hasFocus());
    Navigator* navigator = m_road->window->navigator();
    const int below = navigator->overlayCount();
    const QString address = QStringLiteral("kupac@example.rs");
    const QList<ChordKeys::Chord> keys = QList<ChordKeys::Chord> { { 0xff1b, {} }, { 0xff09, Qt::ShiftModifier },
                                             { 'a', Qt::ControlModifier } }
        + ChordKeys::typing(address);
    RowTally tally;
    for (int round = 0; round < 5; ++round) {
        // What a wrong round opened from the keys it lost is closed.
        while (navigator->overlayCount() > below)
            navigator->removeOverlay(navigator->overlays().constLast());
        QTest::qWait(50);
        field->clear();
        QVERIFY(pressOn(dialog->clientsButton(), Qt::Key_Return));
        QVERIFY2(QTest::qWaitFor(
                     [navigator, below] {
                         return navigator->overlayCount() == below + 1
                             && navigator->overlays().constLast()->isAncestorOf(QApplication::focusWidget());
                     },
                     5000),
            "the client list did not open with the keyboard in it");
        tally.presses += keys.size();
        ++tally.tries;
        {
            std::optional<BusyCores> load;
            if (busy)
                load.emplace();
            QVERIFY2(chords.send(keys), "a key of the address is not on the keyboard");
            (void)QTest::qWaitFor([field, &address] { return field->text() == address; }, 5000);
            // The list gone, and whatever it gave back given.
            (void)QTest::qWaitFor([navigator, below] { return navigator->overlayCount() == below; }, 2000);
            QTest::qWait(300);
        }
        if (field->text() != address || !field->hasFocus())
            tally.wrong << QStringLiteral("\"%1\" in the address, the keyboard on %2")
                               .arg(field->text(), focus_walk::describe(QApplication::focusWidget()));
    }
    const QString fault = tally.fault("addresses");
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(TestUiScanAfterLayersXcb)
#include "test_ui_scan_after_layers_xcb.moc"
