/*
 * Checks the PDF and HTML viewer pages, the way help addresses are built and opened, and the
 * printing of PDFs. Pages are made from an options struct, and what they show (menus, title, error
 * text) follows from the fields that were set. PDFs and pictures are generated in memory, and a
 * replaceable launcher records addresses instead of opening a browser. The layout route, the
 * environment and the launcher are shared by the whole process, so they are put back around each
 * test.
 */
#include "screens/help/help_icon.h"
#include "screens/help/help_navigation.h"
#include "screens/help/help_page.h"
#include "support/fake_translator.h"
#include "utils/env.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "widgets/viewers/html_view.h"
#include "widgets/viewers/html_view_page.h"
#include "widgets/viewers/pdf_printing.h"
#include "widgets/viewers/pdf_view_page.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoroTask>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPointer>
#include <QLabel>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QStandardPaths>
#include <QTest>

namespace {

// A PDF of `pages` A4 pages, each with its number written on it.
QByteArray makePdf(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        // The writer starts out with a first page, so a new one is begun only from the second on.
        // Without the check there would be a blank page in front.
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(200, 400), QStringLiteral("Page %1").arg(page + 1));
    }
    // Ends the document. The bytes are not a complete PDF until this is done, so it has to come
    // before they are returned.
    painter.end();
    return bytes;
}

// Reads the entries from the menu without opening it. The button must have a menu.
QStringList entryLabels(QToolButton* button)
{
    QStringList labels;
    for (QAction* action : button->menu()->actions())
        labels << action->text();
    return labels;
}

// A picture carried inside the address itself, which needs neither a file nor the network.
QString pngDataUrl()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

// The PDF and HTML pages with their menus, printing, and the way to the documentation.
class TestUiViewers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pdfPageWithTwoEntryMenu();
    void pdfPageTitleOnly();
    void pdfPageAttachments();
    void pdfPageOnWideLayout();
    void escapeLeavesThePage();
    void pdfPagesAtMostEightTenthsOfWindow();
    void unreadablePdfSaysSo();
    void htmlPageMenuAndMarkup();
    void htmlViewLoadsNothingFromOutside_data();
    void htmlViewLoadsNothingFromOutside();
    void htmlViewOpensOnlyWebLinks();
    void helpAddress_data();
    void helpAddress();
    void helpNavigationOpensOrLogs();
    void helpIconAndPage();
    void printsEveryPage();
    void printDialogCancelled();

private:
    std::unique_ptr<FakeTranslator::Scope> m_translator;
};

void TestUiViewers::init()
{
    // Points the standard paths to test locations, so that the user's own files stay untouched.
    QStandardPaths::setTestModeEnabled(true);
    m_translator = std::make_unique<FakeTranslator::Scope>();
    AdaptiveLayoutRoute::instance().reset();
    Env::clear();
}

void TestUiViewers::cleanup()
{
    AdaptiveLayoutRoute::instance().reset();
    // The launchers set by the help tests capture local variables by reference. They must be gone
    // before another test could call them.
    resetUrlLauncher();
    Env::clear();
    m_translator.reset();
}

void TestUiViewers::pdfPageWithTwoEntryMenu()
{
    QString chosen;
    QWidget* chosenPage = nullptr;
    PdfViewPage::Options options;
    options.bytes = makePdf(2);
    // Each entry is a value and a label: the label is shown in the menu and the value is what
    // onSelected receives, so "Send by e-mail" reports "email".
    options.menuItems = { { { "print", "Print it" } }, { { "email", "Send by e-mail" } } };
    options.onSelected = [&](const QString& value, QWidget* page) {
        chosen = value;
        chosenPage = page;
    };
    options.reportName = QStringLiteral("Invoice: A-B-1");
    PdfViewPage page(options);

    QCOMPARE(page.appBar()->titleLabel()->text(), QStringLiteral("Invoice: A-B-1"));
    // The page keeps the bytes as they were given, not a rewritten copy of the document.
    QCOMPARE(page.file(), options.bytes);
    QCOMPARE(page.document()->pageCount(), 2);
    QVERIFY(!page.attachmentsMenuButton());
    QVERIFY(page.actionsMenuButton());
    QCOMPARE(entryLabels(page.actionsMenuButton()), (QStringList { "Print it", "Send by e-mail" }));
    // Triggers the action without opening the menu, which would otherwise wait for the user.
    page.actionsMenuButton()->menu()->actions().at(1)->trigger();
    QCOMPARE(chosen, QStringLiteral("email"));
    QCOMPARE(chosenPage, &page);
    // The preview has no controls of its own: the two menus are the only buttons besides back.
    QCOMPARE(page.findChildren<QToolButton*>().size(), 2);
}

