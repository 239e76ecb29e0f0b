/*
 * Renders screens and controls with fixed sample data and saves one PNG for each. Every data row
 * carries a name, and that name both picks the branch in screens() that builds the widget and
 * becomes part of the picture's file name. Each row starts from a fresh fixture, fills the shared
 * DataService or the fake answers where its widget needs them, then hands the widget to save(),
 * which shows and grabs it. The checks cover only that a widget was built, shown and written; how
 * it looks is left to the person viewing the picture.
 */
#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/help/help_page.h"
#include "screens/info/info_screen.h"
#include "views_fixture.h"
#include "widgets/article_row/article_avatar.h"
#include "widgets/article_row/article_description.h"
#include "widgets/article_row/custom_list_item_two.h"
#include "widgets/article_row/malvo_shimmer.h"
#include "widgets/article_row/shimmer_effect.h"
#include "widgets/attachments/add_attachments.h"
#include "widgets/scanner/frame_source.h"
#include "widgets/scanner/qr_code_view.h"
#include "widgets/viewers/html_view_page.h"
#include "widgets/viewers/pdf_view_page.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QVBoxLayout>
#include <QTest>

namespace {

// A frame source without hardware: start() and stop() do nothing, so a frame is sent only when the
// test calls show(). The constructor flag is what separates the "scanner" row from
// "scanner-no-camera".
class StillCamera final : public FrameSource {
public:
    explicit StillCamera(bool available)
        : m_available(available)
    {
    }
    bool isAvailable() const override { return m_available; }
    void start() override { }
    void stop() override { }
    bool isActive() const override { return false; }
    TorchState torchState() const override { return TorchState::off; }
    void toggleTorch() override { }
    void show(const QImage& frame) { Q_EMIT frameReady(frame); }

private:
    bool m_available;
};

// Builds a one-page receipt in memory, so the PDF page needs no file on disk.
QByteArray receiptPdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At QPdfWriter's default 1200 dots per inch, 80 mm is about 3780 units wide, and the 9 point
    // font set below is 150 units high.
    writer.setPageSize(QPageSize(QSizeF(80, 160), QPageSize::Millimeter));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(9);
    painter.setFont(font);
    // The sums agree, so keep them in step when editing: 2 x 80 + 95 = 255, and 300 paid gives 45
    // back. The text mixes Latin and Cyrillic letters, so the font must supply both.
    const QStringList lines { "============ FISKALNI RAČUN ============", "PIB: 100000001", "Prodavnica 1",
        "Voda 0,5 l (Ђ)        2 x 80,00    160,00", "Hleb beli (Е)         1 x 95,00     95,00",
        "Ukupan iznos:                    255,00", "Gotovina:                        300,00",
        "Povraćaj:                         45,00" };
    // The baseline moves 250 units a line, which leaves 100 units between lines of 150 unit text.
    // The eighth line lands at 300 + 7 x 250 = 2050, well inside the page.
    int y = 300;
    for (const QString& line : lines) {
        painter.drawText(100, y, line);
        y += 250;
    }
    // Ending the painter completes the PDF in the buffer. Without this call, bytes would be
    // returned before the end of the document was written.
    painter.end();
    return bytes;
}

// A picture in the style of a camera frame: a grey counter with a product box.
QImage cameraFrame()
{
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(QColor(0x8a, 0x8f, 0x96));
    QPainter painter(&frame);
    painter.fillRect(180, 130, 280, 220, QColor(0xe8, 0xe2, 0xd0));
    // Draws 30 bars, 6 pixels apart, every third one 4 wide and the rest 2. For example x = 230
    // gives 38 % 3 = 2, a thin bar, and x = 236 gives 39 % 3 = 0, a thick one.
    for (int x = 230; x < 410; x += 6)
        painter.fillRect(x, 200, (x / 6) % 3 == 0 ? 4 : 2, 90, Qt::black);
    return frame;
}

} // namespace

// Writes a PNG of each screen and control of this area for a person to look at.
class TestUiViewsScreenshots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void screens_data();
    void screens();

private:
    // Its QVERIFY checks return only from save() itself, not from the caller, so screens() calls
    // it as the last step.
    void save(QWidget* widget, const QString& name, const QSize& size);
    QString m_dir;
};

