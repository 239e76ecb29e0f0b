// The rules under the order, e-mail and e-invoice dialogs, without widgets: the address check,
// the merged order lines and their request, and the e-invoice lines made from the bill.

#include "utils/e_invoice_draft.h"
#include "utils/email_address.h"
#include "utils/order_lines.h"

#include <QTest>

namespace {

// Builds a bill line that passes conversion unless a test spoils it: the price is fixed at 100,
// the total follows from the quantity and the tax category is set. Without a uom the line has no
// unit at all, which is a case of its own in the e-invoice rows.
Item line(const QString& name, double quantity, const QStringList& labels, std::optional<QString> uom = std::nullopt)
{
    Item item;
    item.name = name;
    item.quantity = quantity;
    item.unitPrice = 100;
    item.totalAmount = 100 * quantity;
    item.labels = labels;
    item.uom = uom;
    item.taxCategory = QStringLiteral("S");
    return item;
}

// Two units, each with a code and three names. The rows below find KGM through "kg" as well as
// "кг", and use "m" as a unit that is not in the list.
QList<UnitMeasures> units()
{
    UnitMeasures piece;
    piece.code = QStringLiteral("H87");
    piece.nameEng = QStringLiteral("piece");
    piece.nameSrbLtn = QStringLiteral("kom");
    piece.nameSrbCyr = QStringLiteral("ком");
    UnitMeasures kilo;
    kilo.code = QStringLiteral("KGM");
    kilo.nameEng = QStringLiteral("kilogram");
    kilo.nameSrbLtn = QStringLiteral("kg");
    kilo.nameSrbCyr = QStringLiteral("кг");
    return { piece, kilo };
}

// Current rates for three labels: 20, 10 and 0 percent. "Ж" is left out on purpose, for the row
// about a label without a rate.
QList<TaxRate> rates()
{
    return { TaxRate { 20, QStringLiteral("Ђ") }, TaxRate { 10, QStringLiteral("Е") }, TaxRate { 0, QStringLiteral("А") } };
}

} // namespace

// Lets an Item be a column of the test data, which Qt Test stores through the meta-type system.
// The macro has to stand at global scope, outside the unnamed namespace, and before
// addColumn<Item>.
Q_DECLARE_METATYPE(Item)

class TestInvoiceDialogRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emailAddresses_data();
    void emailAddresses();
    void orderLinesMergeByArticle();
    void orderRequestByDestination();
    void eInvoiceLines_data();
    void eInvoiceLines();
    void eInvoiceNumberAndForm();
};

void TestInvoiceDialogRules::emailAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << QStringLiteral("kupac@example.rs") << true;
    QTest::newRow("dotted local part") << QStringLiteral("ana.petrovic@mail.example.com") << true;
    // A blank is accepted inside a quoted local part, while the rows below refuse one at either
    // end of the address.
    QTest::newRow("quoted local part") << QStringLiteral("\"ana p\"@example.rs") << true;
    QTest::newRow("ipv4 domain") << QStringLiteral("ana@[192.168.1.20]") << true;
    // The check does not trim. Text typed with a blank around it is refused unless the caller
    // trims it first.
    QTest::newRow("blank before") << QStringLiteral(" ana@example.rs") << false;
    QTest::newRow("blank after") << QStringLiteral("ana@example.rs ") << false;
    // In Perl-style patterns a plain $ also matches just before a final line feed, so a check
    // anchored that way would let this one through.
    QTest::newRow("line feed after") << QStringLiteral("ana@example.rs\n") << false;
    // The last label needs more than one letter, and the next row shows that a domain without any
    // dot is refused too.
    QTest::newRow("one-letter last label") << QStringLiteral("ana@example.r") << false;
    QTest::newRow("no dot in domain") << QStringLiteral("ana@localhost") << false;
    QTest::newRow("two dots") << QStringLiteral("ana..p@example.rs") << false;
    QTest::newRow("no at sign") << QStringLiteral("ana.example.rs") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestInvoiceDialogRules::emailAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isEmailAddress(text), valid);
}