// With neither menu entries nor attachments in the options, the back arrow is the only button
// left.
void TestUiViewers::pdfPageTitleOnly()
{
    PdfViewPage::Options options;
    options.bytes = makePdf(1);
    options.reportName = QStringLiteral("Report");
    PdfViewPage page(options);
    QVERIFY(!page.actionsMenuButton());
    QVERIFY(!page.attachmentsMenuButton());
    const auto buttons = page.findChildren<QToolButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->objectName(), QStringLiteral("pageBack"));
}

void TestUiViewers::pdfPageAttachments()
{
    QList<int> chosen;
    PdfViewPage::Options options;
    options.bytes = makePdf(1);
    Attachments named;
    named.id = QStringLiteral("contract.pdf");
    // The second attachment has no id, so its entry falls back to the text "document".
    options.attachments = QList<Attachments> { named, Attachments {} };
    options.onSelectedAttachment = [&](int index) { chosen << index; };
    PdfViewPage page(options);
    QVERIFY(page.attachmentsMenuButton());
    QCOMPARE(entryLabels(page.attachmentsMenuButton()), (QStringList { "contract.pdf", "document" }));
    // Chosen in reverse order, so that the index can only be right if it is the position of the
    // entry in the list and not the order of the clicks.
    page.attachmentsMenuButton()->menu()->actions().at(1)->trigger();
    page.attachmentsMenuButton()->menu()->actions().at(0)->trigger();
    QCOMPARE(chosen, (QList<int> { 1, 0 }));

    // An empty list shows no attachments menu.
    options.attachments = QList<Attachments> {};
    PdfViewPage empty(options);
    QVERIFY(!empty.attachmentsMenuButton());
}

void TestUiViewers::pdfPageOnWideLayout()
{
    // Has to be set before the page is built. The leading control is then "paneClose" where the
    // narrow layout has "pageBack".
    AdaptiveLayoutRoute::instance().setIsLarge(true);
    PdfViewPage::Options options;
    options.bytes = makePdf(1);
    PdfViewPage page(options);
    QCOMPARE(page.appBar()->leadingControl()->objectName(), QStringLiteral("paneClose"));
}

void TestUiViewers::escapeLeavesThePage()
{
    // A PDF page pushed over a screen: Escape on its view goes back, as its back arrow does.
    Navigator navigator;
    navigator.resize(800, 600);
    navigator.push(new QLabel("screen"));
    PdfViewPage::Options options;
    options.bytes = makePdf(1);
    // A QPointer, because leaving the page may delete it while this variable is still in scope.
    QPointer<PdfViewPage> pdf = new PdfViewPage(options);
    navigator.push(pdf);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    QCOMPARE(navigator.pageCount(), 2);
    // The key goes to the view and not to the page, as that is where the keyboard would be while
    // someone reads.
    QTest::keyClick(pdf->view(), Qt::Key_Escape);
    QCOMPARE(navigator.pageCount(), 1);

    // A control that takes Escape itself keeps it; a page without a leading control ignores it.
    int backs = 0;
    QWidget page;
    // A custom leading control runs the given callback, so `backs` counts how often Escape reached
    // the bar.
    auto* bar = new ViewerAppBar(&page, "Clients", ViewerAppBar::Leading::custom, &page, [&backs] { ++backs; });
    auto* field = new QLineEdit(&page);
    auto* combo = new QComboBox(&page);
    combo->addItems({ "a", "b" });
    QWidget bare;
    auto* bareField = new QLineEdit(&bare);
    // Declared after `bare`, so it is destroyed before the widget it was given.
    ViewerAppBar bareBar(&bare, "Reports", ViewerAppBar::Leading::none);
    page.show();
    bare.show();
    QVERIFY(bar->leadingControl());
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(backs, 1);
    // The open list takes Escape to close itself. The counter has to stay at 1, and only the next
    // press would go back.
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(backs, 1);
    // Nothing is expected to happen: the bar has no leading control that Escape could use.
    QTest::keyClick(bareField, Qt::Key_Escape);
    QVERIFY(!bareBar.leadingControl());
}

