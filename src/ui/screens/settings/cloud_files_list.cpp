/*
 * Shows the cloud backups as a list of painted cards and reports the one the user picks. The
 * records are handed over at construction and kept by the model, whose roles supply the texts that
 * the delegate paints. Clicks are forwarded to the view's activated signal, so mouse and keyboard
 * share one handler, which looks up the record by row and emits it with `chosen`.
 */
#include "screens/settings/cloud_files_list.h"

#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "screens/settings/cloud_files_model.h"
#include "services/translator.h"
#include "utils/scale.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

CloudFilesList::CloudFilesList(QList<CloudFileInfo> files, QWidget* parent)
    : QWidget(parent)
    , m_model(new CloudFilesModel(std::move(files), this))
    , m_view(new QListView(this))
{
    setObjectName(QStringLiteral("cloudFilesList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(12), Scale::px(8), Scale::px(12), Scale::px(8));
    column->setSpacing(Scale::px(8));
    const QString title = translate(QStringLiteral("cloudBackupFilesListTitle"));
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* description = new QLabel(translate(QStringLiteral("cloudBackupFilesListDesc")), this);
    description->setWordWrap(true);
    column->addWidget(description);
    m_view->setObjectName(QStringLiteral("cloudFiles"));
    // The list takes the keyboard, empty or not: a screen reader hears the title with it.
    m_view->setAccessibleName(title);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new CloudFileDelegate(m_view));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(m_view, 1);
    // The signal carries the full record from the model, not only the texts shown on the card.
    connect(m_view, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.row() < m_model->files().size())
            Q_EMIT chosen(m_model->files().at(index.row()));
    });
    connect(m_view, &QListView::clicked, m_view, &QListView::activated);
    setFocusProxy(m_view);
    setMinimumHeight(Scale::px(300));
    // The list fills the sheet or page it is shown in.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void CloudFileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppTheme& theme = theme_applier::activeTheme();
    // The view uses the same painter for the other rows, so the pen, brush, font and render hint
    // set here must be undone at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The inset separates neighbouring cards and leaves room for the focus ring: its 2 px pen is
    // centred on the edge, so about 1 px lies outside the card.
    const QRect card = option.rect.adjusted(Scale::px(4), Scale::px(3), -Scale::px(4), -Scale::px(3));
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    // The ring takes the place of the card's divider-coloured edge.
    painter->setPen(focused ? QPen(focus_ring::onLight(theme, { theme.dividerColor }), Scale::px(2))
                            : QPen(theme.dividerColor));
    painter->setBrush(theme.cardColor);
    painter->drawRoundedRect(card, Scale::px(8), Scale::px(8));
    const QRect inner = card.adjusted(Scale::px(12), Scale::px(6), -Scale::px(12), -Scale::px(6));
    const int line = option.fontMetrics.height();
    // The name is measured in the bold font it is drawn in, as the normal font's widths would cut
    // it at the wrong place. Cutting in the middle keeps the start and the end of a long file name
    // readable.
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(theme.textColor);
    const QRect nameRect(inner.left(), inner.top(), inner.width(), line);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(bold).elidedText(index.data().toString(), Qt::ElideMiddle, nameRect.width()));
    painter->setFont(option.font);
    painter->setPen(theme.secondaryTextColor);
    // Time and size share this one rectangle, aligned to opposite sides.
    const QRect second(inner.left(), inner.top() + line + Scale::px(4), inner.width(), line);
    painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter, index.data(CloudFilesModel::TimeRole).toString());
    painter->drawText(second, Qt::AlignRight | Qt::AlignVCenter, index.data(CloudFilesModel::SizeRole).toString());
    painter->restore();
}

QSize CloudFileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Must fit what paint() lays out. With a line height of 20 and no scaling the row is 66 high;
    // the card's inset leaves 60, the inner margin 48, and the two lines with their gap of 4 need
    // 44.
    return { Scale::px(200), option.fontMetrics.height() * 2 + Scale::px(26) };
}
