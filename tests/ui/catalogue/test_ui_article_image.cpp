// The picture section of the article form against the in-process simulator: picking from the
// camera or a file, what is sent after the save and to which article, removing, and failures.

#include "catalogue_fixture.h"

#include "utils/toast_presenter.h"
#include "widgets/articles/article_image_section.h"
#include "widgets/scanner/camera_capture_page.h"
#include "widgets/toast_bar.h"

#include <QImageReader>
#include <QToolButton>
#include "utils/detached_task.h"
#include <QSignalSpy>
#include <QTest>

using Field = ArticleForm::Field;

namespace {

// Enters a name, a price with a decimal comma, a number and one tax label. The tests that call it
// count on these values being enough for OK to save and close the form.
void imageFillValidNew(ArticleForm* form)
{
    form->lineEdit(Field::name)->setText(QStringLiteral("Са сликом"));
    form->lineEdit(Field::price)->setText(QStringLiteral("10,00"));
    form->lineEdit(Field::articleId)->setText(QStringLiteral("9500"));
    form->chooseTaxLabel(QStringLiteral("Ђ"));
}

// An article stored for the test, with a picture when `picture` is given.
Article storeArticle(CatalogueFixture& f, qint64 number, const std::optional<QByteArray>& picture = std::nullopt)
{
    Article a;
    a.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    a.articleId = number;
    a.name = QStringLiteral("Слика ") + QString::number(number);
    a.price = 50;
    a.taxGroups = { QStringLiteral("Ђ") };
    a.gtin = QString();
    Article stored = f.await(PosMwUtils::addArticle(a));
    if (picture) {
        f.await(PosMwUtils::uploadArticleImage(stored.uuid, QString::fromLatin1(picture->toBase64())));
        // The copy returned by addArticle was made before the upload, so the article is read again
        // to get its picture date. storedPictureShownAndNotSentAgain checks that date.
        stored = *f.await(PosMwUtils::getArticleByUuid(stored.uuid));
    }
    return stored;
}

// Decodes the picture the simulator holds for the article and returns its size in pixels. With no
// picture, or one that can't be decoded, the size is not a real one, so comparing it with an
// expected size fails the test.
QSize storedPictureSize(CatalogueFixture& f, const QString& uuid)
{
    const std::optional<QByteArray> bytes = f.await(PosMwUtils::getArticleImage(uuid));
    if (!bytes)
        return {};
    // QBuffer needs a non-const array that outlives it, hence the named copy. The buffer isn't
    // opened here because QImageReader opens a closed device itself.
    QByteArray copy = *bytes;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer, "jpeg");
    return reader.read().size();
}

// Gives an empty string while no toast is up, so QTRY_COMPARE can poll it from before the toast
// appears.
QString currentToast(CatalogueFixture& f)
{
    ToastPresenter* presenter = ToastPresenter::find(f.navigator());
    return presenter && presenter->currentBar() ? presenter->currentBar()->message() : QString();
}

// Counts the requests to one article's image path with the given method. Calls made by
// storeArticle and by the test itself count too, not just those of the form.
int imageCalls(CatalogueFixture& f, const QString& uuid, const QString& method)
{
    return int(f.requests(QStringLiteral("articles/") + uuid + QStringLiteral("/image"), method).size());
}

// A camera that shows what the test feeds it.
class FedCamera : public FrameSource {
public:
    bool isAvailable() const override { return true; }
    // Starting and stopping only flip the flag, which lets a test see when the page has opened the
    // camera and when it has released it.
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    TorchState torchState() const override { return TorchState::unavailable; }
    void toggleTorch() override { }
    // Sends the frame at once and whether or not the camera is started, so the test alone decides
    // when a picture arrives.
    void feed(const QImage& frame) { Q_EMIT frameReady(frame); }

private:
    bool m_active = false;
};

} // namespace

