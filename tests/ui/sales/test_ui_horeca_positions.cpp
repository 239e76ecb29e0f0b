// The hospitality positions: the grid with its totals, a quick position from an empty cell, a
// named one through the form (the first becomes the default), switching that parks and brings
// back the bill, the delete refusals, renaming that keeps the bill, the sheet of the hospitality
// button that closes after a choice, the tile size and columns, the button's and label's texts.

#include "keyboard/keyboard.h"
#include "sales_fixture.h"

#include "keyboard/tool_button_keys.h"
#include "layouts/home_panels.h"
#include "localization/localization.h"
#include "screens/sales/positions/horeca_button.h"
#include "screens/sales/positions/horeca_label.h"
#include "screens/sales/positions/horeca_positions.h"
#include "screens/sales/positions/horeca_positions_model.h"
#include "screens/sales/sales_screens.h"
#include "screens/sales/tiles/cell_press_and_hold.h"
#include "screens/sales/tiles/group_form.h"
#include "services/translator.h"
#include "support/screen_reader_told.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "widgets/home/main_input.h"
#include "widgets/modal_sheet.h"
#include "widgets/my_color_picker.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

void removeAllPositions()
{
    for (const Position& p : StateSimFixture::await(PosMwUtils::getPositions()))
        QVERIFY(StateSimFixture::await(PosMwUtils::deletePosition(*p.id)));
}

Position newPosition(qint64 number, std::optional<QString> name, std::optional<QString> invoice = std::nullopt)
{
    Position p;
    p.position = number;
    p.name = std::move(name);
    p.color = QStringLiteral("ff336699");
    p.invoice = std::move(invoice);
    return *StateSimFixture::await(PosMwUtils::addPosition(p));
}

Item line(const QString& name, double price)
{
    Item item;
    item.name = name;
    item.quantity = 1;
    item.unitPrice = price;
    item.totalAmount = price;
    item.labels = { QStringLiteral("Ђ") };
    return item;
}

QString billWith(double price)
{
    Invoice bill = DataServiceState::freshInvoice();
    bill.items = { line(QStringLiteral("Кафа"), price) };
    return QString::fromUtf8(invoiceToJson(bill));
}

// Hospitality on, the life cycle wired to the real middleware calls, no positions yet.
void horecaOn(SalesFixture& f)
{
    f.prefs().set(pref::openAccounts, true);
    removeAllPositions();
}

HorecaPositions* showGrid(SalesFixture& f, int width = 420)
{
    auto* grid = new HorecaPositions;
    QSignalSpy loaded(grid, &HorecaPositions::loaded);
    f.show(grid, width);
    if (loaded.isEmpty())
        loaded.wait(15000);
    return grid;
}

void reloaded(HorecaPositions* grid)
{
    StateSimFixture::await(grid->reload());
}

void select(HorecaPositions* grid, int row)
{
    StateSimFixture::await(grid->selectCell(row));
}

std::optional<Position> stored(qint64 id)
{
    return StateSimFixture::await(PosMwUtils::getPosition(id));
}

} // namespace

class TestUiHorecaPositions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modelUnderTester();
    void startWithNoTablesAndAQuickTable();
    void switchingBringsTheBillBack();
    void namedPositionBecomesTheDefault();
    void holdOpensTheMenuAndATapSelects();
    void deleteRefusals();
    void renameKeepsTheBill();
    void gridIsHeardByItsCurrentCell();
    void printingAQuickTableDeletesIt();
    void sheetClosesAfterAChoice();
    void tileSizeAndColumns();
    void buttonAndLabel();
    void screenshots();
};

