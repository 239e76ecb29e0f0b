/*
 * Holds one optional image as raw bytes and shows a scaled preview of it. The clear button and a
 * finished upload both go through setImage(), which decodes the bytes once and lets showPicture()
 * fit the result into the box. Resizing calls only showPicture(), so nothing is decoded again.
 * setImage() itself does not emit changed(); the two user actions do so after it, so code can fill
 * the box without announcing an edit.
 */
#include "screens/settings/printing/receipt_image_box.h"

#include "localization/theme_applier.h"
#include "screens/settings/printing/receipt_image_picker.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcReceiptImage, "esir.ui.settings.printers")

constexpr int kBoxHeight = 100;

} // namespace

ReceiptImageBox::ReceiptImageBox(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_box(new QLabel(this))
    , m_clear(new QToolButton(this))
    , m_upload(new QToolButton(this))
{
    setObjectName(QStringLiteral("receiptImage_") + name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Scale::px(4));
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("settingsFieldLabel"));
    column->addWidget(label);

    auto* row = new QHBoxLayout;
    row->setSpacing(Scale::px(8));
    m_box->setObjectName(QStringLiteral("receiptImageBox"));
    m_box->setFixedHeight(Scale::px(kBoxHeight));
    // An explicit minimum replaces the label's own, which would follow the current pixmap and stop
    // the box from becoming narrower again.
    m_box->setMinimumWidth(Scale::px(100));
    m_box->setAlignment(Qt::AlignCenter);
    m_box->setStyleSheet(QStringLiteral("QLabel#receiptImageBox { border: 1px solid #9E9E9E; }"));
    m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(m_box, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(Scale::px(4));
    const QColor iconColor = theme_applier::activeTheme().iconColor;
    m_clear->setIcon(Icons::icon(QStringLiteral("clear"), iconColor, 24));
    m_upload->setIcon(Icons::icon(QStringLiteral("file_upload"), iconColor, 24));
    m_clear->setObjectName(QStringLiteral("receiptImageClear"));
    m_upload->setObjectName(QStringLiteral("receiptImageUpload"));
    // Heard without the box beside it: each button says what it does, and to which image.
    m_clear->setToolTip(translate(QStringLiteral("delete")) + QStringLiteral(": ") + caption);
    m_clear->setAccessibleName(m_clear->toolTip());
    const QString upload = translate(QStringLiteral("uploadImageOf"), { { QStringLiteral("p"), caption } });
    m_upload->setToolTip(upload);
    m_upload->setAccessibleName(upload);
    for (QToolButton* button : { m_clear, m_upload }) {
        button->setFixedSize(Scale::px(40), Scale::px(40));
        button->setIconSize(QSize(Scale::px(24), Scale::px(24)));
        button->setFocusPolicy(Qt::StrongFocus);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    column->addLayout(row);

    connect(m_clear, &QToolButton::clicked, this, [this] {
        setImage(std::nullopt);
        Q_EMIT changed();
    });
    connect(m_upload, &QToolButton::clicked, this, &ReceiptImageBox::upload);
    setImage(std::nullopt);
}

void ReceiptImageBox::setImage(std::optional<QByteArray> image)
{
    m_image = std::move(image);
    m_clear->setEnabled(m_image.has_value());
    // Dropped first, because the load below is skipped when there are no bytes, and the previous
    // picture would then stay in memory.
    m_picture = QImage();
    m_shows = m_image && !m_image->isEmpty() && m_picture.loadFromData(*m_image);
    showPicture();
}

void ReceiptImageBox::upload()
{
    startDetached(pick(), QStringLiteral("pick a receipt image"));
}

QCoro::Task<void> ReceiptImageBox::pick()
{
    // The box may be destroyed while the dialog is open, so this guard is asked after the wait
    // before a member is used.
    QPointer<ReceiptImageBox> self(this);
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await receipt_image_picker::current()(QPointer<QWidget>(this));
    } catch (const std::exception& error) {
        qCInfo(lcReceiptImage).noquote() << "no receipt image taken:" << error.what();
        if (self)
            showToast(translate(QStringLiteral("genericError")), ToastOptions().inContext(self).withType(ToastType::error));
        co_return;
    }
    // A cancelled dialog ends here, with the previous image kept and no changed() sent.
    if (!self || !bytes)
        co_return;
    setImage(std::move(bytes));
    Q_EMIT changed();
}

void ReceiptImageBox::showPicture()
{
    if (!m_shows) {
        m_box->setPixmap(QPixmap());
        return;
    }
    // Two pixels less each way leave a small margin around the picture. With a contents rect of
    // 300 by 98 the room is 298 by 96, and a 400 by 200 image is shown at 192 by 96, since the
    // height limits it first.
    const QSize room = m_box->contentsRect().size() - QSize(2, 2);
    // While the label has no usable size yet, a nominal one is used instead; the next
    // resizeEvent() fits the picture again.
    const QSize fit = room.isValid() && !room.isEmpty() ? room : QSize(Scale::px(kBoxHeight), Scale::px(kBoxHeight - 2));
    // Scaling starts from the decoded original each time, so repeated resizing does not blur the
    // picture further.
    m_box->setPixmap(QPixmap::fromImage(m_picture.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void ReceiptImageBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    showPicture();
}