void TestInvoiceDialogRules::orderLinesMergeByArticle()
{
    // The first and third lines agree in name and label and merge into 2 + 0.5 = 2.5. The fourth
    // has the same name but another label and stays apart, so four lines become three.
    const QList<Item> bill { line(QStringLiteral("Espresso"), 2, { QStringLiteral("Ђ") }),
                             line(QStringLiteral("Sok"), 1, { QStringLiteral("Ђ") }),
                             line(QStringLiteral("Espresso"), 0.5, { QStringLiteral("Ђ") }),
                             line(QStringLiteral("Espresso"), 1, { QStringLiteral("Е") }) };
    const QList<Item> merged = order_lines::merge(bill);
    QCOMPARE(merged.size(), qsizetype(3));
    QCOMPARE(merged[0].name, QStringLiteral("Espresso"));
    QCOMPARE(merged[0].quantity, 2.5);
    // Merged lines keep the place of their first appearance: the second Espresso joins the one
    // before Sok and is not moved behind it.
    QCOMPARE(merged[1].name, QStringLiteral("Sok"));
    // Another tax label is another article.
    QCOMPARE(merged[2].labels, QStringList { QStringLiteral("Е") });
    // The text has at least one decimal, and further ones only where the quantity has them.
    QCOMPARE(order_lines::quantityText(2), QStringLiteral("2.0"));
    QCOMPARE(order_lines::quantityText(0.5), QStringLiteral("0.5"));
    QCOMPARE(order_lines::quantityText(1.25), QStringLiteral("1.25"));

    // Quantities add up as the bill's do, to 3 decimals: 0,1 and 0,2 show and go as 0.3.
    const QList<Item> tenths = order_lines::merge({ line(QStringLiteral("Rakija"), 0.1, { QStringLiteral("Ђ") }),
                                                    line(QStringLiteral("Rakija"), 0.2, { QStringLiteral("Ђ") }) });
    // In binary floating point 0.1 + 0.2 gives 0.30000000000000004. The sum has to be rounded for
    // both the shown text and the sent number to read 0.3.
    QCOMPARE(tenths.size(), qsizetype(1));
    QCOMPARE(order_lines::quantityText(tenths[0].quantity), QStringLiteral("0.3"));
    const OrderRequest sent = order_lines::request({ { tenths[0], true, order_lines::kBar } }, false,
                                                   order_lines::Printer::middleware, std::nullopt, std::nullopt);
    // The comma belongs to the check: it proves that the number ends after 0.3, where an unrounded
    // sum would go on with more digits.
    QVERIFY(json::dump(sent.toJson()).contains("\"quantity\":0.3,"));
}