// Has no members: each test builds its own CatalogueFixture and reaches the form, the picker and
// the simulator through it.
class TestUiArticleImage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sourcesFollowTheCamera_data();
    void sourcesFollowTheCamera();
    void newArticlePictureGoesToReturnedUuid();
    void storedPictureShownAndNotSentAgain();
    void removingKeepsPictureUntilSaved();
    void pickThenRemoveSendsRemoval();
    void refusedUploadIsReported();
    void pickerFailureAndNonImage();
    void pickWhileLoadingWins();
    void cameraPageTakesOnePhoto();
    void systemCameraWithoutCamera();
};

// The one column serves twice: it decides what the device reply says and is the expected
// visibility of the camera button.
void TestUiArticleImage::sourcesFollowTheCamera_data()
{
    QTest::addColumn<bool>("camera");
    QTest::newRow("no camera") << false;
    QTest::newRow("camera") << true;
}

void TestUiArticleImage::sourcesFollowTheCamera()
{
    QFETCH(bool, camera);
    CatalogueFixture f;
    // With status 200, failNext supplies a prepared answer instead of an error. It is set before
    // the form opens because the button is checked right after that.
    if (camera)
        f.sim().failNext(QStringLiteral("device/"), 200, Json { { "hasCamera", true } });
    ArticleForm* form = f.openForm();
    ArticleImageSection* section = form->imageSection();
    // isVisibleTo asks whether the button is hidden relative to the form, so the answer doesn't
    // depend on the window really being on screen.
    QCOMPARE(section->cameraButton()->isVisibleTo(form), camera);
    QVERIFY(section->fileButton()->isVisibleTo(form));
    QVERIFY(!section->deleteButton()->isVisibleTo(form));
    // Cancelling the picker changes nothing.
    QTest::mouseClick(section->tile(), Qt::LeftButton);
    QTRY_COMPARE(f.pickSources.size(), 1);
    // The tile opens the camera where there is one and the file picker otherwise.
    QCOMPARE(f.pickSources.constFirst(), camera ? ImageSource::camera : ImageSource::file);
    QVERIFY(!section->image());
    // The file button, and the keyboard on the tile.
    QTest::mouseClick(section->fileButton(), Qt::LeftButton);
    section->tile()->setFocus();
    QTest::keyClick(section->tile(), Qt::Key_Space);
    QTRY_COMPARE(f.pickSources.size(), 3);
    // The list holds the tile click, the file button and the Space key, in that order. Entry 1
    // must be a file even in the row with a camera.
    QCOMPARE(f.pickSources.at(1), ImageSource::file);
}

