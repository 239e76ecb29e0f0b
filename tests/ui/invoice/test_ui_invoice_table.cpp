// The invoice table's model under QAbstractItemModelTester, the row signals of its updates, the
// column widths, and pictures of the panel in Serbian Cyrillic at three widths.

#include "invoice_fixture.h"

#include "layouts/home_panels.h"
#include "layouts/standard_layout.h"
#include "localization/localization.h"
#include "screens/invoice/invoice_screens.h"
#include "localization/localization_utils.h"
#include "screens/invoice/discount_dialog.h"
#include "screens/invoice/invoice_columns.h"
#include "screens/invoice/invoice_sheets.h"
#include "screens/invoice/item_quantity.h"
#include "screens/invoice/invoice_table.h"
#include "screens/invoice/invoice_table_model.h"
#include "screens/invoice/invoice_top.h"
#include "screens/invoice/e_invoice_button.h"
#include "screens/invoice/payment_info.h"
#include "screens/invoice/print_panel.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Keeps the calls in the tests short: the fixture builds the Item, so a test states just the name,
// the quantity and the price.
Item line(const QString& name, double quantity, double price)
{
    return InvoiceFixture::line(name, quantity, price);
}

} // namespace

// Qt Test runs the slots in the order they are declared and calls a slot once per row of the _data
// slot that shares its name. The first two tests drive a bare model. The ones that show a panel go
// through InvoiceFixture, whose data service is reached statically, so they fill the bill there
// rather than pass it to the panel.
class TestUiInvoiceTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modelPassesTheTester();
    void updatesWithRowSignals();
    void columns_data();
    void columns();
    void longBillScrollsToTheEnd();
    void screenshots_data();
    void screenshots();
    void sitsInTheHomeLayout_data();
    void sitsInTheHomeLayout();
};

void TestUiInvoiceTable::modelPassesTheTester()
{
    InvoiceTableModel model;
    // The tester listens to the model's signals and checks its consistency after each change. In
    // QtTest mode a violation fails the test, so the setLines calls below are checks in
    // themselves, though nothing is compared after them.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The sequence covers a first fill, a changed row together with an appended one, two rows gone
    // at once, the same lines with the flag turned, and an emptied bill.
    model.setLines({ line("A", 1, 10), line("B", 2, 20) }, false);
    model.setLines({ line("A", 1, 10), line("B", 3, 20), line("C", 1, 5) }, false);
    model.setLines({ line("C", 1, 5) }, false);
    model.setLines({ line("C", 1, 5) }, true);
    model.setLines({}, true);
    QCOMPARE(model.rowCount(), 0);
}

void TestUiInvoiceTable::updatesWithRowSignals()
{
    InvoiceTableModel model;
    model.setLines({ line("A", 1, 10), line("B", 2, 20) }, false);
    // setLines is given the whole bill each time, so the model has to work out the difference
    // itself. The spies record how it announces that difference.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // A scan at the end: one row inserted there.
    model.setLines({ line("A", 1, 10), line("B", 2, 20), line("C", 1, 5) }, false);
    QCOMPARE(inserted.size(), 1);
    // rowsInserted carries parent, first and last. First and last are both 2 here: a single row,
    // placed third.
    QCOMPARE(inserted.first().at(1).toInt(), 2);
    QCOMPARE(inserted.first().at(2).toInt(), 2);
    // A line at the top (reversed bills).
    model.setLines({ line("D", 1, 1), line("A", 1, 10), line("B", 2, 20), line("C", 1, 5) }, false);
    QCOMPARE(inserted.size(), 2);
    // The spy keeps the earlier insertion, so the new one is read with last().
    QCOMPARE(inserted.last().at(1).toInt(), 0);
    // A changed quantity: that row only (after the sweeps of the new rows).
    const auto sweeping = [&model] {
        // ShimmerRole gives a value of 0 or more while a row is sweeping and -1 when it is at
        // rest, so one non-negative row is enough to keep waiting.
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row).data(InvoiceTableModel::ShimmerRole).toDouble() >= 0)
                return true;
        }
        return false;
    };
    // The inserted rows are still sweeping and send dataChanged as they go. Waiting for them
    // first, and only then clearing the spy, leaves the signals that follow the next setLines.
    QTRY_VERIFY_WITH_TIMEOUT(!sweeping(), 10000);
    changed.clear();
    model.setLines({ line("D", 1, 1), line("A", 1, 10), line("B", 5, 20), line("C", 1, 5) }, false);
    // The first two arguments of dataChanged are the top left and bottom right index. Their rows
    // give the range a signal covers.
    const auto rangeOf = [&](int i) { return qMakePair(changed.at(i).at(0).toModelIndex().row(), changed.at(i).at(1).toModelIndex().row()); };
    bool rowTwo = false;
    for (int i = 0; i < changed.size(); ++i) {
        // A signal that names ShimmerRole alone is a step of the sweep and is passed over. Any
        // other, including one with an empty role list, which means all roles, must cover row 2
        // and nothing else.
        if (changed.at(i).at(2).value<QList<int>>() != QList<int> { InvoiceTableModel::ShimmerRole }) {
            QCOMPARE(rangeOf(i), qMakePair(2, 2));
            rowTwo = true;
        }
    }
    // Without this flag the loop would also pass if no content change had been signalled at all.
    QVERIFY(rowTwo);
    // A deleted line.
    model.setLines({ line("D", 1, 1), line("B", 5, 20), line("C", 1, 5) }, false);
    QCOMPARE(removed.size(), 1);
    // A stood at row 1 between D and B. Its removal moves B from row 2 to row 1, which is why the
    // sweep is looked up at row 1 below.
    QCOMPARE(removed.first().at(1).toInt(), 1);
    // Counted over all the updates above. A reset would make an attached view drop its selection
    // and current row.
    QCOMPARE(reset.size(), 0);

    // The changed line sweeps once; the others do not.
    QVERIFY(model.index(1).data(InvoiceTableModel::ShimmerRole).toDouble() >= 0);
    // C is now at row 2, the row B had when its sweep began. The value -1 shows that the sweep
    // moved with the line and did not stay at the row number.
    QCOMPARE(model.index(2).data(InvoiceTableModel::ShimmerRole).toDouble(), -1.0);
    QTRY_COMPARE(model.index(1).data(InvoiceTableModel::ShimmerRole).toDouble(), -1.0);
}