void TestInvoiceDialogRules::orderRequestByDestination()
{
    // One article carries only a gtin and the other only a plu, so the expected JSON shows each
    // field both filled and null.
    Item kitchen = line(QStringLiteral("Supa"), 1, { QStringLiteral("Ђ") });
    kitchen.gtin = QStringLiteral("8600000000011");
    Item bar = line(QStringLiteral("Pivo"), 3, { QStringLiteral("Ђ") });
    bar.plu = QStringLiteral("12");
    // Each entry is an item, its mark and its destination. Hleb is bound for the kitchen but not
    // marked, so it must be missing from the request.
    const QList<order_lines::Line> lines { { kitchen, true, order_lines::kKitchen },
                                           { bar, true, order_lines::kBar },
                                           { line(QStringLiteral("Hleb"), 1, {}), false, order_lines::kKitchen } };
    const OrderRequest request = order_lines::request(lines, false, order_lines::Printer::middleware,
                                                      QStringLiteral("Ana"), QStringLiteral("Sto 4"));
    // Compared byte for byte, so the order of the keys, the nulls for absent values and the form
    // 1.0 for whole quantities are all fixed here.
    QCOMPARE(json::dump(request.toJson()),
             QByteArray("{\"print\":true,\"receiptImageFormat\":null,\"cashier\":\"Ana\",\"position\":\"Sto 4\","
                        "\"articlesForKitchen\":[{\"name\":\"Supa\",\"quantity\":1.0,\"gtin\":\"8600000000011\",\"plu\":null}],"
                        "\"articlesForBar\":[{\"name\":\"Pivo\",\"quantity\":3.0,\"gtin\":null,\"plu\":\"12\"}]}"));

    // Nothing marked: the request still goes, with neither list; a cloud terminal renders only.
    QList<order_lines::Line> none = lines;
    for (order_lines::Line& entry : none)
        entry.marked = false;
    // Both the flag and the printer differ from the first call. The article lists vanish as keys
    // when they are empty, whereas an absent cashier or position is still written as null.
    const OrderRequest empty = order_lines::request(none, true, order_lines::Printer::cloudUsbCpcl, std::nullopt, std::nullopt);
    QCOMPARE(json::dump(empty.toJson()),
             QByteArray("{\"print\":false,\"receiptImageFormat\":\"Cpcl\",\"cashier\":null,\"position\":null}"));
}

void TestInvoiceDialogRules::eInvoiceLines_data()
{
    QTest::addColumn<Item>("item");
    QTest::addColumn<bool>("ratesKnown");
    // An empty key is not the same as "-": the conversion still stops with an error, but the error
    // has no message key.
    QTest::addColumn<QString>("errorKey"); // "-": converted
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unitCode");
    QTest::addColumn<double>("percent");

    // The unit at the end of the name is the line's own uom, so it is cut together with the slash
    // and the blank. The name is left as "Kafa" and the unit travels as the code KGM.
    QTest::newRow("unit cut from the name") << line(QStringLiteral("Kafa /kg"), 1, { QStringLiteral("Е") }, QStringLiteral("kg"))
                                            << true << QStringLiteral("-") << QStringLiteral("Kafa") << QStringLiteral("KGM") << 10.0;
    QTest::newRow("no blank before the unit") << line(QStringLiteral("Kafa/kg"), 1, { QStringLiteral("Ђ") }, QStringLiteral("kg"))
                                              << true << QStringLiteral("-") << QStringLiteral("Kafa") << QStringLiteral("KGM") << 20.0;
    // The name ends like one with a unit, but the line has no uom, so nothing is cut and the code
    // falls back to H87.
    QTest::newRow("no unit is a piece, name unchanged") << line(QStringLiteral("Sok /l"), 2, { QStringLiteral("А") })
                                                        << true << QStringLiteral("-") << QStringLiteral("Sok /l") << QStringLiteral("H87") << 0.0;
    QTest::newRow("Cyrillic unit name") << line(QStringLiteral("Sir"), 1, { QStringLiteral("Ђ") }, QStringLiteral("кг"))
                                        << true << QStringLiteral("-") << QStringLiteral("Sir") << QStringLiteral("KGM") << 20.0;
    // A unit that is given but not found is an error. The fallback to a piece is for lines with no
    // unit.
    QTest::newRow("unknown unit") << line(QStringLiteral("Kabl"), 1, { QStringLiteral("Ђ") }, QStringLiteral("m"))
                                  << true << QStringLiteral("eInvoice_articlesUnitConfigErr") << QString() << QString() << 0.0;
    QTest::newRow("label without a current rate is refused, not sent at 20")
        << line(QStringLiteral("Stara stopa"), 1, { QStringLiteral("Ж") }) << true
        << QStringLiteral("eInvoice_articlesTaxRateErr") << QString() << QString() << 0.0;
    QTest::newRow("rates unknown") << line(QStringLiteral("Voda"), 1, { QStringLiteral("Ђ") }) << false
                                   << QStringLiteral("eInvoice_articlesTaxRateErr") << QString() << QString() << 0.0;
    QTest::newRow("no label: no toast of its own") << line(QStringLiteral("Bez oznake"), 1, {}) << true << QString()
                                                   << QString() << QString() << 0.0;
    // The helper always sets a tax category, so it is taken away here. Unit and label are fine,
    // which leaves the category as the cause of the error.
    Item noCategory = line(QStringLiteral("Bez kategorije"), 1, { QStringLiteral("Ђ") });
    noCategory.taxCategory.reset();
    QTest::newRow("no tax category") << noCategory << true << QStringLiteral("eInvoice_articlesConfigErr") << QString()
                                     << QString() << 0.0;
}