void TestUiHorecaPositions::modelUnderTester()
{
    HorecaPositionsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setMinimumCells(9);
    QCOMPARE(model.rowCount(), 12); // a few cells past the last position, at least as asked
    Position a;
    a.id = 7;
    a.position = 30;
    a.name = QStringLiteral("Башта");
    a.invoice = billWith(120.5);
    Position b;
    b.id = 8;
    b.position = 2;
    b.invoice = billWith(0); // a bill that totals 0 shows no total
    model.setPositions({ a, b });
    QVERIFY(model.rowCount() > 30);
    QCOMPARE(model.index(29).data(HorecaPositionsModel::TotalRole).toString(), QStringLiteral("120.50"));
    QCOMPARE(model.index(29).data(HorecaPositionsModel::NameRole).toString(), QStringLiteral("Башта"));
    QVERIFY(model.index(29).data(HorecaPositionsModel::NamedRole).toBool());
    QVERIFY(model.index(1).data(HorecaPositionsModel::FilledRole).toBool());
    QVERIFY(!model.index(1).data(HorecaPositionsModel::NamedRole).toBool());
    QCOMPARE(model.index(1).data(HorecaPositionsModel::TotalRole).toString(), QString());
    QVERIFY(!model.index(0).data(HorecaPositionsModel::FilledRole).toBool());
    // Every cell has a name a screen reader says, an empty one too (the keyboard rests there after
    // a delete): the name, else the number of a quick position, else that the place is free.
    QCOMPARE(model.index(29).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Башта"));
    QCOMPARE(model.index(1).data(Qt::AccessibleTextRole).toString(), translate(QStringLiteral("position")) + QStringLiteral(" 2"));
    QCOMPARE(model.index(0).data(Qt::AccessibleTextRole).toString(),
             translate(QStringLiteral("emptyPositionCell"), { { QStringLiteral("n"), QStringLiteral("1") } }));
    model.setSelectedId(8);
    QVERIFY(model.index(1).data(HorecaPositionsModel::SelectedRole).toBool());
    model.setDefaultId(7);
    QVERIFY(model.index(29).data(HorecaPositionsModel::DefaultRole).toBool());
    model.setPositions({});
    QCOMPARE(model.rowCount(), 12);
}

void TestUiHorecaPositions::startWithNoTablesAndAQuickTable()
{
    SalesFixture f;
    horecaOn(f);
    HorecaPositions* grid = showGrid(f);
    QVERIFY(grid->model()->positions().isEmpty());
    QVERIFY(grid->model()->rowCount() >= 9);
    // A click on the second empty cell: a quick position numbered 2, selected.
    QListView* view = grid->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(grid->model()->index(1)).center());
    QTRY_VERIFY(f.ds().selectedPosition.has_value());
    QTRY_COMPARE(grid->model()->positions().size(), 1);
    const Position quick = grid->model()->positions().first();
    QCOMPARE(quick.position, std::optional<qint64>(2));
    QCOMPARE(quick.color, std::optional(QStringLiteral("ffaaaaaa")));
    QVERIFY(!quick.name);
    QCOMPARE(f.ds().selectedPosition->id, quick.id);
    QVERIFY(grid->model()->index(1).data(HorecaPositionsModel::SelectedRole).toBool());
}

void TestUiHorecaPositions::switchingBringsTheBillBack()
{
    SalesFixture f;
    horecaOn(f);
    const Position one = newPosition(1, QStringLiteral("Сто 1"));
    const Position two = newPosition(2, QStringLiteral("Сто 2"));
    f.await(f.ds().selectPosition(one.id));
    HorecaPositions* grid = showGrid(f);
    f.ds().invoice.items = { line(QStringLiteral("Кафа"), 150) };
    // Switching parks the bill on table 1 (awaited) and starts table 2 empty.
    select(grid, 1);
    QCOMPARE(f.ds().selectedPosition->id, two.id);
    QVERIFY(f.ds().invoice.items.isEmpty());
    reloaded(grid);
    QCOMPARE(grid->model()->index(0).data(HorecaPositionsModel::TotalRole).toString(), QStringLiteral("150.00"));
    // And back: the bill returns.
    select(grid, 0);
    QCOMPARE(f.ds().selectedPosition->id, one.id);
    QCOMPARE(f.ds().invoice.items.size(), 1);
    QCOMPARE(f.ds().invoice.items.first().totalAmount, 150.0);
    // Selecting the selected table again after a change keeps the change: the save comes first.
    f.ds().invoice.items.append(line(QStringLiteral("Сок"), 200));
    select(grid, 0);
    QCOMPARE(f.ds().invoice.items.size(), 2);
}

