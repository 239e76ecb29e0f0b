/*
 * Paints an article's tile and swaps in its picture once that has loaded. The constructor derives
 * the initials and starts loadImage() if it got a loader; the provider variant only wraps its
 * provider in such a loader. loadImage() leaves its result in m_image and asks for a repaint, and
 * paintEvent() chooses between picture and initials by whether m_image is null.
 */
#include "widgets/article_row/article_avatar.h"

#include "localization/theme_applier.h"
#include "utils/scale.h"
#include "widgets/article_row/avatar_initials.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
Q_LOGGING_CATEGORY(lcAvatar, "esir.ui.avatar")
constexpr double kCornerRadius = 5;
} // namespace

ArticleAvatar::ArticleAvatar(
    const QString& name, std::optional<QColor> color, bool rounded, AvatarImageLoader image, QWidget* parent)
    : QWidget(parent)
    , m_label(avatarInitials(name))
    , m_color(color)
    , m_rounded(rounded)
{
    setObjectName(QStringLiteral("articleAvatar"));
    if (image)
        loadImage(std::move(image));
}

ArticleAvatar::ArticleAvatar(const QString& name, std::optional<QColor> color, bool rounded,
    std::optional<ArticleImageProvider> image, QWidget* parent)
    : ArticleAvatar(name, color, rounded,
        image ? AvatarImageLoader([provider = *image]() -> QCoro::Task<std::optional<QImage>> {
            co_return co_await provider.load();
        })
              : AvatarImageLoader(),
        parent)
{
}

QColor ArticleAvatar::tileColor() const
{
    return m_color.value_or(theme_applier::activeTheme().colorScheme.primary);
}

QSize ArticleAvatar::sizeHint() const
{
    return Scale::size(64, 64);
}

// The loader is taken by value so that it lives in the coroutine's frame: a lambda that is itself
// a coroutine reads its captured provider through the closure, which must outlast the await.
QCoro::Task<void> ArticleAvatar::loadImage(AvatarImageLoader loader)
{
    // The row may be destroyed while the picture loads, so no member may be touched after the
    // await until this pointer has been checked.
    QPointer<ArticleAvatar> self(this);
    std::optional<QImage> image;
    try {
        image = co_await loader();
    } catch (const std::exception& error) {
        qCWarning(lcAvatar) << "article picture not loaded:" << error.what();
    } catch (...) {
        qCWarning(lcAvatar) << "article picture not loaded";
    }
    if (!self || !image || image->isNull())
        co_return;
    m_image = *image;
    update();
}

void ArticleAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRectF box = rect();
    QPainterPath clip;
    const double radius = m_rounded ? Scale::exact(kCornerRadius) : 0;
    clip.addRoundedRect(box, radius, radius);
    painter.setClipPath(clip);

    if (!m_image.isNull()) {
        painter.fillRect(box, Qt::white);
        // Scaled to cover the box, centred, the overflow cut off.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        // A 200 by 100 picture in a 64 by 64 box is scaled to 128 by 64 and starts at x = -32, so
        // the clip cuts 32 pixels from either side.
        const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
            scaled.width(), scaled.height());
        painter.drawImage(target, m_image);
        return;
    }

    painter.fillRect(box, tileColor());
    QFont font = this->font();
    // 45 % of the height, capped by the scaled 28 and never below 8: a box 50 high gives 22 if the
    // cap is not lower.
    font.setPixelSize(qMax(8, qMin(Scale::fontPx(28), int(box.height() * 0.45))));
    painter.setFont(font);
    QColor text(Qt::white);
    text.setAlphaF(0.7);
    painter.setPen(text);
    painter.drawText(box, Qt::AlignCenter, m_label);
}