void TestUiInvoiceTable::columns_data()
{
    QTest::addColumn<double>("content");
    QTest::addColumn<bool>("discount");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");

    // In a narrow table the three other columns share equally what the discount leaves: 180 / 3 =
    // 60, and with the discount column (180 - 60) / 3 = 40.
    QTest::newRow("narrow") << 180.0 << false << 60.0 << 60.0;
    QTest::newRow("narrow with discount") << 180.0 << true << 40.0 << 40.0;
    // A third of 500 would exceed the quantity's limit of 80, so price and total split the rest:
    // (500 - 80) / 2 = 210, and with the discount column (500 - 80 - 60) / 2 = 180.
    QTest::newRow("wide caps the quantity") << 500.0 << false << 80.0 << 210.0;
    QTest::newRow("wide with discount") << 500.0 << true << 80.0 << 180.0;
}

void TestUiInvoiceTable::columns()
{
    QFETCH(double, content);
    QFETCH(bool, discount);
    QFETCH(double, quantity);
    QFETCH(double, price);
    const InvoiceColumns c = InvoiceColumns::forWidth(content, discount);
    QCOMPARE(c.quantity, quantity);
    QCOMPARE(c.price, price);
    QCOMPARE(c.total, price);
    QCOMPARE(c.discount, discount ? 60.0 : 0.0);
    // The columns must fill the content width exactly, with no gap and no overflow.
    QCOMPARE(c.price + c.discount + c.quantity + c.total, content);
}

void TestUiInvoiceTable::longBillScrollsToTheEnd()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    QList<Item> lines;
    for (int i = 0; i < 1000; ++i)
        lines.append(line(QStringLiteral("Artikal broj %1 sa dužim nazivom").arg(i), 1 + i % 3, 10 + i));
    InvoiceFixture::ds().invoice.items = lines;
    CurrentInvoice* panel = f.openPanel();
    QScrollBar* bar = panel->table()->view()->verticalScrollBar();
    // The range is 0 until the rows are laid out. Comparing value and maximum before that would
    // pass as 0 = 0.
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());
    QCOMPARE(panel->table()->model()->rowCount(), 1000);
    // One more line keeps the rows and goes to the new end.
    QSignalSpy reset(panel->table()->model(), &QAbstractItemModel::modelReset);
    lines.append(line(QStringLiteral("Poslednji"), 1, 1));
    InvoiceFixture::ds().invoice.items = lines;
    // The list is assigned straight to the bill, so the listeners are told by hand.
    InvoiceFixture::ds().notifyListeners();
    QCOMPARE(reset.size(), 0);
    // Index 1000 is the 1001st row, the one just added. It is enough that part of it shows in the
    // viewport.
    QTRY_VERIFY(panel->table()->view()->visualRect(panel->table()->model()->index(1000)).intersects(panel->table()->view()->viewport()->rect()));
}

void TestUiInvoiceTable::screenshots_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("450") << 450;
    QTest::newRow("900") << 900;
    QTest::newRow("1400") << 1400;
}

