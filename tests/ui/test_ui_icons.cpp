/*
 * Checks the icon lookup from name to code point, then the drawing of the glyph: a known name
 * gives a picture in the colour asked for, an unknown one an empty glyph and a fully transparent
 * picture.
 */
#include "utils/icons.h"

#include <QTest>

class TestUiIcons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void glyphs_data();
    void glyphs();
    void iconIsDrawnInItsColour();
    void unknownIconIsBlank();
};

void TestUiIcons::glyphs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("codepoint");
    QTest::newRow("payment") << "payment" << 0xe8a1u;
    QTest::newRow("outlined maps to filled") << "payment_outlined" << 0xe8a1u;
    QTest::newRow("rounded maps to filled") << "close_rounded" << 0xe5cdu;
    QTest::newRow("arrow_back") << "arrow_back" << 0xe5c4u;
    // Zero marks a name without a glyph: the test then wants an empty string and compares no code
    // point.
    QTest::newRow("unknown") << "no_such_icon" << 0u;
}

void TestUiIcons::glyphs()
{
    QFETCH(QString, name);
    QFETCH(uint, codepoint);
    const QString glyph = Icons::glyph(name);
    if (codepoint == 0) {
        QVERIFY(glyph.isEmpty());
        return;
    }
    // Compared as UCS-4, so a code point beyond 16 bits would not be split into surrogates; an
    // empty glyph reads as 0 and fails here.
    QCOMPARE(glyph.toUcs4().value(0), codepoint);
}

void TestUiIcons::iconIsDrawnInItsColour()
{
    QCOMPARE(Icons::family(), QString("Material Icons"));
    const QImage image = Icons::pixmap("home", QColor(Qt::red), 24).toImage();
    QCOMPARE(image.size(), QSize(24, 24));
    // Counts only nearly opaque, clearly red pixels, so faint smoothed edges are left out; 24 * 24
    // / 5 is 115, so at least 116 must match.
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() > 200 && c.green() < 50)
                ++red;
        }
    }
    // A house fills a good part of its square; a missing glyph box or fallback letter would not.
    QVERIFY2(red > 24 * 24 / 5, qPrintable(QString::number(red)));
}

void TestUiIcons::unknownIconIsBlank()
{
    // Must stand before the drawing call: it expects the warning, and the test fails if none
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown icon"));
    const QImage image = Icons::pixmap("no_such_icon", Qt::black, 16).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixelColor(x, y).alpha(), 0);
    }
}

QTEST_MAIN(TestUiIcons)
#include "test_ui_icons.moc"