void TestUiViewers::pdfPagesAtMostEightTenthsOfWindow()
{
    PdfViewPage::Options options;
    options.bytes = makePdf(1);
    PdfViewPage page(options);
    // Eight tenths of 500 is 400, the width the page may take at most.
    page.resize(500, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The page size is in points of 1/72 inch, so this converts it to pixels. A4 is about 595
    // points wide, which at 96 dpi gives about 793 pixels and a zoom near 0.5.
    const double naturalWidth = page.document()->pagePointSize(0).width() * page.logicalDpiX() / 72.0;
    // If the page were narrower than 400 pixels it would not be scaled down, and the next check
    // would be about something else.
    QVERIFY(naturalWidth > 400);
    QCOMPARE(page.view()->zoomFactor(), 400.0 / naturalWidth);

    // A wide window shows the page as it is.
    page.resize(2000, 700);
    // Eight tenths of 2000 is 1600, more than the page needs at ordinary screen resolutions. The
    // zoom stops at 1.0 and does not enlarge the page to fill the room.
    QTRY_COMPARE(page.view()->zoomFactor(), 1.0);
}

void TestUiViewers::unreadablePdfSaysSo()
{
    PdfViewPage::Options options;
    options.bytes = "not a pdf";
    // Must be announced before the page is built. It also makes the warning compulsory, as the
    // test fails if the message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a readable PDF"));
    PdfViewPage page(options);
    QVERIFY(page.errorLabel());
    QCOMPARE(page.errorLabel()->text(), QStringLiteral("pdfNotReadable"));
}

void TestUiViewers::htmlPageMenuAndMarkup()
{
    QString chosen;
    HtmlViewPage::Options options;
    // The word "ran" appears both in the script's source and in what it would write, so its
    // absence below shows that the script is neither run nor printed as text.
    options.html = QStringLiteral("<p>Receipt <b>123</b></p><script>document.write('ran')</script>");
    options.menuItems = { { { "copy", "Copy" } }, { { "refund", "Refund" } } };
    options.onSelected = [&](const QString& value, QWidget*) { chosen = value; };
    options.reportName = QStringLiteral("Receipt");
    HtmlViewPage page(options);
    QVERIFY(page.view()->toPlainText().contains(QStringLiteral("Receipt 123")));
    QVERIFY(!page.view()->toPlainText().contains(QStringLiteral("ran")));
    QCOMPARE(entryLabels(page.actionsMenuButton()), (QStringList { "Copy", "Refund" }));
    page.actionsMenuButton()->menu()->actions().at(0)->trigger();
    QCOMPARE(chosen, QStringLiteral("copy"));
}

void TestUiViewers::htmlViewLoadsNothingFromOutside_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("data image") << pngDataUrl() << true;
    // The web addresses point to this machine, so the test contacts no other host even if a load
    // were attempted.
    QTest::newRow("web image") << "http://127.0.0.1:9/x.png" << false;
    QTest::newRow("secure web image") << "https://127.0.0.1:9/x.png" << false;
    // The test puts a real picture at this path. The load must fail because of the kind of
    // address, not because the file is missing.
    QTest::newRow("local file") << QUrl::fromLocalFile(QDir::temp().filePath("x.png")).toString() << false;
    QTest::newRow("relative path") << "x.png" << false;
}