void TestUiInvoiceTable::screenshots()
{
    QFETCH(int, width);
    InvoiceFixture f;
    Localization localization;
    for (const auto& [key, locale] : kSupportedLocales()) {
        if (key == QStringLiteral("sr-Cyrl-RS"))
            localization.setLocale(locale);
    }
    InvoiceFixture::loginAdmin();
    f.prefs().set(pref::discountOnItemAllowed, true);
    DataService& data = InvoiceFixture::ds();
    // A whole quantity, a fraction and a name too long for a narrow column. The lines come to 130
    // + 654.15 + 1599 = 2383.15 before the discount, and the payments below to 2500, so more is
    // paid than the bill asks.
    data.invoice.items = { line(QStringLiteral("Хлеб бели 500 г /ком"), 2, 65), line(QStringLiteral("Сир бели крављи /кг"), 0.735, 890),
                           line(QStringLiteral("Ракија шљивовица 0,7 л, поклон паковање са две чаше /ком"), 1, 1599) };
    data.invoice.buyerId = QStringLiteral("10:101010101");
    data.invoice.referentDocumentNumber = QStringLiteral("AB12CD34-AB12CD34-125");
    data.calculateDiscount(10);
    data.setPayments({ Payment { 2000, PaymentType::Cash }, Payment { 500, PaymentType::Card } });
    f.window().resize(width, 760);
    CurrentInvoice* panel = f.openPanel(false);
    QTest::qWait(100);
    f.screenshot(&f.window(), QStringLiteral("current_invoice_sr_%1").arg(width));

    // Nothing of the summary is cut: each label gets the room its text needs.
    for (QLabel* label : panel->paymentInfo()->findChildren<QLabel*>()) {
        // Hidden and empty labels show nothing, and a wrapping label may rightly be narrower than
        // its size hint, so these are left out.
        if (label->isVisibleTo(panel) && !label->text().isEmpty() && !label->wordWrap())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    }
    QVERIFY(panel->table()->discountColumnShown());

    // The two dialogs over the panel.
    panel->openLine(2);
    QTest::qWait(50);
    f.screenshot(&f.window(), QStringLiteral("item_quantity_sr_%1").arg(width));
    QVERIFY(f.topOverlay<ItemQuantity>());
    f.topOverlay<ItemQuantity>()->closeForm();
    // The quantity form has to be gone before the next dialog opens, or it would still be in that
    // picture.
    QTRY_VERIFY(!f.topOverlay<ItemQuantity>());
    invoice_sheets::open(panel, QStringLiteral("DiscountDialog"), QStringLiteral("popust-na-račun"));
    QTRY_VERIFY(f.topOverlay<DiscountDialog>());
    QTest::qWait(50);
    f.screenshot(&f.window(), QStringLiteral("discount_dialog_sr_%1").arg(width));
    f.navigator()->removeOverlay(f.navigator()->overlays().last());

    // The e-invoice mode: no payments, the e-invoice button in the foot row.
    data.deviceSettings = Json { { "eFakturaApiKey", "key" }, { "allowedPaymentTypes", Json::array({ 1 }) } };
    // The panel is already open here, so it has to follow the change of type without being built
    // again.
    InvoiceTop::selectType(QStringLiteral("eInvoice"));
    QTest::qWait(50);
    f.screenshot(&f.window(), QStringLiteral("current_invoice_e_invoice_sr_%1").arg(width));
    QVERIFY(!panel->eInvoiceButton()->isHidden());
}

void TestUiInvoiceTable::sitsInTheHomeLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("two columns") << 900;
    QTest::newRow("three columns") << 1200;
}

void TestUiInvoiceTable::sitsInTheHomeLayout()
{
    QFETCH(int, width);
    InvoiceFixture f;
    Localization localization;
    for (const auto& [key, locale] : kSupportedLocales()) {
        if (key == QStringLiteral("sr-Cyrl-RS"))
            localization.setLocale(locale);
    }
    InvoiceFixture::loginAdmin();
    // The panel arrangement outlives a single test. It is restored at the start as well as at the
    // end, because a failed QVERIFY returns early and skips the last line.
    HomePanels::restoreDefaults();
    installInvoiceScreens();
    f.prefs().set(pref::homeThemeName, QStringLiteral("standard"));
    DataService& data = InvoiceFixture::ds();
    data.invoice.items = { line(QStringLiteral("Хлеб бели 500 г /ком"), 2, 65), line(QStringLiteral("Кафа млевена 200 г /ком"), 1, 389.99) };
    data.setPaymentType(PaymentType::Cash);
    auto* layout = new StandardLayout;
    f.window().resize(width, 700);
    f.navigator()->push(layout);
    QTest::qWait(100);
    // The test creates no CurrentInvoice itself. The layout must have built one, and it is looked
    // up among the layout's children.
    auto* panel = layout->findChild<CurrentInvoice*>();
    QVERIFY(panel);
    QVERIFY(panel->embedded());
    QVERIFY(panel->isVisible());
    f.screenshot(&f.window(), QStringLiteral("home_standard_sr_%1").arg(width));
    // The foot row's button and the summary fit the column.
    QVERIFY(panel->printPanel()->geometry().right() <= panel->footRow()->width());
    // A label without word wrap has its text width as minimum size hint. Any narrower and the
    // total would be cut.
    QVERIFY(panel->paymentInfo()->totalLabel()->width() >= panel->paymentInfo()->totalLabel()->minimumSizeHint().width());
    HomePanels::restoreDefaults();
}

QTEST_MAIN(TestUiInvoiceTable)
#include "test_ui_invoice_table.moc"