void TestInvoiceDialogRules::eInvoiceLines()
{
    QFETCH(Item, item);
    QFETCH(bool, ratesKnown);
    QFETCH(QString, errorKey);
    QFETCH(QString, name);
    QFETCH(QString, unitCode);
    QFETCH(double, percent);
    // A good line first: a stopped conversion gives no lines at all.
    const QList<Item> bill { line(QStringLiteral("Hleb"), 1, { QStringLiteral("Е") }), item };
    // An absent list of rates is passed as nullopt, which is a different thing from a list that
    // lacks the label.
    const auto known = ratesKnown ? std::optional(rates()) : std::nullopt;
    const e_invoice_draft::Lines lines = e_invoice_draft::convert(bill, units(), known);
    if (errorKey == QLatin1String("-")) {
        QVERIFY(!lines.error);
        // Both lines must come through. The one under test is at index 1, behind Hleb.
        QCOMPARE(lines.items.size(), qsizetype(2));
        QCOMPARE(lines.items[1].name, name);
        QCOMPARE(lines.items[1].unitCode, unitCode);
        QCOMPARE(lines.items[1].taxPercent, percent);
        QCOMPARE(lines.items[1].quantity, item.quantity);
        return;
    }
    if (!ratesKnown) {
        QVERIFY(lines.error);
        // With no rates at all the good line fails first, and the conversion stops there and never
        // reaches the item of the row.
        QCOMPARE(lines.error->itemName, QStringLiteral("Hleb"));
    } else {
        QVERIFY(lines.error);
        QCOMPARE(lines.error->itemName, item.name);
    }
    QCOMPARE(lines.error->key, errorKey);
    // Hleb had already been converted in the rows where the rates are known, yet it is not handed
    // out: the caller gets either the whole bill or nothing.
    QVERIFY(lines.items.isEmpty());
    // Without the unit list every line stops at the unit check.
    if (ratesKnown && errorKey.isEmpty())
        return;
    // Hleb has no uom and its rate is known, and it is still refused: the fallback to a piece
    // needs the unit list too. Here error is read without a check first, since a result without
    // one would already break the rule.
    QCOMPARE(e_invoice_draft::convert({ line(QStringLiteral("Hleb"), 1, { QStringLiteral("Е") }) }, std::nullopt, rates())
                 .error->key,
             QStringLiteral("eInvoice_articlesUnitConfigErr"));
}