// Asks for the picture twice, once from the view directly and once through the document after the
// markup is set, since both ways must follow the same rule.
void TestUiViewers::htmlViewLoadsNothingFromOutside()
{
    QFETCH(QString, address);
    QFETCH(bool, loaded);
    // Put a real picture where a local load would find it.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.save(QDir::temp().filePath("x.png"));
    HtmlView view;
    QCOMPARE(
        !view.loadResource(QTextDocument::ImageResource, QUrl(address)).value<QImage>().isNull(), loaded);
    view.setMarkup(QStringLiteral("<img src=\"%1\">").arg(address));
    const QVariant resource = view.document()->resource(QTextDocument::ImageResource, QUrl(address));
    QCOMPARE(!resource.value<QImage>().isNull(), loaded);
    QFile::remove(QDir::temp().filePath("x.png"));
}

void TestUiViewers::htmlViewOpensOnlyWebLinks()
{
    HtmlView view;
    QList<QUrl> opened;
    connect(&view, &HtmlView::externalLinkActivated, this, [&](const QUrl& url) { opened << url; });
    // The signal is emitted directly, so no click on rendered text is needed. Of the four links
    // only those with http or https are passed on, in the order they came.
    for (const char* link :
        { "https://suf.example/v?x=1", "javascript:alert(1)", "file:///etc/passwd", "http://a.example/" })
        Q_EMIT view.anchorClicked(QUrl(QString::fromLatin1(link)));
    QCOMPARE(opened, (QList<QUrl> { QUrl("https://suf.example/v?x=1"), QUrl("http://a.example/") }));
}

void TestUiViewers::helpAddress_data()
{
    QTest::addColumn<QString>("docUrl");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected"); // empty: nothing opens

    const QString docs = QStringLiteral("https://docs.example/esir/");
    // The %2B must stay as it is; decoding it to a plus sign would change the query.
    QTest::newRow("full https address unchanged") << docs << "https://suf.example/v/?vl=A1%2B"
                                                  << "https://suf.example/v/?vl=A1%2B";
    QTest::newRow("full http address unchanged") << ""
                                                 << "http://a.example/x"
                                                 << "http://a.example/x";
    // A target that is not a full web address is put after "index.html#" on the documentation
    // address.
    QTest::newRow("anchor") << docs << "info"
                            << "https://docs.example/esir/index.html#info";
    QTest::newRow("empty anchor is the start page") << docs << ""
                                                    << "https://docs.example/esir/index.html#";
    // The letter č is C4 8D in UTF-8, which gives %C4%8D.
    QTest::newRow("anchor with letters beyond ASCII")
        << docs << "unos-računa"
        << "https://docs.example/esir/index.html#unos-ra%C4%8Duna";
    // Behind the # the text is only the name of a place in the documentation page, so its own
    // scheme has no effect.
    QTest::newRow("script address stays an anchor")
        << docs << "javascript:alert(1)"
        << "https://docs.example/esir/index.html#javascript:alert(1)";
    QTest::newRow("file address stays an anchor")
        << docs << "file:///etc/passwd"
        << "https://docs.example/esir/index.html#file:///etc/passwd";
    QTest::newRow("anchor without documentation address") << ""
                                                          << "info"
                                                          << "";
    // It starts like a full address but names no host, so nothing opens. It is not turned into an
    // anchor either.
    QTest::newRow("web address without host") << docs << "https://"
                                              << "";
    QTest::newRow("documentation address not a web one") << "javascript:x/"
                                                         << "info"
                                                         << "";
}

