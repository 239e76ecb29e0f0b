/*
 * Checks the parts of an article's list row one at a time: the initials avatar, the description
 * lines, the tappable row and the shimmer. The table-driven tests compare text with expected
 * strings, while the picture and shimmer tests grab the widget and read single pixels, so their
 * coordinates depend on the sizes set here. Loading, delayed taps and sweeps need the event loop;
 * a result that must come is polled for, and one that must not come is checked after a fixed wait.
 * A fake translator is in force around each run.
 */
#include "support/fake_translator.h"
#include "widgets/article_row/article_avatar.h"
#include "widgets/article_row/article_description.h"
#include "widgets/article_row/avatar_initials.h"
#include "widgets/article_row/custom_list_item_two.h"
#include "widgets/article_row/malvo_shimmer.h"
#include "widgets/article_row/shimmer_effect.h"

#include <QLabel>
#include <QToolButton>
#include <QTest>

#include <stdexcept>

// Test-data columns store their values by meta type, so the article and the optional category must
// both be known to it.
Q_DECLARE_METATYPE(Article)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Price and tax groups are fixed, so the price line reads "1.234,50 (A Ђ)" in each description
// row; callers vary only what adds, drops or changes another line.
Article articleOf(const QString& name, std::optional<QString> uom, std::optional<QString> gtin,
    std::optional<qint64> articleId = 42)
{
    Article article;
    article.uuid = QStringLiteral("u-1");
    article.name = name;
    article.price = 1234.5;
    article.taxGroups = { QStringLiteral("A"), QStringLiteral("Ђ") };
    article.uom = uom;
    article.gtin = gtin;
    article.articleId = articleId;
    return article;
}

// A solid block, so that every pixel of the shimmer's child is covered.
QWidget* solidChild()
{
    auto* child = new QWidget;
    child->setAutoFillBackground(true);
    QPalette palette = child->palette();
    // Black is neither of the shimmer's two colours, so a dark grey or red pixel in a grab shows
    // that the child was recoloured and not merely painted.
    palette.setColor(QPalette::Window, Qt::black);
    child->setPalette(palette);
    child->setFixedSize(120, 20);
    return child;
}

} // namespace

// The avatar, the description lines, the list row and the shimmer.
class TestUiArticleRow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void initials_data();
    void initials();
    void avatarPicture();
    void description_data();
    void description();
    void rowTaps();
    void shimmerWaitsUntilRebuilt();
    void shimmerSweepsOnce();
    void shimmerGradient();

private:
    std::unique_ptr<FakeTranslator::Scope> m_translator;
};

// Qt Test calls this before each data row too, so no row inherits the translator scope of the one
// before.
void TestUiArticleRow::init()
{
    m_translator = std::make_unique<FakeTranslator::Scope>();
}

void TestUiArticleRow::cleanup()
{
    m_translator.reset();
}

// The label is the first character of each of the first two words, once punctuation is gone.
// "Coca-Cola Zero" becomes "CocaCola Zero" and gives "CZ"; splitting at the hyphen would give
// "CC".
void TestUiArticleRow::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::newRow("hyphen removed before the split") << "Coca-Cola Zero"
                                                     << "CZ";
    QTest::newRow("one word") << "Voda"
                              << "V";
    QTest::newRow("letters keep their case") << "coca cola"
                                             << "cc";
    QTest::newRow("two of three words") << "Kisela voda Knjaz"
                                        << "Kv";
    QTest::newRow("blanks around") << "  Hleb   beli "
                                   << "Hb";
    // Dropping the quotes, comma, point, percent and exclamation mark leaves "Mleko 28", hence M
    // and 2: a digit counts as an initial.
    QTest::newRow("punctuation") << "\"Mleko\", 2.8%!"
                                 << "M2";
    QTest::newRow("lone hyphen is no word") << "Sok - jabuka"
                                            << "Sj";
    QTest::newRow("Cyrillic") << "Хлеб бели"
                              << "Хб";
    // With no word left the label is a sign instead of an empty string, whether the name was empty
    // or held punctuation only.
    QTest::newRow("empty name") << ""
                                << "\U0001F6AB";
    QTest::newRow("only punctuation") << ".-,!"
                                      << "\U0001F6AB";
}

void TestUiArticleRow::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QCOMPARE(avatarInitials(name), label);
    ArticleAvatar avatar(name);
    QCOMPARE(avatar.label(), label);
}

