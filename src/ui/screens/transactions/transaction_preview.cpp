/*
 * Shows a stored receipt as an image below a right-aligned menu button. The menu entries come from
 * `PreviewUtils`, which also gets the chosen key together with the transaction, and Escape closes
 * the preview through the same helper.
 */
#include "screens/transactions/transaction_preview.h"

#include "keyboard/escape_route.h"
#include "screens/transactions/preview_utils.h"
#include "widgets/viewers/viewer_menus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

TransactionPreview::TransactionPreview(TransactionResponse transaction, QWidget* parent)
    : QWidget(parent)
    , m_transaction(std::move(transaction))
    , m_image(new QLabel(this))
{
    setObjectName(QStringLiteral("transactionPreview"));
    ViewerMenuItems items;
    for (const PreviewOption& option : PreviewUtils::getPreviewOptions(m_transaction))
        items.append(option.toMap());
    // The guarded pointer turns a choice that arrives after the preview is deleted into a no-op.
    QPointer<TransactionPreview> self(this);
    m_menu = makeActionsMenuButton(items, [self](const QString& key) {
        if (self)
            PreviewUtils::onMenuOptionSelected(self, key, self->m_transaction, [] {});
    }, this);

    QPixmap pixmap;
    // If the text does not decode to an image, the pixmap stays null and the label is blank.
    pixmap.loadFromData(QByteArray::fromBase64(m_transaction.receiptImageBase64.toLatin1()));
    m_image->setPixmap(pixmap);
    m_image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_menu);
    column->addLayout(row);
    column->addWidget(m_image, 1);
    setFocusProxy(m_menu);
    escape_route::onEscape(this, [this] {
        PreviewUtils::closePreview(this, true);
        return true;
    });
}
