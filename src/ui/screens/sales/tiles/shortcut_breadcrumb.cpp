/*
 * Rebuilds the row of path links from DataService::commonNavigation each time the service reports
 * a change. refresh() is the one place that sets m_shown: it takes widgets from a pool that
 * entry() grows on demand, restyles them through styleLink() and hides those beyond the path.
 * Clicks change nothing here; they leave as rootTapped or entryTapped, and the row follows once
 * the path itself has changed.
 */
#include "screens/sales/tiles/shortcut_breadcrumb.h"

#include "screens/sales/tiles/shortcut_tiles.h"
#include "services/data_service.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/primitives/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QColor kLinkColor(0x44, 0x8a, 0xff); // blue accent

QFont crumbFont(bool underline)
{
    QFont font;
    font.setPixelSize(Scale::fontPx(18));
    font.setUnderline(underline);
    return font;
}

} // namespace

ShortcutBreadcrumb::ShortcutBreadcrumb(QWidget* parent)
    : QWidget(parent)
    , m_flow(new FlowLayout(this, Scale::px(2), Scale::px(2)))
    , m_folder(new QLabel)
    , m_root(new QPushButton(QStringLiteral(" . ")))
{
    setObjectName(QStringLiteral("shortcutBreadcrumb"));
    m_flow->setContentsMargins(Scale::margins(5, 2, 5, 2));
    // One box holds the folder and the root link, so the flow layout wraps them as a single item.
    auto* rootBox = new QWidget;
    auto* rootRow = new QHBoxLayout(rootBox);
    rootRow->setContentsMargins(0, 0, 0, 0);
    rootRow->setSpacing(0);
    m_folder->setObjectName(QStringLiteral("breadcrumbFolder"));
    m_root->setObjectName(QStringLiteral("breadcrumbRoot"));
    styleLink(m_root, true);
    rootRow->addWidget(m_folder, 0, Qt::AlignVCenter);
    rootRow->addWidget(m_root, 0, Qt::AlignVCenter);
    m_flow->addWidget(rootBox);
    connect(m_root, &QPushButton::clicked, this, &ShortcutBreadcrumb::rootTapped);
    connect(&DataService::instance(), &DataService::changed, this, &ShortcutBreadcrumb::refresh);
    // Shows the path already held at construction; the connection above covers only later changes.
    refresh();
}

void ShortcutBreadcrumb::styleLink(QPushButton* button, bool link)
{
    button->setFlat(true);
    button->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    button->setFont(crumbFont(link));
    QPalette palette = button->palette();
    const QColor color = link ? kLinkColor : palette.color(QPalette::WindowText);
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px 2px; color: %1; }"
                                         "QPushButton:focus { background: palette(midlight); }")
                              .arg(color.name()));
    // The last entry is plain text: it takes no focus and does nothing.
    button->setFocusPolicy(link ? Qt::StrongFocus : Qt::NoFocus);
}

// Creates boxes until `index` exists, so a path that shrinks and grows again reuses its widgets.
// The reference points into m_entries and may dangle once a later call appends, so don't keep it
// across calls; refresh() uses it within one pass of its loop.
ShortcutBreadcrumb::Entry& ShortcutBreadcrumb::entry(int index)
{
    while (m_entries.size() <= index) {
        Entry e;
        e.box = new QWidget;
        auto* row = new QHBoxLayout(e.box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        e.slash = new QLabel(QStringLiteral("/ "));
        e.slash->setFont(crumbFont(false));
        e.link = new QPushButton;
        e.link->setObjectName(QStringLiteral("breadcrumbEntry%1").arg(m_entries.size()));
        row->addWidget(e.slash, 0, Qt::AlignVCenter);
        row->addWidget(e.link, 0, Qt::AlignVCenter);
        // The index is captured by value, while m_shown is read at click time. With three entries
        // shown, 0 and 1 emit and 2 stays silent; when a fourth opens, 2 starts to emit without a
        // new connection.
        const int position = int(m_entries.size());
        connect(e.link, &QPushButton::clicked, this, [this, position] {
            if (position < m_shown - 1)
                Q_EMIT entryTapped(position);
        });
        m_flow->addWidget(e.box);
        m_entries.append(e);
    }
    return m_entries[index];
}

// The bounds are those of the pool, so the link of a hidden entry can be returned too.
QPushButton* ShortcutBreadcrumb::entryLink(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).link : nullptr;
}

QStringList ShortcutBreadcrumb::entryTexts() const
{
    QStringList out;
    for (int i = 0; i < m_shown; ++i)
        out << m_entries.at(i).link->text();
    return out;
}

void ShortcutBreadcrumb::refresh()
{
    const QList<Shortcut>& path = DataService::instance().commonNavigation;
    const QColor folderColor
        = path.isEmpty() ? shortcut_tiles::primaryColor() : shortcut_tiles::paintColor(path.last().color);
    m_folder->setPixmap(Icons::pixmap(QStringLiteral("folder"), folderColor, 32));
    m_shown = int(path.size());
    for (int i = 0; i < m_shown; ++i) {
        Entry& e = entry(i);
        e.link->setText(shortcut_tiles::breadcrumbName(path.at(i)));
        styleLink(e.link, i < m_shown - 1);
        e.box->setVisible(true);
    }
    // Surplus boxes stay in the pool: going from four entries to two hides 2 and 3.
    for (int i = m_shown; i < m_entries.size(); ++i)
        m_entries[i].box->setVisible(false);
    m_flow->invalidate();
    updateGeometry();
}
