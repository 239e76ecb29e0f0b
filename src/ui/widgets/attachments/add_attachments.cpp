/*
 * Keeps the documents as Base64 texts in m_attachments and mirrors them in one row per entry.
 * Adding and removing end the same way: the list changes, the rows are rebuilt from scratch, and
 * the callback receives the list. Adding first waits for the file picker, and m_picking keeps a
 * second one from opening meanwhile.
 */
#include "widgets/attachments/add_attachments.h"

#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcAttachments, "esir.ui.attachments")
constexpr qint64 kBytesPerMb = 1000000;
constexpr int kToastMs = 30000;
} // namespace

// m_rowsLayout is created on m_rows, so the header must declare m_rows first: members are
// initialised in the order of their declaration.
AddAttachments::AddAttachments(std::function<void(const QStringList&)> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
    , m_add(new QPushButton(Icons::icon(QStringLiteral("attach_file"), Qt::white, 18),
          translate(QStringLiteral("addAttachment")), this))
    , m_rows(new QWidget(this))
    , m_rowsLayout(new QVBoxLayout(m_rows))
{
    setObjectName(QStringLiteral("addAttachments"));
    if (const auto& eInvoice = DataService::instance().eInvoice) {
        // An attachment without data becomes an empty text and still takes up a row and a place in
        // the limit.
        for (const Attachments& attachment : eInvoice->attachments)
            m_attachments << attachment.data.value_or(QString());
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_add->setObjectName(QStringLiteral("addAttachment"));
    column->addWidget(m_add, 0, Qt::AlignLeft);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    column->addWidget(m_rows);
    connect(m_add, &QPushButton::clicked, this, [this] { addAttachment(); });
    rebuildRows();
}

QCoro::Task<void> AddAttachments::addAttachment()
{
    if (m_picking || m_attachments.size() >= kMaxAttachments)
        co_return;
    QPointer<AddAttachments> self(this);
    m_picking = true;
    std::optional<PickedFile> file;
    try {
        // The limit handed over is 25 * 1000000 = 25000000 bytes.
        file = co_await m_picker(this, qint64(kSizeLimitMb) * kBytesPerMb);
    } catch (const std::exception& error) {
        // The file stays unset after an exception, so this ends like a cancelled choice.
        qCWarning(lcAttachments) << "file not picked:" << error.what();
    }
    // The widget may have been destroyed while the picker was open, so members may be touched only
    // after this check.
    if (!self)
        co_return;
    m_picking = false;
    if (!file)
        co_return;
    // Has to come before the bytes are used, because the picker leaves them out for a file over
    // the limit. Exactly 25000000 bytes pass; 25000001 are refused.
    if (double(file->size) / kBytesPerMb > kSizeLimitMb) {
        showToast(translate(QStringLiteral("eInvoice_fileSizeLimit"),
                      { { QStringLiteral("p"), QString::number(kSizeLimitMb) } }),
            ToastOptions().inContext(this).withType(ToastType::error).withDuration(kToastMs));
        co_return;
    }
    if (m_attachments.size() >= kMaxAttachments)
        co_return;
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing. Every 3 bytes take 4
    // characters.
    m_attachments << QString::fromLatin1(file->bytes.toBase64());
    rebuildRows();
    if (m_onChanged)
        m_onChanged(m_attachments);
}

// Later entries move up: removing index 0 of three leaves rows 0 and 1, labelled with 1 and 2. An
// index out of range is ignored and the callback does not run.
void AddAttachments::removeAttachment(int index)
{
    if (index < 0 || index >= m_attachments.size())
        return;
    m_attachments.removeAt(index);
    rebuildRows();
    if (m_onChanged)
        m_onChanged(m_attachments);
}

QStringList AddAttachments::rowTexts() const
{
    QStringList texts;
    for (const QLabel* label : m_rows->findChildren<QLabel*>(QStringLiteral("attachmentName")))
        texts << label->text();
    return texts;
}

// Finds the button by the index that rebuildRows() stored on it; null when no row has that index.
QWidget* AddAttachments::removeButton(int index) const
{
    const auto buttons = m_rows->findChildren<QToolButton*>(QStringLiteral("removeAttachment"));
    for (QToolButton* button : buttons) {
        if (button->property("attachmentIndex").toInt() == index)
            return button;
    }
    return nullptr;
}

void AddAttachments::rebuildRows()
{
    // The rows are deleted at once, not with deleteLater(), so that rowTexts() and removeButton(),
    // which search the children of m_rows, cannot find old ones. An item taken from the layout
    // belongs to the caller and is deleted besides its widget.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        delete item;
    }
    for (int index = 0; index < m_attachments.size(); ++index) {
        auto* row = new QWidget(m_rows);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLabel(
            translate(QStringLiteral("document")) + QLatin1Char(' ') + QString::number(index + 1), row);
        name->setObjectName(QStringLiteral("attachmentName"));
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeAttachment"));
        remove->setProperty("attachmentIndex", index);
        remove->setIcon(Icons::icon(QStringLiteral("close"), theme_applier::activeTheme().iconColor));
        remove->setToolTip(translate(QStringLiteral("delete")));
        remove->setAccessibleName(remove->toolTip());
        connect(remove, &QToolButton::clicked, this, [this, index] {
            // The row goes away with the list: act after the click has finished.
            QMetaObject::invokeMethod(
                this, [this, index] { removeAttachment(index); }, Qt::QueuedConnection);
        });
        line->addWidget(name);
        line->addWidget(remove);
        line->addStretch(1);
        m_rowsLayout->addWidget(row);
    }
    // Also turns the button back on once a removal brings the list below three.
    m_add->setEnabled(m_attachments.size() < kMaxAttachments);
}