void TestUiHorecaPositions::namedPositionBecomesTheDefault()
{
    SalesFixture f;
    horecaOn(f);
    MainWindow window;
    auto* grid = new HorecaPositions;
    QSignalSpy loaded(grid, &HorecaPositions::loaded);
    window.navigator()->push(grid);
    window.resize(420, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!loaded.isEmpty());
    QVERIFY(!f.prefs().get(pref::defaultHorecaPosition));
    // The menu of an empty cell offers "add"; the form names and colours the position.
    grid->openMenuFor(3, QPoint(30, 30));
    QVERIFY(grid->openMenu());
    QCOMPARE(grid->openMenu()->actions().size(), 1);
    grid->openMenu()->actions().first()->trigger();
    QTRY_COMPARE(window.navigator()->overlayCount(), 1);
    auto* form = window.navigator()->overlays().first()->findChild<GroupForm*>();
    QVERIFY(form);
    form->nameInput()->lineEdit()->setText(QStringLiteral("Тераса"));
    loaded.clear();
    QTest::keyClick(form->nameInput()->lineEdit(), Qt::Key_Return);
    QTest::keyClick(form->nameInput()->lineEdit(), Qt::Key_Return); // a double press stores it once
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
    QTRY_VERIFY(!loaded.isEmpty());
    QCOMPARE(grid->model()->positions().size(), 1);
    const Position named = grid->model()->positions().first();
    QCOMPARE(named.name, std::optional(QStringLiteral("Тераса")));
    QCOMPARE(named.position, std::optional<qint64>(4));
    QCOMPARE(f.prefs().get(pref::defaultHorecaPosition), std::optional<int>(int(*named.id)));
    QVERIFY(grid->model()->index(3).data(HorecaPositionsModel::DefaultRole).toBool());
    // The menu of a position offers delete and edit.
    grid->openMenuFor(3, QPoint(30, 30));
    QCOMPARE(grid->openMenu()->actions().size(), 2);
    grid->openMenu()->close();
}

// A touch terminal has no right button: holding a cell for half a second opens its menu (and
// selects nothing); a short tap selects.
void TestUiHorecaPositions::holdOpensTheMenuAndATapSelects()
{
    SalesFixture f;
    horecaOn(f);
    const Position table = newPosition(1, QStringLiteral("Сто 1"));
    HorecaPositions* grid = showGrid(f);
    QListView* view = grid->view();
    const auto hold = [&](int row) {
        const QPoint at = view->visualRect(grid->model()->index(row)).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY_WITH_TIMEOUT(grid->openMenu() && grid->openMenu()->isVisible(), 15000);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    };
    hold(0);
    QVERIFY(grid->openMenu()->findChild<QAction*>(QStringLiteral("delete")));
    QVERIFY(grid->openMenu()->findChild<QAction*>(QStringLiteral("edit")));
    grid->openMenu()->close();
    // On an empty cell: the add menu, and no quick position.
    hold(3);
    QCOMPARE(grid->openMenu()->actions().size(), 1);
    QCOMPARE(grid->openMenu()->actions().first()->objectName(), QStringLiteral("add"));
    grid->openMenu()->close();
    QTest::qWait(50);
    QVERIFY(!f.ds().selectedPosition);
    QCOMPARE(grid->model()->positions().size(), 1);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(grid->model()->index(0)).center());
    QTRY_VERIFY(f.ds().selectedPosition.has_value());
    QCOMPARE(f.ds().selectedPosition->id, table.id);
}

void TestUiHorecaPositions::deleteRefusals()
{
    SalesFixture f;
    horecaOn(f);
    const Position busy = newPosition(1, QStringLiteral("Сто 1"), billWith(80));
    const Position first = newPosition(2, QStringLiteral("Сто 2"));
    const Position selected = newPosition(3, std::nullopt);
    f.await(f.ds().selectPosition(selected.id));
    HorecaPositions* grid = showGrid(f);
    // Not empty: refused.
    f.await(grid->removeCell(0));
    QCOMPARE(f.toast(), QStringLiteral("notEmptyPosition"));
    QVERIFY(stored(*busy.id));
    // The stored default: refused.
    f.dismissToast();
    f.prefs().set(pref::defaultHorecaPosition, int(*first.id));
    f.await(grid->removeCell(1));
    QCOMPARE(f.toast(), QStringLiteral("defaultPosition"));
    QVERIFY(stored(*first.id));
    // The selected, empty, non-default position goes, and the default one is selected.
    f.await(grid->removeCell(2));
    QVERIFY(!stored(*selected.id));
    QCOMPARE(f.ds().selectedPosition->id, first.id);
    QCOMPARE(grid->model()->positions().size(), 2);
}