void TestUiViewers::helpAddress()
{
    QFETCH(QString, docUrl);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    if (!docUrl.isEmpty())
        Env::loadText("MW_DOC_URL=" + docUrl.toUtf8());
    // The leading :: is needed because the test method has the same name and would hide the free
    // function.
    const std::optional<QUrl> address = ::helpAddress(target);
    // Compared in fully encoded form, since the default form of toString() may show escaped
    // letters decoded.
    QCOMPARE(address ? address->toString(QUrl::FullyEncoded) : QString(), expected);
}

void TestUiViewers::helpNavigationOpensOrLogs()
{
    Env::loadText("MW_DOC_URL=https://docs.example/");
    QList<QUrl> opened;
    bool answer = true;
    // Stands in for the browser: it notes the address and returns `answer`, so the test can play a
    // launcher that fails.
    setUrlLauncher([&](QUrl url) -> QCoro::Task<bool> {
        opened << url;
        co_return answer;
    });
    // Runs the event loop until the coroutine has finished, so the list is complete on the next
    // line.
    QCoro::waitFor(helpNavigation(QStringLiteral("info")));
    QCOMPARE(opened, (QList<QUrl> { QUrl("https://docs.example/index.html#info") }));

    answer = false;
    QTest::ignoreMessage(QtInfoMsg, "Can't open help url!");
    QCoro::waitFor(helpNavigation(QStringLiteral("https://x.example/")));
    // The launcher was asked this time and refused; the log line comes from its answer. In the
    // last case the same line appears although the count stays at 2.
    QCOMPARE(opened.size(), 2);

    // Nothing valid to open: the launcher is not asked.
    Env::clear();
    QTest::ignoreMessage(QtInfoMsg, "Can't open help url!");
    QCoro::waitFor(helpNavigation(QStringLiteral("info")));
    QCOMPARE(opened.size(), 2);
}

void TestUiViewers::helpIconAndPage()
{
    Env::loadText("MW_DOC_URL=https://docs.example/");
    QList<QUrl> opened;
    setUrlLauncher([&](QUrl url) -> QCoro::Task<bool> {
        opened << url;
        co_return true;
    });
    HelpIcon icon(QStringLiteral("prijava-prodavca"));
    QCOMPARE(icon.width(), 54);
    icon.click();
    // The click only starts the opening, so the address is waited for.
    QTRY_COMPARE(opened, (QList<QUrl> { QUrl("https://docs.example/index.html#prijava-prodavca") }));

    HelpPage page;
    QCOMPARE(page.appBar()->titleLabel()->text(), QStringLiteral("help"));
    // The page's link is the start page address, the one with an empty anchor.
    QVERIFY(page.view()->toHtml().contains(QStringLiteral("https://docs.example/index.html#")));
}

void TestUiViewers::printsEveryPage()
{
    QTemporaryDir dir;
    // Prints into a PDF file, so that the pages can be counted by loading the result again. The
    // temporary directory removes the file afterwards.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    // std::nullopt means success; otherwise the function returns a value describing what failed,
    // as the garbage input below shows.
    QCOMPARE(renderPdfToPrinter(makePdf(3), printer), std::nullopt);
    QPdfDocument printed;
    printed.load(dir.filePath(QStringLiteral("out.pdf")));
    QCOMPARE(printed.pageCount(), 3);

    QVERIFY(renderPdfToPrinter("garbage", printer).has_value());
}

void TestUiViewers::printDialogCancelled()
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    // The call returns while the dialog is still open, and the task holds the answer for later.
    auto task = printPdf(&window, makePdf(1));
    QPrintDialog* dialog = nullptr;
    // The assignment sits inside the condition so that the search is repeated on each try until
    // the dialog exists.
    QTRY_VERIFY((dialog = window.findChild<QPrintDialog*>()) != nullptr);
    QVERIFY(dialog->isVisible());
    dialog->reject();
    // A cancelled dialog gives false. The task cannot be copied, so it is moved into the wait.
    QCOMPARE(QCoro::waitFor(std::move(task)), false);
}

QTEST_MAIN(TestUiViewers)
#include "test_ui_viewers.moc"
