/*
 * Keeps the picture choice of the article form and shows it in a tile with buttons.
 * loadArticleImage(), pickImage() and deleteImage() change the shared state and then call
 * refresh(), which brings the tile and the buttons into line with it. pendingChange() reduces that
 * state to one instruction, and the static sendChange() carries it out without needing the
 * section. Loading and picking suspend, so both check that the section still exists before they
 * touch it again.
 */
#include "widgets/articles/article_image_section.h"

#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/icons.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "widgets/articles/article_image_processing.h"
#include "widgets/articles/article_image_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

Q_LOGGING_CATEGORY(lcImageSection, "esir.ui.articleimage")

} // namespace

ArticleImageSection::ArticleImageSection(QString uuid, std::optional<QString> imageLastModified, QWidget* parent)
    : QWidget(parent)
    , m_uuid(std::move(uuid))
    , m_imageLastModified(std::move(imageLastModified))
    , m_tile(new ArticleImageTile([this] {
        // The source is chosen at the moment of the click, so a later setHasCamera() also changes
        // what the tile does.
        startDetached(pickImage(m_hasCamera ? ImageSource::camera : ImageSource::file), QStringLiteral("picking an image"));
    }))
    , m_camera(new QPushButton(Icons::icon(QStringLiteral("photo_camera"), palette().color(QPalette::ButtonText), 18),
          translate(QStringLiteral("articleImageCamera"))))
    , m_file(new QPushButton(Icons::icon(QStringLiteral("folder_open"), palette().color(QPalette::ButtonText), 18),
          translate(QStringLiteral("articleImageFile"))))
    , m_delete(new QPushButton(Icons::icon(QStringLiteral("delete"), Qt::white, 18),
          translate(QStringLiteral("articleImageDelete"))))
{
    setObjectName(QStringLiteral("articleImageSection"));
    m_camera->setObjectName(QStringLiteral("articleImageCamera"));
    m_file->setObjectName(QStringLiteral("articleImageFile"));
    m_delete->setObjectName(QStringLiteral("articleImageDelete"));
    m_delete->setStyleSheet(QStringLiteral("QPushButton { background-color: #D32F2F; color: white; }"));
    auto* heading = new QLabel(translate(QStringLiteral("articleImage")));
    heading->setObjectName(QStringLiteral("articleImageHeading"));
    QFont headingFont = heading->font();
    headingFont.setPixelSize(Scale::fontPx(16));
    headingFont.setBold(true);
    heading->setFont(headingFont);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Scale::px(8));
    column->addWidget(heading);
    column->addWidget(m_tile, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Scale::px(8));
    buttons->addWidget(m_camera, 1);
    buttons->addWidget(m_file, 1);
    column->addLayout(buttons);
    column->addWidget(m_delete);

    connect(m_camera, &QPushButton::clicked, this,
        [this] { startDetached(pickImage(ImageSource::camera), QStringLiteral("picking an image")); });
    connect(m_file, &QPushButton::clicked, this,
        [this] { startDetached(pickImage(ImageSource::file), QStringLiteral("picking an image")); });
    connect(m_delete, &QPushButton::clicked, this, &ArticleImageSection::deleteImage);
    refresh();
}

QWidget* ArticleImageSection::tile() const
{
    return m_tile;
}

void ArticleImageSection::setHasCamera(bool hasCamera)
{
    m_hasCamera = hasCamera;
    refresh();
}

ArticleImageSection::Change ArticleImageSection::pendingChange() const
{
    // A loaded stored picture also fills m_image, so the flag is what marks a picture as new.
    // pickImage() and deleteImage() each clear the other's flag, so upload and removal are never
    // both pending.
    if (m_imageChanged && m_image)
        return { Change::Kind::upload, *m_image };
    if (m_imageDeleted)
        return { Change::Kind::remove, {} };
    return {};
}