void TestUiHorecaPositions::renameKeepsTheBill()
{
    SalesFixture f;
    horecaOn(f);
    const Position table = newPosition(1, QStringLiteral("Сто 1"));
    f.await(f.ds().selectPosition(table.id));
    f.ds().invoice.items = { line(QStringLiteral("Кафа"), 150) };
    MainWindow window;
    auto* grid = new HorecaPositions;
    QSignalSpy loaded(grid, &HorecaPositions::loaded);
    window.navigator()->push(grid);
    window.resize(420, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!loaded.isEmpty());
    auto* label = new HorecaLabel;
    label->show();
    grid->openMenuFor(0, QPoint(10, 10));
    grid->openMenu()->findChild<QAction*>(QStringLiteral("edit"))->trigger();
    QTRY_COMPARE(window.navigator()->overlayCount(), 1);
    auto* form = window.navigator()->overlays().first()->findChild<GroupForm*>();
    QCOMPARE(form->nameInput()->lineEdit()->text(), QStringLiteral("Сто 1"));
    form->nameInput()->lineEdit()->setText(QStringLiteral("Башта"));
    form->colorPicker()->pick(4);
    const QColor picked = form->color().value_or(QColor());
    form->save();
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
    QTRY_COMPARE(label->nameLabel()->text(), QStringLiteral("Башта"));
    QCOMPARE(label->color().rgb(), picked.rgb());
    // The bill parked by opening the grid is still there, and the open bill too.
    const std::optional<Position> after = stored(*table.id);
    QCOMPARE(after->name, std::optional(QStringLiteral("Башта")));
    QVERIFY(after->invoice && after->invoice->contains(QStringLiteral("Кафа")));
    QCOMPARE(f.ds().invoice.items.size(), 1);
    delete label;
}

// The grid is named, and whenever it gets the keyboard back (by Shift+Tab, after "delete" from a
// cell's menu, after the position form closes) a screen reader is told its current cell last.
void TestUiHorecaPositions::gridIsHeardByItsCurrentCell()
{
    keyboard::install();
    SalesFixture f;
    horecaOn(f);
    newPosition(1, QStringLiteral("Сто 1"));
    newPosition(2, std::nullopt);
    MainWindow window;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* grid = new HorecaPositions;
    QSignalSpy loaded(grid, &HorecaPositions::loaded);
    auto* after = new QPushButton(QStringLiteral("after"));
    column->addWidget(grid);
    column->addWidget(after);
    window.navigator()->push(page);
    window.resize(420, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    QTRY_VERIFY(!loaded.isEmpty());
    QListView* view = grid->view();
    QCOMPARE(QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name), translate(QStringLiteral("positions")));
    QCOMPARE(view->currentIndex().row(), 0);

    const screen_reader::Recorder recorder;
    QVERIFY(recorder.listening());
    const auto heardLast = [] {
        const QStringList names = screen_reader::focusNames();
        return names.isEmpty() ? QString() : names.constLast();
    };
    const auto currentCell = [view] { return view->currentIndex().data(Qt::AccessibleTextRole).toString(); };

    after->setFocus(Qt::TabFocusReason);
    QTest::keyClick(after, Qt::Key_Backtab);
    QTRY_COMPARE(QApplication::focusWidget(), view);
    QTRY_COMPARE(heardLast(), QStringLiteral("Сто 1"));

    // Delete the unnamed position from its menu, by keys.
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->currentIndex().row(), 1);
    grid->openMenuFor(1, view->visualRect(view->currentIndex()).center());
    QMenu* menu = grid->openMenu();
    QTRY_VERIFY(menu && menu->isVisible());
    QCOMPARE(menu->activeAction(), menu->findChild<QAction*>(QStringLiteral("delete")));
    screen_reader::told().clear();
    QTest::keyClick(menu, Qt::Key_Return);
    // Heard as the menu closes, while the position is still being deleted. (The offscreen platform
    // may leave no window active once the menu has gone: the window's own focus is read.)
    const QString deleted = currentCell();
    QVERIFY(!deleted.isEmpty());
    QTRY_COMPARE(heardLast(), deleted);
    QCOMPARE(window.focusWidget(), view);
    // Heard again as the empty cell it has become.
    QTRY_COMPARE(grid->model()->positions().size(), 1);
    QTRY_COMPARE(heardLast(), currentCell());
    QVERIFY(heardLast() != deleted);
    QApplication::setActiveWindow(&window);

    // The form of the named position, left by Escape.
    screen_reader::told().clear();
    grid->openForm(0);
    QTRY_COMPARE(window.navigator()->overlayCount(), 1);
    QTRY_VERIFY(QApplication::focusWidget() && window.navigator()->overlays().constFirst()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), view);
    QTRY_COMPARE(heardLast(), currentCell());
}

void TestUiHorecaPositions::printingAQuickTableDeletesIt()
{
    SalesFixture f;
    horecaOn(f);
    const Position named = newPosition(1, QStringLiteral("Сто 1"));
    f.prefs().set(pref::defaultHorecaPosition, int(*named.id));
    HorecaPositions* grid = showGrid(f);
    select(grid, 4); // a quick position
    const std::optional<qint64> quick = f.ds().selectedPosition->id;
    QVERIFY(quick && *quick != *named.id);
    f.ds().invoice.items = { line(QStringLiteral("Кафа"), 150) };
    // After the receipt, the quick table is gone and the default one selected.
    QVERIFY(f.await(f.ds().closePosition()));
    QVERIFY(!stored(*quick));
    QCOMPARE(f.ds().selectedPosition->id, named.id);
    reloaded(grid);
    QVERIFY(!grid->model()->index(4).data(HorecaPositionsModel::FilledRole).toBool());
    QVERIFY(grid->model()->index(0).data(HorecaPositionsModel::SelectedRole).toBool());
}

