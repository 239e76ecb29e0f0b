// The stored buyer id and cost centre: read into a code and a number, written back unchanged.
#include "models/invoice/buyer_codes.h"

#include <QTest>

using buyer_codes::CodedNumber;
// Lets the struct travel through QVariant, as QTest columns and QFETCH need.
Q_DECLARE_METATYPE(CodedNumber)

class TestBuyerCodes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitAndJoinBack_data();
    void splitAndJoinBack();
    void joinRules();
};

void TestBuyerCodes::splitAndJoinBack_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("costCenter");
    QTest::addColumn<CodedNumber>("expected");
    QTest::newRow("code 10 and a tax number") << "10:123456789" << false << CodedNumber { 10, "123456789" };
    // An unlisted code is not split off. The whole text stays in the number, so nothing is lost
    // when it is joined again.
    QTest::newRow("code outside the table") << "99:123" << false << CodedNumber { std::nullopt, "99:123" };
    // Only the first colon separates: 12 is the code, and the second colon stays in the number.
    QTest::newRow("code 12 with tax and budget numbers") << "12:123456789:12345" << false << CodedNumber { 12, "123456789:12345" };
    QTest::newRow("no number before the colon") << "AB:12" << false << CodedNumber { std::nullopt, "AB:12" };
    QTest::newRow("number alone") << "123" << false << CodedNumber { std::nullopt, "123" };
    // 12 is a buyer code but not a cost centre code, so the table passed in decides whether the
    // same prefix is split.
    QTest::newRow("buyer-only code as cost centre") << "12:55" << true << CodedNumber { std::nullopt, "12:55" };
    QTest::newRow("cost centre code") << "40:55" << true << CodedNumber { 40, "55" };
}

void TestBuyerCodes::splitAndJoinBack()
{
    QFETCH(QString, stored);
    QFETCH(bool, costCenter);
    QFETCH(CodedNumber, expected);
    const CodedNumber read = buyer_codes::split(stored, costCenter ? &kBuyerCostCenterIdCodes : &kBuyerIdCodes);
    QCOMPARE(read.code, expected.code);
    QCOMPARE(read.number, expected.number);
    QCOMPARE(buyer_codes::join(read.code, read.number), std::optional<QString>(stored));
}

void TestBuyerCodes::joinRules()
{
    // The table sizes are pinned, so adding or removing a code means changing these counts too.
    QCOMPARE(kBuyerIdCodes.size(), qsizetype(19));
    QCOMPARE(kBuyerCostCenterIdCodes.size(), qsizetype(9));
    // A blank number gives nothing to store, even with a code. Otherwise outer spaces are trimmed
    // and inner ones kept.
    QCOMPARE(buyer_codes::join(10, QStringLiteral("   ")), std::nullopt);
    QCOMPARE(buyer_codes::join(std::nullopt, QStringLiteral(" 12 34 ")), std::optional<QString>(QStringLiteral("12 34")));
    // A code the table does not list is still any whole number when picked from a client.
    QCOMPARE(buyer_codes::split(QStringLiteral("77:5"), nullptr).code, std::optional<int>(77));
}

QTEST_MAIN(TestBuyerCodes)
#include "test_buyer_codes.moc"
