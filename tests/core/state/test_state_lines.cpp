// Adding and removing lines, the stock check, the bill discount and zero rating.

#include "state_fixture.h"

#include <QTest>

#include <QCoroTask>

namespace {

// Each line from article() carries this id. A line made without one has no article behind it, and
// the stock check passes it by.
const QString kUuid = QStringLiteral("art-1");

// Only quantity and discount vary between two results, so the discount alone decides whether they
// can merge into one line.
Item article(double quantity, double discount = 0)
{
    return makeLine(QStringLiteral("Coffee /kom"), 120, quantity, { QStringLiteral("A") }, discount, kUuid);
}

// Runs the coroutine to its end and returns whether the item was accepted. It calls
// DataService::instance() while the tests check f->ds(), so the two must be the same object. With
// `update` the quantity replaces that of the existing line instead of adding to it.
bool add(Item item, bool update = false)
{
    return QCoro::waitFor(DataService::instance().addToInvoice(std::move(item), update));
}

// An article lookup that answers `stock` (none when absent) and counts its calls.
struct FakeArticles {
    // Unset gives an article that was found but has no quantity, which is another case than found
    // being false.
    std::optional<double> stock;
    bool found = true;
    int calls = 0;
    // Runs inside the lookup before it answers, so a test can change the bill while addToInvoice()
    // is waiting.
    std::function<void()> whileWaiting {};

    // The hook captures `this`, so the object must outlive each use of the middleware. In return,
    // fields changed after setMiddleware() take effect at the next lookup.
    StateMiddleware middleware()
    {
        StateMiddleware mw;
        mw.getArticleByUuid = [this](QString uuid) -> QCoro::Task<std::optional<Article>> {
            // Counted before either way out, so failed lookups count too.
            ++calls;
            if (whileWaiting)
                whileWaiting();
            if (!found)
                co_return std::nullopt;
            Article a;
            a.uuid = uuid;
            a.qty = stock;
            co_return a;
        };
        return mw;
    }
};

TaxCategory category(QList<TaxRate> rates)
{
    TaxCategory c;
    c.taxRates = std::move(rates);
    return c;
}

} // namespace

// Lines reach the bill in two ways. add() takes the full path of refusals, stock check, grouping,
// pricing and payment. Assigning to invoice.items skips all of that, so a test can lay out a bill
// without triggering lookups, toasts or signals, but must set the totals it needs by hand. The
// checks then read the bill back from the same service, along with the toasts kept by the
// fixture's notifier and the calls counted in the middleware hooks.
class TestStateLines : public QObject {
    Q_OBJECT

private:
    std::optional<StateFixture> f;

private Q_SLOTS:
    void init()
    {
        f.emplace();
        // Leaves one Cash payment of 0 in the bill. The tests that read payment.first() rely on it
        // being there.
        f->ds().initInvoice();
    }
    void cleanup() { f.reset(); }

    void grouping_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QList<Item>>("added");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<double>>("quantities");