void TestUiArticleRow::avatarPicture()
{
    // Twice as wide as high, so that covering a square box differs from fitting into it.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ArticleAvatar shown(QStringLiteral("Voda"), QColor(Qt::blue), true,
        AvatarImageLoader([picture]() -> QCoro::Task<std::optional<QImage>> { co_return picture; }));
    QTRY_VERIFY(shown.showsImage());
    QVERIFY(shown.rounded());
    shown.resize(40, 40);
    // Scaled to cover: the whole box is the picture.
    const QImage shot = shown.grab().toImage();
    // Covering 40x40 scales the picture to 80x40. Fitting it inside would give 40x20 and leave
    // bands of 10 pixels above and below, which the sample at (20, 2) would hit. Both samples lie
    // at the middle of an edge, clear of the rounded corners.
    QCOMPARE(QColor(shot.pixel(2, 20)), QColor(Qt::green));
    QCOMPARE(QColor(shot.pixel(20, 2)), QColor(Qt::green));

    // A picture that cannot be read leaves the initials tile in its colour.
    ArticleAvatar failed(QStringLiteral("Voda"), QColor(Qt::blue), false,
        AvatarImageLoader([]() -> QCoro::Task<std::optional<QImage>> {
            // The co_return after the throw is never reached, but it makes the lambda a coroutine:
            // the exception then ends up in the task instead of leaving the call itself.
            throw std::runtime_error("Article image not found for u-1");
            co_return std::nullopt;
        }));
    // There is no signal of failure to poll for, so the loader just gets time to fail.
    QTest::qWait(20);
    QVERIFY(!failed.showsImage());
    failed.resize(40, 40);
    QCOMPARE(QColor(failed.grab().toImage().pixel(1, 1)), QColor(Qt::blue));
}

// Lines come in a fixed order: name with unit, price, barcode, number, category. A missing or
// blank barcode and a missing category drop their line, but the number's line stays even when
// there is no number.
void TestUiArticleRow::description_data()
{
    QTest::addColumn<Article>("article");
    QTest::addColumn<std::optional<QString>>("category");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("all lines") << articleOf("Voda", QString("l"), QString("8600000000017"))
                               << std::optional<QString>("Pića / Voda")
                               << QStringList { "Voda /l", "price: 1.234,50 (A Ђ)", "barcode: 8600000000017",
                                      "sifra : 42", "category: Pića / Voda" };
    QTest::newRow("no unit reads kom")
        << articleOf("Hleb", std::nullopt, std::nullopt) << std::optional<QString>()
        << QStringList { "Hleb /kom", "price: 1.234,50 (A Ђ)", "sifra : 42" };
    QTest::newRow("blank barcode left out")
        << articleOf("Hleb", QString("kg"), QString("   ")) << std::optional<QString>()
        << QStringList { "Hleb /kg", "price: 1.234,50 (A Ђ)", "sifra : 42" };
    QTest::newRow("no article number")
        << articleOf("Hleb", QString("kg"), QString(""), std::nullopt) << std::optional<QString>()
        << QStringList { "Hleb /kg", "price: 1.234,50 (A Ђ)", "sifra : " };
}

void TestUiArticleRow::description()
{
    QFETCH(Article, article);
    QFETCH(std::optional<QString>, category);
    QFETCH(QStringList, lines);
    ArticleDescription description(article, category);
    QCOMPARE(description.lines(), lines);
    // One child widget per line, so a line left out leaves no empty widget behind.
    QCOMPARE(description.findChildren<QWidget*>().size(), lines.size());
}

void TestUiArticleRow::rowTaps()
{
    int taps = 0;
    CustomListItemTwo::Options options;
    options.onTap = [&] { ++taps; };
    options.height = 71;
    CustomListItemTwo row(
        new ArticleAvatar(QStringLiteral("Voda")), new QLabel(QStringLiteral("body")), options);
    row.resize(400, row.height());
    row.show();
    QCOMPARE(row.height(), 71);
    QCOMPARE(row.thumbnail()->width(), row.thumbnail()->height());

    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(200, 30));
    // Read straight after the click, before the event loop has had a chance to run the delayed
    // action.
    QCOMPARE(taps, 0); // the action follows the press after 100 ms
    QTRY_COMPARE(taps, 1);
    row.arrowButton()->click();
    QCOMPARE(taps, 2); // the arrow acts at once

    // No onTap is set here. The wait of twice the tap delay lets a delayed action come due, so the
    // row must get through a tap that has nothing to call.
    CustomListItemTwo::Options quiet;
    quiet.hideArrow = true;
    CustomListItemTwo plain(new QLabel, new QLabel, quiet);
    plain.resize(300, 90);
    plain.show();
    QVERIFY(!plain.arrowButton());
    QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(150, 40));
    QTest::qWait(2 * CustomListItemTwo::kTapDelayMs);
    QCOMPARE(taps, 2);
}