void TestUiArticleImage::newArticlePictureGoesToReturnedUuid()
{
    CatalogueFixture f;
    ArticleForm* form = f.openForm();
    imageFillValidNew(form);
    f.nextPick = CatalogueFixture::png({ 1200, 800 });
    QTest::mouseClick(form->imageSection()->fileButton(), Qt::LeftButton);
    QTRY_VERIFY(form->imageSection()->imageChanged());
    QVERIFY(form->imageSection()->deleteButton()->isVisibleTo(form));
    // Nothing is sent before the save.
    QCOMPARE(f.articlePosts(), 0);
    // The pointer turns null when the form is destroyed, which the tests take as the sign that
    // saving has ended. After that `form` must not be used, only the fixture.
    QPointer<ArticleForm> guard(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    // The test didn't choose the uuid, so it is read from the body of the article's own POST.
    const QString uuid = QString::fromStdString(
        CatalogueFixture::bodyOf(f.requests(QStringLiteral("articles"), QStringLiteral("POST")).last()).at("uuid").get<std::string>());
    QCOMPARE(imageCalls(f, uuid, QStringLiteral("POST")), 1);
    // The upload came after the article: the journal holds them in that order.
    const auto journal = f.sim().journal();
    // Minus one means not found. If the upload is missing, the check below fails as it should:
    // with the article at 3 and the image at -1, -1 > 3 is false.
    qsizetype articleAt = -1;
    qsizetype imageAt = -1;
    for (qsizetype i = 0; i < journal.size(); ++i) {
        if (journal.at(i).method == QLatin1String("POST") && journal.at(i).path.endsWith(QLatin1String("/api/articles")))
            articleAt = i;
        if (journal.at(i).path.endsWith(uuid + QStringLiteral("/image")))
            imageAt = i;
    }
    QVERIFY(articleAt >= 0 && imageAt > articleAt);
    // The 1200 x 800 pick is stored at a quarter of each side, 300 x 200, keeping the 3:2 shape.
    QCOMPARE(storedPictureSize(f, uuid), QSize(300, 200));
    const Json body = CatalogueFixture::bodyOf(f.requests(QStringLiteral("articles/") + uuid + QStringLiteral("/image"), QStringLiteral("POST")).last());
    const QByteArray base64 = QByteArray::fromStdString(body.at("imageBase64").get<std::string>());
    // Padded base64 has a length divisible by four. The decoded bytes must start with FF D8, the
    // JPEG start marker, although a PNG was picked.
    QCOMPARE(base64.size() % 4, 0);
    QVERIFY(QByteArray::fromBase64(base64).startsWith("\xff\xd8"));
    QVERIFY(f.toastMessages().isEmpty());
}

void TestUiArticleImage::storedPictureShownAndNotSentAgain()
{
    CatalogueFixture f;
    const Article stored = storeArticle(f, 9501, CatalogueFixture::png({ 200, 800 }));
    QVERIFY(stored.imageLastModified);
    ArticleForm* form = f.openForm(stored);
    ArticleImageSection* section = form->imageSection();
    // These checks don't retry, so they rely on openForm returning only once the stored picture is
    // loaded.
    QVERIFY(section->image());
    QVERIFY(!section->imageChanged());
    QVERIFY(section->deleteButton()->isVisibleTo(form));
    // storeArticle has already uploaded once, so the count before the save is the baseline rather
    // than zero.
    const int uploads = imageCalls(f, stored.uuid, QStringLiteral("POST"));
    QPointer<ArticleForm> guard(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QCOMPARE(imageCalls(f, stored.uuid, QStringLiteral("POST")), uploads);
    QCOMPARE(imageCalls(f, stored.uuid, QStringLiteral("DELETE")), 0);
}

void TestUiArticleImage::removingKeepsPictureUntilSaved()
{
    CatalogueFixture f;
    const Article stored = storeArticle(f, 9502, CatalogueFixture::png({ 300, 300 }));
    ArticleForm* form = f.openForm(stored);
    ArticleImageSection* section = form->imageSection();
    QTest::mouseClick(section->deleteButton(), Qt::LeftButton);
    QVERIFY(!section->image());
    QVERIFY(section->imageDeleted());
    QVERIFY(!section->deleteButton()->isVisibleTo(form));
    // Leaving without saving keeps the picture.
    AdaptiveLayoutRoute::instance().pop(form);
    // A request that must not happen can't be polled for, so a stray DELETE gets a moment to show
    // up before the count.
    QTest::qWait(100);
    QCOMPARE(imageCalls(f, stored.uuid, QStringLiteral("DELETE")), 0);
    QVERIFY(f.await(PosMwUtils::getArticleImage(stored.uuid)));
    // Removing and saving removes it.
    form = f.openForm(stored);
    QTest::mouseClick(form->imageSection()->deleteButton(), Qt::LeftButton);
    QPointer<ArticleForm> guard(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    // Exactly one: the first visit, left without saving, added none.
    QCOMPARE(imageCalls(f, stored.uuid, QStringLiteral("DELETE")), 1);
    QVERIFY(!f.await(PosMwUtils::getArticleImage(stored.uuid)));
}

void TestUiArticleImage::pickThenRemoveSendsRemoval()
{
    CatalogueFixture f;
    ArticleForm* form = f.openForm();
    imageFillValidNew(form);
    f.nextPick = CatalogueFixture::png({ 64, 64 });
    QTest::mouseClick(form->imageSection()->fileButton(), Qt::LeftButton);
    QTRY_VERIFY(form->imageSection()->image());
    QTest::mouseClick(form->imageSection()->deleteButton(), Qt::LeftButton);
    QPointer<ArticleForm> guard(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    const QString uuid = QString::fromStdString(
        CatalogueFixture::bodyOf(f.requests(QStringLiteral("articles"), QStringLiteral("POST")).last()).at("uuid").get<std::string>());
    // The last choice decides what is sent. The removal goes out even for a new article that never
    // had a picture stored, and the picked one is not uploaded.
    QCOMPARE(imageCalls(f, uuid, QStringLiteral("DELETE")), 1);
    QCOMPARE(imageCalls(f, uuid, QStringLiteral("POST")), 0);
}

void TestUiArticleImage::refusedUploadIsReported()
{
    CatalogueFixture f;
    const Article stored = storeArticle(f, 9503);
    ArticleForm* form = f.openForm(stored);
    f.nextPick = CatalogueFixture::png({ 640, 480 });
    QTest::mouseClick(form->imageSection()->fileButton(), Qt::LeftButton);
    QTRY_VERIFY(form->imageSection()->imageChanged());
    // Refuses one POST to this image path only, so the article's own save and the later read of
    // the picture get their normal answers.
    f.sim().failNext(QStringLiteral("articles/") + stored.uuid + QStringLiteral("/image"), 413,
        Json { { "message", "Too large" } }, 1, QStringLiteral("POST"));
    QPointer<ArticleForm> guard(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // The article is saved and the form closes; the failed picture is told, not passed over.
    QTRY_VERIFY(!guard);
    // One save only: the refused picture doesn't cause the article to be sent again.
    QCOMPARE(f.articlePosts(QStringLiteral("articles/") + stored.uuid), 1);
    QTRY_COMPARE(currentToast(f), QStringLiteral("articleImageUploadError"));
    QVERIFY(!f.await(PosMwUtils::getArticleImage(stored.uuid)));
}

void TestUiArticleImage::pickerFailureAndNonImage()
{
    CatalogueFixture f;
    const Article stored = storeArticle(f, 9504, CatalogueFixture::png({ 100, 100 }));
    ArticleForm* form = f.openForm(stored);
    ArticleImageSection* section = form->imageSection();
    // Kept by value, so the later comparisons are with the bytes as they were before either pick.
    const QByteArray before = *section->image();
    f.pickFails = true;
    QTest::mouseClick(section->fileButton(), Qt::LeftButton);
    QTRY_COMPARE(currentToast(f), QStringLiteral("articleImageUploadError"));
    QCOMPARE(*section->image(), before);
    f.pickFails = false;
    f.nextPick = QByteArrayLiteral("%PDF-1.4 this is no picture");
    QTest::mouseClick(section->fileButton(), Qt::LeftButton);
    QTRY_COMPARE(f.pickSources.size(), 2);
    // The count shows only that the picker was asked. The wait leaves time for its bytes to be
    // handled, so a wrongly accepted file would be noticed.
    QTest::qWait(50);
    QCOMPARE(*section->image(), before);
    QVERIFY(!section->imageChanged());
}

void TestUiArticleImage::pickWhileLoadingWins()
{
    CatalogueFixture f;
    const Article stored = storeArticle(f, 9505, CatalogueFixture::png({ 120, 120 }, Qt::red));
    // Holds back one read of the picture for 600 ms, long enough to pick another while the first
    // is still loading.
    f.sim().delay(QStringLiteral("articles/") + stored.uuid + QStringLiteral("/image"), 600, 1, QStringLiteral("GET"));
    // Pushes the route directly instead of using openForm, to get hold of the form while its
    // picture is still loading.
    f.navigator()->pushNamed(QStringLiteral("articleForm"), article_route::formArguments(stored));
    ArticleForm* form = qobject_cast<ArticleEdit*>(f.navigator()->currentPage())->form();
    ArticleImageSection* section = form->imageSection();
    QVERIFY(section->imageLoading());
    f.nextPick = CatalogueFixture::png({ 80, 40 }, Qt::blue);
    QTest::mouseClick(section->fileButton(), Qt::LeftButton);
    QTRY_VERIFY(section->imageChanged());
    const QByteArray picked = *section->image();
    // The late reply must have come in before the comparison; otherwise equal bytes would prove
    // nothing about which picture wins.
    QTRY_VERIFY_WITH_TIMEOUT(!section->imageLoading(), 15000);
    QCOMPARE(*section->image(), picked);
    QPointer<ArticleForm> guard(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    // The sizes tell the pictures apart: 80 x 40 is the pick, 120 x 120 the earlier one. The pick
    // is also stored at its own size, not enlarged.
    QCOMPARE(storedPictureSize(f, stored.uuid), QSize(80, 40));
}

void TestUiArticleImage::cameraPageTakesOnePhoto()
{
    CatalogueFixture f;
    QList<QImage> taken;
    auto* camera = new FedCamera;
    auto* page = new CameraCapturePage([&taken](const QImage& photo) { taken.append(photo); }, camera);
    QSignalSpy finished(page, &CameraCapturePage::finished);
    QPointer<CameraCapturePage> guard(page);
    f.navigator()->push(page);
    QTRY_VERIFY(camera->isActive());
    // Nothing to take before the first picture.
    QVERIFY(!page->shutterButton()->isEnabled());
    // The key is tried as well as the button, since a disabled button alone doesn't show that
    // Return is ignored.
    QTest::keyClick(page, Qt::Key_Return);
    QVERIFY(taken.isEmpty());
    QImage frame(800, 600, QImage::Format_RGB32);
    frame.fill(Qt::green);
    camera->feed(frame);
    QVERIFY(page->shutterButton()->isEnabled());
    QTest::keyClick(page, Qt::Key_Return);
    QCOMPARE(taken.size(), 1);
    QCOMPARE(taken.constFirst().size(), QSize(800, 600));
    QCOMPARE(finished.size(), 1);
    // Checked without waiting: taking the photo itself stops the camera.
    QVERIFY(!camera->isActive());
    QTRY_VERIFY(!guard);
    // Counted again once the page is gone, so closing it must not report a second finish.
    QCOMPARE(finished.size(), 1);

    // Escape closes without a photo.
    camera = new FedCamera;
    page = new CameraCapturePage([&taken](const QImage& photo) { taken.append(photo); }, camera);
    guard = page;
    f.navigator()->push(page);
    camera->feed(frame);
    QTest::keyClick(page, Qt::Key_Escape);
    QTRY_VERIFY(!guard);
    // Still the one photo from the first half; Escape added none, though a frame had been fed.
    QCOMPARE(taken.size(), 1);
}

void TestUiArticleImage::systemCameraWithoutCamera()
{
    CatalogueFixture f;
    // The test machine has no camera: the page says so, and closing it picks nothing.
    auto picking = std::make_shared<std::optional<std::optional<QByteArray>>>();
    // Runs detached because the pick ends only when the page closes, and the test has to close it.
    // The lambda takes its data as parameters, which live in the coroutine's frame, while captures
    // would vanish with the temporary lambda. The shared pointer keeps the result alive for both
    // sides.
    startDetached(
        [](QPointer<QWidget> context, std::shared_ptr<std::optional<std::optional<QByteArray>>> out) -> QCoro::Task<void> {
            *out = co_await pickImageFromSystem(context, ImageSource::camera);
        }(f.navigator()->currentPage(), picking),
        QStringLiteral("picking"));
    QTRY_VERIFY(qobject_cast<CameraCapturePage*>(f.navigator()->currentPage()));
    auto* page = qobject_cast<CameraCapturePage*>(f.navigator()->currentPage());
    QVERIFY(page->showsNoCamera());
    QTest::mouseClick(page->closeButton(), Qt::LeftButton);
    // The outer optional is filled when the pick ends, the inner one only when it brings a
    // picture. Closing the page must therefore give a filled outer and an empty inner value.
    QTRY_VERIFY(picking->has_value());
    QVERIFY(!picking->value());
}

// Supplies main with the application object the widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestUiArticleImage)
#include "test_ui_article_image.moc"