void TestUiHorecaPositions::sheetClosesAfterAChoice()
{
    SalesFixture f;
    horecaOn(f);
    newPosition(1, QStringLiteral("Сто 1"));
    MainWindow window;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* button = new HorecaButton(42, 160, true);
    column->addWidget(button);
    window.navigator()->push(page);
    window.resize(420, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(button->nameLabel()->text(), QStringLiteral("horecaUndefinedName"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(window.navigator()->overlayCount(), 1);
    auto* grid = window.navigator()->overlays().first()->findChild<HorecaPositions*>();
    QVERIFY(grid);
    QSignalSpy loaded(grid, &HorecaPositions::loaded);
    QTRY_VERIFY(!loaded.isEmpty());
    // By keyboard: Enter on the first cell selects it; the sheet closes.
    grid->view()->setFocus();
    grid->view()->setCurrentIndex(grid->model()->index(0));
    QTest::keyClick(grid->view(), Qt::Key_Return);
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
    QTRY_COMPARE(button->nameLabel()->text(), QStringLiteral("Сто 1"));
    // As a home tab it stays.
    HorecaPositions* tab = showGrid(f);
    select(tab, 0);
    QVERIFY(tab->isVisible());
}

void TestUiHorecaPositions::tileSizeAndColumns()
{
    SalesFixture f;
    const QList<std::pair<double, double>> sizes { { 200, 160 }, { 60, 75 }, { 90, 90 } };
    for (const auto& [storedSize, shown] : sizes) {
        f.prefs().set(pref::horecaSliderValue, storedSize);
        HorecaPositions grid;
        QCOMPARE(grid.tileSize(), shown);
        QCOMPARE(f.prefs().get(pref::horecaSliderValue), shown);
    }
    QCOMPARE(HorecaPositions::columnsFor(500, 90, true), 5);
    QCOMPARE(HorecaPositions::columnsFor(60, 90, true), 1);
    QCOMPARE(HorecaPositions::columnsFor(1400, 90, false), 3);
}

void TestUiHorecaPositions::buttonAndLabel()
{
    const QList<std::pair<int, int>> sizes { { 3, 16 }, { 5, 16 }, { 6, 14 }, { 8, 14 }, { 9, 11 }, { 10, 11 }, { 11, 9 } };
    for (const auto& [length, size] : sizes)
        QCOMPARE(HorecaButton::fontSizeFor(length), size);
    SalesFixture f;
    Position p;
    p.id = 4;
    p.name = QStringLiteral("Дуго име стола");
    p.color = QStringLiteral("ff00ff00");
    f.ds().selectedPosition = p;
    HorecaLabel label;
    HorecaButton button(42, 160, true);
    QCOMPARE(label.nameLabel()->text(), p.name.value());
    QCOMPARE(label.color(), QColor(0, 255, 0));
    QCOMPARE(button.nameLabel()->font().pixelSize(), 9);
    QCOMPARE(button.width(), 160);
    HorecaButton plain(42, std::nullopt, false);
    QCOMPARE(plain.width(), 50);
    QVERIFY(!plain.nameLabel());
    f.ds().selectedPosition.reset();
    f.ds().notifyListeners();
    QCOMPARE(label.nameLabel()->text(), QStringLiteral("horecaUndefinedName"));
}

void TestUiHorecaPositions::screenshots()
{
    SalesFixture f;
    horecaOn(f);
    Localization localization;
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic
    newPosition(1, QStringLiteral("Тераса код улаза"), billWith(1234.5));
    const Position quick = newPosition(2, std::nullopt);
    newPosition(5, QStringLiteral("Сто 5"));
    f.await(f.ds().selectPosition(quick.id));
    for (const int width : { 450, 900, 1400 }) {
        HorecaPositions* grid = showGrid(f, width);
        QTest::qWait(50);
        SalesFixture::screenshot(f.host(), QStringLiteral("horeca_positions_%1").arg(width));
        delete grid;
    }
}

QTEST_MAIN(TestUiHorecaPositions)
#include "test_ui_horeca_positions.moc"