void TestUiArticleRow::shimmerWaitsUntilRebuilt()
{
    std::unique_ptr<MalvoShimmer> shimmer(
        MalvoShimmer::fromColors(solidChild(), QColor(Qt::darkGray), QColor(Qt::red), false));
    // Longer than a whole period, so a sweep started by mistake would have moved the percentage
    // from 0.
    QTest::qWait(MalvoShimmer::kPeriodMs + 100);
    QVERIFY(!shimmer->isSweeping());
    QCOMPARE(shimmer->percent(), 0.0);
    const QImage before = shimmer->grab().toImage();
    QCOMPARE(QColor(before.pixel(60, 10)), QColor(Qt::darkGray));

    // Rebuilt (still disabled): one sweep to its end, then it stops.
    shimmer->setEnabledSweep(false);
    // Passing false still starts the sweep: the flag given at construction holds back only the
    // first build, and this call counts as a rebuild.
    QVERIFY(shimmer->isSweeping());
    QTRY_COMPARE(shimmer->completedSweeps(), 1);
    QTest::qWait(MalvoShimmer::kPeriodMs + 100);
    QCOMPARE(shimmer->completedSweeps(), 1);
    // The percentage rests at its end value and does not fall back to 0. The highlight has by then
    // passed the right edge, so both ends of the child show the base colour.
    QCOMPARE(shimmer->percent(), 1.0);
    const QImage after = shimmer->grab().toImage();
    QCOMPARE(QColor(after.pixel(2, 10)), QColor(Qt::darkGray));
    QCOMPARE(QColor(after.pixel(118, 10)), QColor(Qt::darkGray));

    // A sweep already at its end stays there.
    shimmer->setEnabledSweep(true);
    QVERIFY(!shimmer->isSweeping());
}

void TestUiArticleRow::shimmerSweepsOnce()
{
    std::unique_ptr<MalvoShimmer> shimmer(
        MalvoShimmer::fromColors(solidChild(), QColor(Qt::darkGray), QColor(Qt::red), true));
    // Enabled at construction, the sweep runs without a rebuild and without the widget being
    // shown.
    QVERIFY(shimmer->isSweeping());
    QTRY_COMPARE(shimmer->completedSweeps(), 1);
    QTest::qWait(MalvoShimmer::kPeriodMs + 100);
    QCOMPARE(shimmer->completedSweeps(), 1);
    QVERIFY(!shimmer->isSweeping());
}

void TestUiArticleRow::shimmerGradient()
{
    // Halfway through, the highlight stands in the middle of the child.
    std::unique_ptr<MalvoShimmer> shimmer(
        MalvoShimmer::fromColors(solidChild(), QColor(Qt::darkGray), QColor(Qt::red), false));
    shimmer->resize(120, 20);
    // Set on the effect directly, so the grabbed frame does not depend on the animation's timing.
    shimmer->effect()->setPercent(0.5);
    const QImage mid = shimmer->grab().toImage();
    const QColor centre(mid.pixel(62, 10));
    // Dark grey is 128 in each channel and fails both limits; the slack allows for a sample
    // slightly off the peak.
    QVERIFY2(centre.red() > 200 && centre.green() < 60, qPrintable(centre.name()));
    QCOMPARE(QColor(mid.pixel(2, 10)), QColor(Qt::darkGray));

    // The gradient spans three widths and moves by two widths over a sweep.
    const QLinearGradient start = shimmer->effect()->gradientFor(QSizeF(120, 20), 0.0);
    // For a width of 120 the gradient runs from -240 to 120 at the start and from 0 to 360 at the
    // end. Its middle thus travels from -60 to 180, outside the child at both ends, and passes 60,
    // the child's centre, halfway.
    QCOMPARE(start.start(), QPointF(-240, 0));
    QCOMPARE(start.finalStop(), QPointF(120, 10));
    const QLinearGradient end = shimmer->effect()->gradientFor(QSizeF(120, 20), 1.0);
    QCOMPARE(end.start(), QPointF(0, 0));
    QCOMPARE(end.stops().size(), 5);
}

QTEST_MAIN(TestUiArticleRow)
#include "test_ui_article_row.moc"