        const Item coffee = article(1);
        const Item tea = makeLine(QStringLiteral("Tea /kom"), 90, 1);
        QTest::newRow("grouped twice") << true << false << QList<Item> { coffee, coffee }
                                       << QStringList { QStringLiteral("Coffee /kom") } << QList<double> { 2 };
        // A line has room for one discount only, so the same coffee at 0 and at 5 percent stays on
        // two lines even with grouping on.
        QTest::newRow("another discount is another line")
            << true << false << QList<Item> { coffee, article(1, 5) }
            << QStringList { QStringLiteral("Coffee /kom"), QStringLiteral("Coffee /kom") } << QList<double> { 1, 1 };
        QTest::newRow("not grouped") << false << false << QList<Item> { coffee, coffee }
                                     << QStringList { QStringLiteral("Coffee /kom"), QStringLiteral("Coffee /kom") }
                                     << QList<double> { 1, 1 };
        QTest::newRow("reverse: new line on top")
            << true << true << QList<Item> { coffee, tea }
            << QStringList { QStringLiteral("Tea /kom"), QStringLiteral("Coffee /kom") } << QList<double> { 1, 1 };
        // The tea goes above the first coffee, giving tea, coffee. The second coffee then merges
        // into the lower line, which moves up: coffee 2, tea 1.
        QTest::newRow("reverse: merged line moves to the top")
            << true << true << QList<Item> { coffee, tea, coffee }
            << QStringList { QStringLiteral("Coffee /kom"), QStringLiteral("Tea /kom") } << QList<double> { 2, 1 };
        // Added as doubles, 0.1 and 0.2 give 0.30000000000000004. Rounding the sum to three
        // decimals brings it back to 0.3.
        QTest::newRow("weights add up to 3 decimals")
            << true << false << QList<Item> { article(0.1), article(0.2) }
            << QStringList { QStringLiteral("Coffee /kom") } << QList<double> { 0.3 };
    }

    void grouping()
    {
        QFETCH(bool, group);
        QFETCH(bool, reverse);
        QFETCH(QList<Item>, added);
        QFETCH(QStringList, names);
        QFETCH(QList<double>, quantities);
        DataService& ds = f->ds();
        f->prefs().set(pref::groupArticlesOnInvoice, group);
        ds.reverseReceiptItems = reverse;
        for (const Item& item : added)
            QVERIFY(add(item));
        // Names and quantities are collected in bill order, so the two comparisons cover the
        // number of lines, their order and their contents.
        QStringList gotNames;
        QList<double> gotQuantities;
        for (const Item& line : std::as_const(ds.invoice.items)) {
            gotNames.append(line.name);
            gotQuantities.append(line.quantity);
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotQuantities, quantities);
    }

    void addedLineIsPricedAndPaid()
    {
        DataService& ds = f->ds();
        int shown = 0;
        ds.setMiddleware(middlewareWith(&StateMiddleware::sendToExternal, [&shown](const Item&) { ++shown; }));
        QSignalSpy changed(&ds, &DataService::changed);
        const bool toggle = ds.shimmerToggle;
        // The discounted unit price is rounded before it is multiplied: 9.99 less 33 percent is
        // 6.6933, so 6.69, and three of them make 20.07. Rounding only at the end would give
        // 20.08.
        QVERIFY(add(makeLine(QStringLiteral("Cake /kom"), 9.99, 3, { QStringLiteral("A") }, 33)));
        const Item& line = ds.invoice.items.first();
        QCOMPARE(line.totalAmount, 20.07); // 3 x 6.69
        // Follows from the rounded price as well: 29.97 - 20.07 = 9.9, whereas 33 percent of 29.97
        // would round to 9.89.
        QCOMPARE(line.discountAmount, 9.9);
        // The total replaces the 0 in the payment left by initInvoice(); no second payment is
        // added.
        QCOMPARE(ds.invoice.payment, (QList<Payment> { Payment { 20.07, PaymentType::Cash } }));
        QCOMPARE(ds.shimmerToggle, !toggle);
        QCOMPARE(shown, 1);
        // Only a lower bound: one added line may emit changed more than once.
        QVERIFY(changed.count() >= 1);
    }

    void globalDiscount()
    {
        DataService& ds = f->ds();
        ds.globalDiscount = 10;
        // For a new line the bill discount is added to the line's own: 10 + 5 = 15.
        QVERIFY(add(article(1, 5)));
        QCOMPARE(ds.invoice.items.last().discount, 15.0);
        // An edited line keeps the discount it was given, 7 and not 17, since otherwise each edit
        // would add the bill discount again. No such line exists yet, so it lands at the end of
        // the bill.
        QVERIFY(add(makeLine(QStringLiteral("Edited /kom"), 100, 1, { QStringLiteral("A") }, 7), true));
        QCOMPARE(ds.invoice.items.last().discount, 7.0);
    }

    void refusals()
    {
        DataService& ds = f->ds();
        ds.isReadOnlyInvoice = true;
        QSignalSpy changed(&ds, &DataService::changed);
        QVERIFY(!add(article(1)));
        // Lifted first, so that the next refusal can come only from the e-invoice rule.
        ds.isReadOnlyInvoice = false;
        ds.isEInvoice = true;
        QVERIFY(!add(article(1)));
        Item categorised = article(1);
        // An e-invoice takes only lines with a tax category; with one set, the same coffee passes.
        categorised.taxCategory = QStringLiteral("S");
        QVERIFY(add(categorised));
        QCOMPARE(ds.invoice.items.size(), 1);
        // One toast for each refusal and none for the accepted line. The read-only bill gives a
        // warning, the missing category an error.
        QCOMPARE(f->notifier().toasts.size(), 2);
        QCOMPARE(f->notifier().toasts[0].message, QStringLiteral("readOnlyInvoice"));
        QCOMPARE(f->notifier().toasts[0].type, std::optional(ToastType::warning));
        QCOMPARE(f->notifier().toasts[1].message, QStringLiteral("eInvoice_articleCategory(p=Coffee /kom)"));
        QCOMPARE(f->notifier().toasts[1].type, std::optional(ToastType::error));
    }

    void stockCheck_data()
    {
        QTest::addColumn<std::optional<double>>("stock");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("adding");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("toast");
        QTest::newRow("2 more of 5 pass") << std::optional<double>(5) << true << 2.0 << false << true << QString();
        // The quantity already on the bill counts: 3 + 3 = 6 is more than 5, while 3 + 2 = 5 in
        // the row above just fits.
        QTest::newRow("3 more of 5 refused")
            << std::optional<double>(5) << true << 3.0 << false << false << QStringLiteral("inventoryError(p=5)");
        // An edit replaces the 3 on the bill, so 5 is compared with the stock by itself and not as
        // 3 + 5.
        QTest::newRow("editing 3 to 5 passes") << std::optional<double>(5) << true << 5.0 << true << true << QString();
        // 3 + 2 = 5 exceeds 4.5. The message shows the stock with a decimal comma.
        QTest::newRow("fractional stock shown without trailing zeros")
            << std::optional<double>(4.5) << true << 2.0 << false << false << QStringLiteral("inventoryError(p=4,5)");
        // A missing quantity counts as a stock of 0, so the check refuses and does not let the
        // item through unchecked.
        QTest::newRow("article without quantity") << std::optional<double>() << true << 1.0 << false << false
                                                  << QStringLiteral("inventoryError(p=0)");
        // The 100 never reaches the service, because found is false and the lookup returns no
        // article. This too is handled as a stock of 0.
        QTest::newRow("middleware failure") << std::optional<double>(100) << false << 1.0 << false << false
                                            << QStringLiteral("inventoryError(p=0)");
    }

    void stockCheck()
    {
        QFETCH(std::optional<double>, stock);
        QFETCH(bool, found);
        QFETCH(double, adding);
        QFETCH(bool, update);
        QFETCH(bool, accepted);
        QFETCH(QString, toast);
        DataService& ds = f->ds();
        f->prefs().set(pref::groupArticlesOnInvoice, true);
        // Assigned directly and not through add(), so the only lookup is the one made by the add
        // under test.
        ds.invoice.items = { article(3) };
        // 3 x 120, set by hand because no pricing has run for this line.
        ds.invoice.items[0].totalAmount = 360;
        f->prefs().set(pref::inventoryCheck, true);
        FakeArticles articles; articles.stock = stock; articles.found = found;
        ds.setMiddleware(articles.middleware());

        QCOMPARE(add(article(adding), update), accepted);
        QCOMPARE(articles.calls, 1);
        QCOMPARE(f->toastMessages(), toast.isEmpty() ? QStringList {} : QStringList { toast });
        QCOMPARE(ds.invoice.items.size(), 1);
        // Accepted, the quantity becomes the new value for an edit or 3 plus the added one for a
        // sale. Refused, it stays at 3.
        QCOMPARE(ds.invoice.items[0].quantity, accepted ? (update ? adding : 3 + adding) : 3.0);
    }

    void stockCheckOnlyWhenOnAndWithAnArticle()
    {
        DataService& ds = f->ds();
        // A stock of 0 would refuse any quantity, so the two accepted adds show that the lookup
        // was not made at all.
        FakeArticles articles; articles.stock = 0;
        ds.setMiddleware(articles.middleware());
        QVERIFY(add(article(1))); // check off
        f->prefs().set(pref::inventoryCheck, true);
        QVERIFY(add(makeLine(QStringLiteral("Free text"), 5, 1))); // no article
        QCOMPARE(articles.calls, 0);
    }

    void billChangedDuringTheStockCheck()
    {
        // A line is put on top while the article is fetched: the merge must still reach the
        // coffee line, not whatever now sits at its old index.
        DataService& ds = f->ds();
        f->prefs().set(pref::groupArticlesOnInvoice, true);
        f->prefs().set(pref::inventoryCheck, true);
        // The coffee starts at index 0. The hook pushes it to index 1, where the merge has to find
        // it.
        ds.invoice.items = { article(1) };
        // 10 is enough for both adds, so neither can be refused for lack of stock.
        FakeArticles articles; articles.stock = 10;
        articles.whileWaiting = [&ds] { ds.invoice.items.prepend(makeLine(QStringLiteral("Tea /kom"), 90, 1)); };
        ds.setMiddleware(articles.middleware());
        QVERIFY(add(article(1)));
        QCOMPARE(ds.invoice.items.size(), 2);
        QCOMPARE(ds.invoice.items[0].name, QStringLiteral("Tea /kom"));
        QCOMPARE(ds.invoice.items[0].quantity, 1.0);
        QCOMPARE(ds.invoice.items[1].quantity, 2.0);

        // The bill is emptied meanwhile: the item becomes a new line.
        articles.whileWaiting = [&ds] { ds.invoice.items.clear(); };
        // Before the hook empties the bill the coffee line holds 2. The result is 1 and not 3, so
        // a quantity read before the wait must not be carried over.
        QVERIFY(add(article(1)));
        QCOMPARE(ds.invoice.items.size(), 1);
        QCOMPARE(ds.invoice.items[0].quantity, 1.0);
    }

    void removeLine_data()
    {
        QTest::addColumn<TransactionType>("transactionType");
        QTest::addColumn<bool>("finalInvoice");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("last line of a sale") << TransactionType::Sale << false << true;
        QTest::newRow("last line of a refund") << TransactionType::Refund << false << false;
        QTest::newRow("last line of a final invoice") << TransactionType::Sale << true << false;
    }

    void removeLine()
    {
        QFETCH(TransactionType, transactionType);
        QFETCH(bool, finalInvoice);
        QFETCH(bool, cleared);
        DataService& ds = f->ds();
        int removedShown = 0;
        ds.setMiddleware(middlewareWith(&StateMiddleware::sendRemoveExternal, [&removedShown](const Item&) { ++removedShown; }));
        QVERIFY(add(article(1)));
        QVERIFY(add(makeLine(QStringLiteral("Tea /kom"), 90, 1)));
        ds.invoice.transactionType = transactionType;
        // Serves as the marker for the checks below: it is gone when the whole invoice was cleared
        // and still there when only the line was removed.
        ds.invoice.referentDocumentNumber = QStringLiteral("AB12CD34-XY98ZW76-1");
        ds.isFinalInvoice = finalInvoice;
        QSignalSpy changed(&ds, &DataService::changed);

        // With the coffee gone, the payment follows the remaining line and drops to the 90 of the
        // tea.
        ds.removeItemFromInvoice(ds.invoice.items.first());
        QCOMPARE(ds.invoice.items.size(), 1);
        QCOMPARE(ds.invoice.payment.first().amount, 90.0);
        ds.removeItemFromInvoice(ds.invoice.items.first());

        QVERIFY(ds.invoice.items.isEmpty());
        // Emptying an ordinary sale clears the invoice. A refund or a final invoice keeps its
        // reference to the earlier document, which would otherwise be lost with the last line.
        QCOMPARE(!ds.invoice.referentDocumentNumber.has_value(), cleared);
        QCOMPARE(ds.invoice.transactionType == TransactionType::Refund, transactionType == TransactionType::Refund);
        QCOMPARE(removedShown, 2);
        QVERIFY(changed.count() >= 2);
    }

    void billDiscount()
    {
        DataService& ds = f->ds();
        ds.invoice.items = { makeLine(QStringLiteral("a"), 100, 2, { QStringLiteral("A") }, 5),
                             makeLine(QStringLiteral("b"), 9.99, 1) };
        ds.invoice.payment = { Payment { 209.99, PaymentType::Cash } };
        QSignalSpy changed(&ds, &DataService::changed);

        // Sets the discount of each line instead of adding to it: the first line goes from 5 to
        // 10, not 15, and 200 becomes 180. This differs from adding a new line under a bill
        // discount.
        ds.calculateDiscount(10);
        QCOMPARE(ds.globalDiscount, 10.0);
        QCOMPARE(ds.invoice.items[0].discount, 10.0);
        QCOMPARE(ds.invoice.items[0].totalAmount, 180.0);
        QCOMPARE(ds.invoice.items[0].discountAmount, 20.0);
        // 9.99 less 10 percent is 8.991, rounded to 8.99.
        QCOMPARE(ds.invoice.items[1].totalAmount, 8.99);
        QCOMPARE(ds.invoice.payment.first().amount, 209.99); // payments stay

        // Works because unitPrice stays undiscounted on the line: with 0 percent the totals return
        // to 2 x 100 and 9.99. The first line's original 5 percent does not come back.
        ds.calculateDiscount(0);
        QCOMPARE(ds.invoice.items[0].discount, 0.0);
        QCOMPARE(ds.invoice.items[0].totalAmount, 200.0);
        QCOMPARE(ds.invoice.items[1].totalAmount, 9.99);
        QCOMPARE(changed.count(), 2);
    }

    void zeroRating()
    {
        DataService& ds = f->ds();
        // Four cases: a known label, a known label beside an unknown one, only an unknown label,
        // and no label.
        ds.invoice.items = { makeLine(QStringLiteral("a"), 120, 2, { QStringLiteral("A") }),
                             makeLine(QStringLiteral("b"), 55, 1, { QStringLiteral("X"), QStringLiteral("E") }),
                             makeLine(QStringLiteral("c"), 7, 1, { QStringLiteral("Q") }),
                             makeLine(QStringLiteral("d"), 7, 1, {}) };
        QSignalSpy changed(&ds, &DataService::changed);

        ds.removeTaxFromArticles(); // no status yet
        QCOMPARE(changed.count(), 0);

        Status status;
        // The optional needs a value before its categories can be set through it.
        status.currentTaxRates = TaxRateGroup {};
        status.currentTaxRates->taxCategories = { category({ { 20, QStringLiteral("A") }, { 10, QStringLiteral("E") } }),
                                                  category({ { 0, QStringLiteral("G") } }) };
        ds.lpfrStatus = status;
        ds.removeTaxFromArticles();

        QCOMPARE(ds.invoice.items[0].labels, QStringList { QStringLiteral("G") });
        // The tax is taken out of the price: 120 / 1.20 = 100, and the label becomes that of the
        // zero rate.
        QCOMPARE(ds.invoice.items[0].unitPrice, 100.0);
        QCOMPARE(ds.invoice.items[0].totalAmount, 200.0);
        QCOMPARE(ds.invoice.items[1].labels, QStringList { QStringLiteral("G") });
        // Only E has a rate here, so 55 / 1.10 = 50. The new label replaces both old ones.
        QCOMPARE(ds.invoice.items[1].unitPrice, 50.0);
        QCOMPARE(ds.invoice.items[2].labels, QStringList { QStringLiteral("Q") }); // no rate of its own
        QCOMPARE(ds.invoice.items[3].labels, QStringList {});
        // 200 + 50 + 7 + 7. Unlike calculateDiscount(), this call updates the payment.
        QCOMPARE(ds.invoice.payment.first().amount, 264.0);
        // One effective call emits changed twice; the earlier call without a status added nothing.
        QCOMPARE(changed.count(), 2);

        status.currentTaxRates->taxCategories.removeLast(); // no zero rate: nothing happens
        ds.lpfrStatus = status;
        // Put back by hand, so that the line has a taxed label which the call could replace if it
        // found a zero rate.
        ds.invoice.items[0].labels = { QStringLiteral("A") };
        ds.removeTaxFromArticles();
        QCOMPARE(ds.invoice.items[0].labels, QStringList { QStringLiteral("A") });
        QCOMPARE(changed.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestStateLines)
#include "test_state_lines.moc"