// Static, with its arguments taken by value: they live in the coroutine's own frame and stay valid
// when the section is destroyed during the request.
QCoro::Task<void> ArticleImageSection::sendChange(QString uuid, Change change)
{
    if (change.kind == Change::Kind::none)
        co_return;
    const bool upload = change.kind == Change::Kind::upload;
    std::exception_ptr failure;
    try {
        // Base64 consists of ASCII characters only, so the conversion from Latin-1 loses nothing.
        if (upload)
            co_await PosMwUtils::uploadArticleImage(uuid, QString::fromLatin1(change.jpeg.toBase64()));
        else
            co_await PosMwUtils::deleteArticleImage(uuid);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    qCWarning(lcImageSection).noquote() << "Error uploading/deleting article image:" << failureText(failure);
    // The article itself was saved and the form closes; the picture's failure must not pass as
    // success. The toast goes to the window, as the form may be gone.
    showToast(translate(upload ? QStringLiteral("articleImageUploadError") : QStringLiteral("articleImageDeleteError")),
        ToastOptions().withType(ToastType::error));
}

QCoro::Task<void> ArticleImageSection::loadArticleImage()
{
    // Without a modification stamp there is no stored picture, and without a uuid nothing to ask
    // for.
    if (!m_imageLastModified || m_uuid.isEmpty())
        co_return;
    QPointer<ArticleImageSection> self(this);
    m_imageLoading = true;
    refresh();
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await PosMwUtils::getArticleImage(m_uuid);
    } catch (...) {
        qCWarning(lcImageSection).noquote() << "Error loading article image:" << failureText(std::current_exception());
    }
    if (!self)
        co_return;
    // A picture chosen during the request wins over the stored one. m_imageChanged stays false
    // here, so a picture that was only loaded is not uploaded again.
    if (bytes && !m_choiceMade)
        m_image = *bytes;
    // Also reached after a failed request, because the catch only logs. Otherwise the ring would
    // turn for good.
    m_imageLoading = false;
    refresh();
}

QCoro::Task<void> ArticleImageSection::pickImage(ImageSource source)
{
    QPointer<ArticleImageSection> self(this);
    std::optional<QByteArray> picked;
    try {
        // The platform's picker may be unset; `picked` then stays absent and the call ends without
        // a message. The copy keeps the picker alive while its coroutine is suspended.
        const ImagePicker picker = ArticlePlatform::instance().pickImage;
        if (picker)
            picked = co_await picker(QPointer<QWidget>(this), source);
    } catch (...) {
        qCWarning(lcImageSection).noquote() << "Error picking image:" << failureText(std::current_exception());
        if (self) {
            showToast(translate(QStringLiteral("articleImageUploadError")),
                ToastOptions().inContext(self).withType(ToastType::error));
        }
        co_return;
    }
    if (!picked || !self)
        co_return;
    // Bytes that cannot be decoded or encoded leave the earlier choice as it was, since no member
    // has been touched yet.
    std::optional<QByteArray> processed = article_image::processImage(*picked);
    if (!processed)
        co_return;
    m_image = std::move(processed);
    // These three belong together: the new picture is to be sent, it cancels an earlier removal,
    // and it keeps a stored picture still on its way from replacing it.
    m_imageChanged = true;
    m_imageDeleted = false;
    m_choiceMade = true;
    refresh();
}

void ArticleImageSection::deleteImage()
{
    m_image.reset();
    // Drops a picked picture that was waiting for upload, so that pendingChange() reports the
    // removal.
    m_imageChanged = false;
    m_imageDeleted = true;
    m_choiceMade = true;
    refresh();
}

void ArticleImageSection::refresh()
{
    m_tile->setLoading(m_imageLoading);
    // fromData() gives a null image for bytes it cannot decode, and the tile then draws its
    // placeholder as if there were no picture.
    m_tile->setImage(m_image ? QImage::fromData(*m_image) : QImage());
    m_camera->setVisible(m_hasCamera);
    // The stamp makes the button available while the stored picture is still loading or when
    // loading failed. After a removal both halves are false and the button goes.
    m_delete->setVisible(m_image.has_value() || (m_imageLastModified.has_value() && !m_imageDeleted));
}
