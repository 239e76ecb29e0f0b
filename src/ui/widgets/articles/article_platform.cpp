/*
 * Backs the article form's image choice and barcode scan with a file dialog, a camera page and a
 * scanner page. The form-facing functions sit in one replaceable pair held by a function-local
 * static, which a guard object swaps and later restores. The image paths are coroutines: an empty
 * result means the user backed out, while a failure is thrown.
 */
#include "widgets/articles/article_platform.h"

#include "utils/file_choice.h"
#include "utils/file_reading.h"
#include "utils/navigator.h"
#include "utils/signal_latch.h"
#include "widgets/articles/article_image_processing.h"
#include "widgets/scanner/camera_capture_page.h"
#include "widgets/scanner/qr_code_view.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QStandardPaths>

#include <memory>
#include <stdexcept>

namespace {

// With png and jpg supported this gives "Images (*.png *.jpg)", so the dialog offers just the
// formats Qt can decode here.
QString imageNameFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QCoro::Task<std::optional<QByteArray>> pickFile(QPointer<QWidget> context)
{
    const std::optional<QString> chosen = co_await chooseExistingFile(
        std::move(context), imageNameFilter(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    if (!chosen)
        co_return std::nullopt;
    // The read is awaited too. A file that was chosen but cannot be read throws, so it is not
    // mistaken for a cancelled dialog.
    const std::optional<QByteArray> bytes = co_await readFileInBackground(*chosen);
    if (!bytes)
        throw std::runtime_error("the chosen file cannot be read");
    co_return bytes;
}

QCoro::Task<std::optional<QByteArray>> takePhoto(QPointer<QWidget> context)
{
    QPointer<Navigator> navigator = context ? Navigator::of(context) : Navigator::root();
    if (!navigator)
        throw std::runtime_error("no window to show the camera in");
    // Shared with the page's callback, so the image can still be read here whatever becomes of the
    // page. It stays null when no photo was taken.
    auto photo = std::make_shared<QImage>();
    auto* page = new CameraCapturePage([photo](const QImage& taken) { *photo = taken; });
    SignalLatch closed;
    // Connected before the page is pushed, so a page that finishes at once still releases the
    // latch.
    QObject::connect(page, &CameraCapturePage::finished, &closed, &SignalLatch::release);
    navigator->push(page);
    co_await closed.wait();
    if (photo->isNull())
        co_return std::nullopt;
    const int side = article_image::kPickerMaxSide;
    // Shrinks but does not enlarge: with a limit of 600, a photo of 1200 by 900 becomes 600 by
    // 450, and one of 400 by 300 is kept.
    const QImage bounded = photo->width() > side || photo->height() > side
        ? photo->scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : *photo;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!bounded.save(&buffer, "PNG"))
        throw std::runtime_error("the photo cannot be encoded");
    co_return bytes;
}

void openSystemScanner(QWidget* from, std::function<void(const QString&)> onScanned)
{
    Navigator* navigator = from ? Navigator::of(from) : Navigator::root();
    // Without a navigator nothing opens and `onScanned` is not run, unlike the camera path, which
    // throws.
    if (!navigator)
        return;
    navigator->push(new QRViewExample(std::move(onScanned), QString()));
}

} // namespace

QCoro::Task<std::optional<QByteArray>> pickImageFromSystem(QPointer<QWidget> context, ImageSource source)
{
    if (source == ImageSource::camera)
        co_return co_await takePhoto(context);
    co_return co_await pickFile(context);
}

ArticlePlatform ArticlePlatform::defaults()
{
    return { &pickImageFromSystem, &openSystemScanner };
}

ArticlePlatform& ArticlePlatform::instance()
{
    static ArticlePlatform platform = defaults();
    return platform;
}

// The exchange puts the new pair in place and keeps the old one in a single step. Nested guards
// must end in reverse order, or an outer pair would be restored too early.
ArticlePlatformScope::ArticlePlatformScope(ArticlePlatform platform)
    : m_previous(std::exchange(ArticlePlatform::instance(), std::move(platform)))
{
}

ArticlePlatformScope::~ArticlePlatformScope()
{
    ArticlePlatform::instance() = std::move(m_previous);
}