void TestUiViewsScreenshots::initTestCase()
{
    // Done once for the application, before any row builds a widget, so all pictures share one
    // theme.
    theme_applier::apply(*qApp, getTheme(std::nullopt));
    m_dir = QCoreApplication::applicationDirPath() + "/screenshots";
    QVERIFY(QDir().mkpath(m_dir));
}

void TestUiViewsScreenshots::save(QWidget* widget, const QString& name, const QSize& size)
{
    widget->resize(size);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    // Runs the event loop a little longer after the window is exposed, so that pending layout,
    // paint and queued work can finish before the grab.
    QTest::qWait(50);
    const QImage shot = widget->grab().toImage();
    QVERIFY(!shot.isNull());
    QVERIFY(shot.save(m_dir + "/views-" + name + ".png"));
}

void TestUiViewsScreenshots::screens_data()
{
    QTest::addColumn<QString>("name");
    // Each name needs a matching branch in screens(); one without a branch leaves the widget null
    // and fails the check there. The row "info" ends up as views-info.png.
    for (const char* name : { "info", "pdf-page", "html-page", "help-page", "scanner", "scanner-no-camera",
             "attachments", "article-rows", "shimmer" })
        QTest::newRow(name) << QString(name);
}

void TestUiViewsScreenshots::screens()
{
    QFETCH(QString, name);
    ViewsFixture fixture;
    FakeWsNotifier ws;
    FakeInfoAnswers answers;
    // Declared after the fixture, ws and answers, so it is destroyed before them. The info source
    // keeps pointers to ws and answers, which therefore must outlive the widget.
    std::unique_ptr<QWidget> widget;
    // Used as it stands by the PDF, HTML and help pages; the other branches replace it.
    QSize size(700, 900);

    if (name == "info") {
        DataService& state = DataService::instance();
        Cashier cashier;
        cashier.name = QStringLiteral("Ana Anić");
        cashier.isAdmin = true;
        state.cashier = cashier;
        state.deviceData = Json { { "posId", "ESIR/2.4.1" }, { "branch", "prod" }, { "versionCode", 24 } };
        Status status;
        status.make = QStringLiteral("Malvo");
        status.gsc = QStringList { "0210", "1500" };
        // debugInfo stays unset, so a read of it would throw, while the other answers are filled
        // in.
        answers.status = status;
        InternalStatus internal;
        internal.softwareVersion = QStringLiteral("3.1.0");
        internal.versionCode = 31;
        internal.branch = QStringLiteral("rel");
        internal.serialNumber = QStringLiteral("ABCD1234");
        internal.businessName = QStringLiteral("Prodavnica d.o.o.");
        internal.shopName = QStringLiteral("Radnja 1");
        internal.address = QStringLiteral("Glavna 1");
        internal.city = QStringLiteral("Novi Sad");
        internal.tin = QStringLiteral("100000001");
        internal.certificateNotValidBefore = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        internal.certificateNotValidAfter = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
        internal.outgoingPackages = QList<Json> { Json { { "objectName", "X-1" } } };
        internal.secureElementAmountSum = 125000;
        answers.internalStatus = internal;
        answers.settings = Json { { "vpfrEnabled", false } };
        answers.device = Json { { "serialNumber", "SN-0001" }, { "info", "Model: P8, Android" } };
        // The counts match the message below, which lists one critical and one warning. No
        // changed() is emitted here, so the values are set before the screen is built.
        ws.values.warningsCount = 1;
        ws.values.criticalsCount = 1;
        ws.values.taxCoreQueueSize = 3;
        ws.values.secureElementAmountSum = 125000;
        ws.values.lastWsMessage = Json::parse(
            R"({"type":"AlertsUpdate","data":{"criticals":["lpfrOffline"],"warnings":[1500]}})");
        widget = std::make_unique<Info>(true, answers.source(&ws));
        size = { 700, 1100 };
    } else if (name == "pdf-page") {
        PdfViewPage::Options options;
        options.bytes = receiptPdf();
        options.menuItems = { { { "print", "Print" } }, { { "email", "E-mail" } } };
        Attachments attachment;
        attachment.id = QStringLiteral("contract.pdf");
        options.attachments = QList<Attachments> { attachment };
        options.reportName = QStringLiteral("Invoice: AB12CD34-AB12CD34-100");
        widget = std::make_unique<PdfViewPage>(options);
    } else if (name == "html-page") {
        HtmlViewPage::Options options;
        // The image address uses the reserved .invalid domain, which never resolves, so the
        // picture cannot depend on a server.
        options.html = QStringLiteral(
            "<h3>FISKALNI RAČUN</h3><p>PIB: 100000001<br>Prodavnica 1</p>"
            "<table><tr><td>Voda 0,5 l (Ђ)</td><td align=right>160,00</td></tr>"
            "<tr><td>Hleb beli (Е)</td><td align=right>95,00</td></tr></table>"
            "<p><b>Ukupan iznos: 255,00</b></p><img src=\"https://example.invalid/qr.png\">");
        options.menuItems = { { { "copy", "Copy" } } };
        options.reportName = QStringLiteral("Invoice");
        widget = std::make_unique<HtmlViewPage>(options);
    } else if (name == "help-page") {
        widget = std::make_unique<HelpPage>();
    } else if (name == "scanner" || name == "scanner-no-camera") {
        auto* camera = new StillCamera(name == "scanner");
        auto* page = new QRViewExample([](const QString&) {}, QStringLiteral("amount: 255,00 RSD"), camera);
        widget.reset(page);
        // Sent after the page is built, since a signal emitted earlier would have no receiver.
        // Both scanner rows send the frame.
        camera->show(cameraFrame());
        size = { 700, 600 };
    } else if (name == "attachments") {
        EInvoice eInvoice;
        eInvoice.attachments = { Attachments {}, Attachments {} };
        // Placed in the shared service before the widget is created; the fixture resets the
        // service when the row ends.
        DataService::instance().eInvoice = eInvoice;
        widget = std::make_unique<AddAttachments>([](const QStringList&) {});
        size = { 400, 160 };
    } else if (name == "article-rows") {
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        const QList<std::pair<QString, QColor>> articles { { "Coca-Cola Zero", QColor(0xE9, 0x1E, 0x63) },
            { "Voda", QColor(0x00, 0xAE, 0xEE) }, { "Hleb beli", QColor(0x4C, 0xAF, 0x50) } };
        qint64 id = 1;
        for (const auto& [articleName, colour] : articles) {
            Article article;
            article.name = articleName;
            article.price = 129.99 * double(id);
            article.taxGroups = { QStringLiteral("Ђ") };
            // The second article has no gtin, so the picture covers that case too. The others get
            // 13 digits, the first being 8600000000011.
            article.gtin = id == 2 ? QString() : QStringLiteral("860000000001") + QString::number(id);
            // The increment comes last because the price and gtin above use the same id: prices
            // run 129.99, 259.98, 389.97.
            article.articleId = id++;
            CustomListItemTwo::Options options;
            options.height = 90;
            column->addWidget(new CustomListItemTwo(new ArticleAvatar(articleName, colour, true),
                new ArticleDescription(article, QStringLiteral("Pića")), options));
        }
        // Takes up the spare height, so the three rows of 90 stay together at the top.
        column->addStretch(1);
        widget.reset(list);
        size = { 500, 330 };
    } else if (name == "shimmer") {
        auto* label = new QLabel(QStringLiteral("Voda 0,5 l    2 x 80,00    160,00"));
        QFont font = label->font();
        font.setPixelSize(18);
        font.setBold(true);
        label->setFont(font);
        auto* shimmer
            = MalvoShimmer::fromColors(label, QColor(0x21, 0x21, 0x21), QColor(0xE7, 0x52, 0x00), false);
        // Sets the effect to a chosen point, so the picture does not rest on its starting value.
        shimmer->effect()->setPercent(0.45);
        widget.reset(shimmer);
        size = { 360, 40 };
    }
    QVERIFY(widget);
    save(widget.get(), name, size);
}

// Creates the application object before the test slots run, which initTestCase() relies on through
// qApp. The moc include that follows is needed because a Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TestUiViewsScreenshots)
#include "test_ui_views_screenshots.moc"
