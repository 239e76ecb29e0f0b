// The rules of the article form that need no screen: how the fields become the record it sends,
// the inventory log line, and how a picked picture is shrunk and encoded.

#include "widgets/articles/article_form_input.h"
#include "widgets/articles/article_image_processing.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTest>

namespace {

// The form passes missingRequired as it stands, so a row's outcome comes from the change that row
// makes. Quantity, both category fields and the reason are not set here; rows such as "no
// quantity" and "no category is absent" rely on that, and filling one of them here would break
// those rows.
ArticleFormInput baseInput()
{
    ArticleFormInput in;
    in.name = QStringLiteral("Хлеб");
    in.price = QStringLiteral("65,00");
    in.articleId = QStringLiteral("12");
    in.barcode = QStringLiteral("8600000000017");
    in.taxLabels = { QStringLiteral("Е") };
    return in;
}

// QBuffer writes straight into the byte array, so the bytes are complete on return without closing
// it. A format Qt cannot write leaves the array empty; processImage gives nothing for empty input,
// so resizing() would then stop at its QVERIFY(jpeg).
QByteArray encoded(const QSize& size, const char* format)
{
    QImage image(size, QImage::Format_ARGB32);
    // Half transparency tells the two backgrounds apart. Blended on white the colour is about
    // (227, 147, 147), grey value 174; on black it is about (100, 20, 20), grey value 47. The
    // limit of 100 in resizing() lies between them.
    image.fill(QColor(200, 40, 40, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class TestUiArticleRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldToRecord_data();
    void fieldToRecord();
    void requiredFields_data();
    void requiredFields();
    void logLine_data();
    void logLine();
    void resizing_data();
    void resizing();
    void notAnImage();
};

using Change = std::function<void(ArticleFormInput&)>;
// Lets a test table hold the function in a column and QFETCH read it back. It has to stand before
// the first addColumn<Change>.
Q_DECLARE_METATYPE(Change)

void TestUiArticleRules::fieldToRecord_data()
{
    // The change is run on a fresh baseInput(), and key picks one member of the resulting JSON. A
    // change with an empty body shows what the base input gives by itself.
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // the JSON of the record's value

    // The dot groups thousands and the comma starts the decimals, so "1.234,50" is 1234.5. JSON
    // drops the trailing zero.
    QTest::newRow("price with thousands") << Change([](auto& in) { in.price = QStringLiteral("1.234,50"); })
                                          << "price" << "1234.5";
    QTest::newRow("blank number is absent") << Change([](auto& in) { in.articleId = QStringLiteral("  "); })
                                            << "articleId" << "null";
    // The article number comes out as a whole number, "12", while a quantity is a floating value
    // and keeps its decimal part, as in "-5.0" below.
    QTest::newRow("number") << Change([](auto&) {}) << "articleId" << "12";
    // Red comes first, with no leading # and no alpha: 0x12, 0x34, 0x56 give 123456.
    QTest::newRow("colour as 6 hex digits")
        << Change([](auto& in) { in.color = QColor(0x12, 0x34, 0x56); }) << "color" << "\"123456\"";
    QTest::newRow("no colour is absent") << Change([](auto& in) { in.color.reset(); }) << "color" << "null";
    // The sign is U+2212, not the ASCII hyphen, and has to be understood as a minus. "5,000" is
    // five with three decimals, not five thousand.
    QTest::newRow("negative stock with the minus sign")
        << Change([](auto& in) { in.quantity = QString(QChar(0x2212)) + QStringLiteral("5,000"); }) << "qty" << "-5.0";
    QTest::newRow("stock with thousands")
        << Change([](auto& in) { in.quantity = QStringLiteral("1.250,500"); }) << "qty" << "1250.5";
    QTest::newRow("blank stock is absent") << Change([](auto& in) { in.quantity = QStringLiteral(" "); }) << "qty" << "null";
    QTest::newRow("name trimmed") << Change([](auto& in) { in.name = QStringLiteral("  Хлеб бели "); })
                                  << "name" << "\"Хлеб бели\"";
    // A missing barcode is sent as "", unlike the blank number, unit and external id, which become
    // null. The same holds for the e-invoice category and the reason below.
    QTest::newRow("empty barcode is an empty text")
        << Change([](auto& in) { in.barcode = QString(); }) << "gtin" << "\"\"";
    QTest::newRow("barcode trimmed") << Change([](auto& in) { in.barcode = QStringLiteral(" 123 "); }) << "gtin" << "\"123\"";
    QTest::newRow("blank unit is absent") << Change([](auto& in) { in.uom = QStringLiteral(" "); }) << "uom" << "null";
    QTest::newRow("unit trimmed") << Change([](auto& in) { in.uom = QStringLiteral(" kg "); }) << "uom" << "\"kg\"";
    QTest::newRow("no e-invoice category is an empty text")
        << Change([](auto&) {}) << "taxCategory" << "\"\"";
    QTest::newRow("no reason is an empty text") << Change([](auto&) {}) << "taxReason" << "\"\"";
    QTest::newRow("no category is absent") << Change([](auto&) {}) << "categoryUuid" << "null";
    QTest::newRow("category") << Change([](auto& in) { in.categoryUuid = QStringLiteral("c-1"); })
                              << "categoryUuid" << "\"c-1\"";
    QTest::newRow("blank external id is absent")
        << Change([](auto& in) { in.externalId = QStringLiteral("  "); }) << "externalId" << "null";
    QTest::newRow("two labels kept") << Change([](auto& in) { in.taxLabels = { QStringLiteral("Ђ"), QStringLiteral("Е") }; })
                                     << "taxGroups" << "[\"Ђ\",\"Е\"]";
    QTest::newRow("price lock") << Change([](auto& in) { in.priceLocked = true; }) << "priceLocked" << "true";
    QTest::newRow("status is always 1") << Change([](auto&) {}) << "status" << "1";
}

void TestUiArticleRules::fieldToRecord()
{
    QFETCH(Change, change);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    ArticleFormInput in = baseInput();
    change(in);
    const Json record = article_form::buildRecord(in, QStringLiteral("u-1")).toJson();
    // Comparing the dumped JSON text also checks the type: 12, 12.0, "12", null and "" all differ.
    // at() throws on a missing key, so the rows called "absent" expect the key to be there with
    // the value null.
    QCOMPARE(QString::fromStdString(record.at(key.toStdString()).dump()), expected);
    QCOMPARE(QString::fromStdString(record.at("uuid").get<std::string>()), QStringLiteral("u-1"));
}

void TestUiArticleRules::requiredFields_data()
{
    using Input = article_form::Input;
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("missing"); // the input named first, -1: none
    QTest::newRow("all there") << Change([](auto&) {}) << -1;
    QTest::newRow("blank name") << Change([](auto& in) { in.name = QStringLiteral("  "); }) << int(Input::name);
    QTest::newRow("no price") << Change([](auto& in) { in.price.clear(); }) << int(Input::price);
    QTest::newRow("unreadable price") << Change([](auto& in) { in.price = QStringLiteral("12a"); }) << int(Input::price);
    QTest::newRow("number alone") << Change([](auto& in) { in.barcode.clear(); }) << -1;
    QTest::newRow("barcode alone") << Change([](auto& in) { in.articleId.clear(); }) << -1;
    // With both gone, the article number is the input that is named, not the barcode. A single
    // space counts as empty.
    QTest::newRow("neither barcode nor number") << Change([](auto& in) {
        in.barcode.clear();
        in.articleId = QStringLiteral(" ");
    }) << int(Input::articleId);
    QTest::newRow("no tax label") << Change([](auto& in) { in.taxLabels.clear(); }) << int(Input::taxLabel);
    // Two inputs are missing here, which fixes the order of the checks: the name comes before the
    // tax label.
    QTest::newRow("no name and no tax label, the name first") << Change([](auto& in) {
        in.name.clear();
        in.taxLabels.clear();
    }) << int(Input::name);
}

void TestUiArticleRules::requiredFields()
{
    QFETCH(Change, change);
    QFETCH(int, missing);
    ArticleFormInput in = baseInput();
    change(in);
    const std::optional<article_form::Input> named = article_form::missingRequired(in);
    QCOMPARE(named ? int(*named) : -1, missing);
    // The yes-or-no form has to agree with the named input on every row, so a rule added to one
    // function must reach the other.
    QCOMPARE(article_form::hasRequiredFields(in), missing < 0);
}

void TestUiArticleRules::logLine_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("line");
    // The trailing space belongs to the expected line. The quantity is printed as the record holds
    // it: "5,000" in the field becomes 5.0 and an unset one becomes null.
    QTest::newRow("number and whole quantity") << Change([](auto& in) { in.quantity = QStringLiteral("5,000"); })
        << "INVENTORY: Article update - Quantity for article 12 Хлеб set to: 5.0 ";
    // Without an article number the barcode takes its place in the line.
    QTest::newRow("barcode without a number") << Change([](auto& in) {
        in.articleId.clear();
        in.quantity = QStringLiteral("2,500");
    }) << "INVENTORY: Article update - Quantity for article 8600000000017 Хлеб set to: 2.5 ";
    QTest::newRow("no quantity") << Change([](auto&) {})
                                 << "INVENTORY: Article update - Quantity for article 12 Хлеб set to: null ";
}

void TestUiArticleRules::logLine()
{
    QFETCH(Change, change);
    QFETCH(QString, line);
    ArticleFormInput in = baseInput();
    change(in);
    // The line is made from the record, not from the form, so it depends on the number parsing and
    // trimming done by buildRecord.
    QCOMPARE(article_form::inventoryLogLine(article_form::buildRecord(in, QStringLiteral("u"))), line);
}

void TestUiArticleRules::resizing_data()
{
    QTest::addColumn<QSize>("picked");
    QTest::addColumn<QSize>("sent");
    QTest::addColumn<QByteArray>("format");
    // The longer side is brought down to 300 and the other follows in proportion: 1200 to 300 is a
    // quarter, so 800 becomes 200. In the tall row 300/800 = 0.375 turns 200 into 75.
    QTest::newRow("wide 1200x800") << QSize(1200, 800) << QSize(300, 200) << QByteArray("PNG");
    QTest::newRow("tall 200x800") << QSize(200, 800) << QSize(75, 300) << QByteArray("PNG");
    QTest::newRow("square 300x300 kept") << QSize(300, 300) << QSize(300, 300) << QByteArray("PNG");
    QTest::newRow("square 900x900") << QSize(900, 900) << QSize(300, 300) << QByteArray("BMP");
    // A picture below the limit is not enlarged, but it still has to come out as a readable JPEG.
    QTest::newRow("small JPEG re-encoded") << QSize(40, 20) << QSize(40, 20) << QByteArray("JPEG");
}

void TestUiArticleRules::resizing()
{
    QFETCH(QSize, picked);
    QFETCH(QSize, sent);
    QFETCH(QByteArray, format);
    // The size rule is checked by itself first, so a failure here points at the arithmetic and not
    // at the decoding or encoding.
    QCOMPARE(article_image::targetSize(picked), sent);
    const std::optional<QByteArray> jpeg = article_image::processImage(encoded(picked, format.constData()));
    QVERIFY(jpeg);
    QVERIFY(jpeg->startsWith("\xff\xd8"));
    // QBuffer takes a pointer to a byte array it may change, and the result is const, hence the
    // copy. It has to outlive the buffer and the reader, which opens the buffer itself.
    QByteArray copy = *jpeg;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage back = reader.read();
    QCOMPARE(back.size(), sent);
    // Transparent parts land on white, not black (PNG keeps the source's transparency).
    if (format == "PNG")
        QVERIFY(qGray(back.pixel(0, 0)) > 100);
}

void TestUiArticleRules::notAnImage()
{
    // Bytes that cannot be decoded give an empty optional, and so does an empty array; neither
    // case may yield a picture.
    QVERIFY(!article_image::processImage(QByteArrayLiteral("%PDF-1.4 not a picture")));
    QVERIFY(!article_image::processImage(QByteArray()));
}

QTEST_MAIN(TestUiArticleRules)
#include "test_ui_article_rules.moc"