void TestInvoiceDialogRules::eInvoiceNumberAndForm()
{
    // The prefix and the suffix are taken off the ends, "INV-15/26" giving "15". A number that has
    // neither comes back unchanged, so stripping twice does no harm.
    QCOMPARE(e_invoice_draft::stripNumber(QStringLiteral("INV-15/26"), QStringLiteral("INV-"), QStringLiteral("/26")),
             QStringLiteral("15"));
    QCOMPARE(e_invoice_draft::stripNumber(QStringLiteral("15"), QStringLiteral("INV-"), QStringLiteral("/26")), QStringLiteral("15"));
    // The part up to the colon is dropped. A number without a colon is returned whole, and an
    // absent one gives an empty text.
    QCOMPARE(e_invoice_draft::taxIdOfClientNumber(QStringLiteral("10:101234561")), QStringLiteral("101234561"));
    QCOMPARE(e_invoice_draft::taxIdOfClientNumber(QStringLiteral("101234561")), QStringLiteral("101234561"));
    QCOMPARE(e_invoice_draft::taxIdOfClientNumber(std::nullopt), QString());

    // Afresh: delivery today, due the given days later, tax point "3", CIR clear.
    const QDate today(2026, 12, 14);
    // The date is passed in and not read from the clock, so the results stay the same on any day.
    // One day after 14.12.2026 is the due date 15.12.2026.
    const e_invoice_draft::FormValues fresh
        = e_invoice_draft::formFromDraft(std::nullopt, QStringLiteral("INV-"), QStringLiteral("/26"), today, 1);
    QCOMPARE(fresh.deliveryDate, QStringLiteral("14.12.2026"));
    QCOMPARE(fresh.dueDate, QStringLiteral("15.12.2026"));
    QCOMPARE(fresh.invoicePeriodCode, QStringLiteral("3"));
    QVERIFY(!fresh.sendToCir);

    e_invoice_draft::FormValues form = fresh;
    // The blanks around number and name must be gone after assembling: " 16 " becomes "INV-16/26"
    // once prefix and suffix are added.
    form.number = QStringLiteral(" 16 ");
    form.name = QStringLiteral(" Kupac d.o.o. ");
    form.attachments = { QStringLiteral("QQ=="), QStringLiteral("Qg=="), QStringLiteral("Qw==") };
    Stakeholder supplier;
    supplier.name = QStringLiteral("Prodavac");
    supplier.bankAccount = QStringLiteral("160-1-78");
    const std::optional<EInvoice> invoice
        = e_invoice_draft::assemble(form, QStringLiteral("INV-"), QStringLiteral("/26"), supplier, {}, QStringLiteral("Dokument"));
    // assemble returns an optional. The test has to stop here if it is empty, because the lines
    // below dereference it.
    QVERIFY(invoice);
    QCOMPARE(invoice->invoiceNumber, QStringLiteral("INV-16/26"));
    QCOMPARE(invoice->customer.name, QStringLiteral("Kupac d.o.o."));
    // The supplier's bank account becomes the payee account. With value_or a missing account fails
    // the comparison and is not read from an empty optional.
    QCOMPARE(invoice->payeeFinancialAccount.value_or(QString()), QStringLiteral("160-1-78"));
    const Json body = invoice->toJson();
    // The form holds dates as day.month.year text, while the request needs them as year-month-day.
    QCOMPARE(body["actualDeliveryDate"], Json("2026-12-14"));
    QCOMPARE(body["paymentDueDate"], Json("2026-12-15"));
    // Attachments are named by the given title and their place counted from 1, so index 2 becomes
    // "Dokument 3".
    QCOMPARE(json::dump(body["attachments"][2]), QByteArray("{\"id\":\"Dokument 3\",\"data\":\"Qw==\"}"));

    // Read back, the number loses prefix and suffix again.
    const e_invoice_draft::FormValues again
        = e_invoice_draft::formFromDraft(invoice, QStringLiteral("INV-"), QStringLiteral("/26"), today.addDays(3), 1);
    QCOMPARE(again.number, QStringLiteral("16"));
    QCOMPARE(again.deliveryDate, QStringLiteral("14.12.2026"));
    QCOMPARE(again.attachments.size(), qsizetype(3));

    form.dueDate = QStringLiteral("31.02.2026");
    // February has no 31st day. A date that cannot be read yields no invoice at all, though the
    // rest of the form is the one accepted above.
    QVERIFY(!e_invoice_draft::assemble(form, {}, {}, supplier, {}, QStringLiteral("Dokument")));
}

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestInvoiceDialogRules)
#include "test_invoice_dialog_rules.moc"
