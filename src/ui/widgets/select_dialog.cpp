#include "widgets/select_dialog.h"

#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "widgets/select_row.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

SelectDialog::SelectDialog(const QList<SelectItem>& items, const QString& selectedKey, const QString& title,
                           QWidget* parent)
    : QFrame(parent)
    , m_items(items)
{
    setObjectName(QStringLiteral("dialogCard"));
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(heading);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    const AppTheme& theme = theme_applier::activeTheme();
    QColor focusFill = theme.colorScheme.primary;
    focusFill.setAlpha(40);
    // The chosen row has a thin frame, the focused one a ring twice as wide. On the chosen row the
    // ring reaches a pixel further in, past the frame: a frame of a dark theme colour leaves no
    // colour that stands out from both it and the white, but the two pixels inside it are white.
    // Every row keeps room for the widest ring, so that nothing moves as the focus goes down the list.
    const QString outline
        = QStringLiteral("#selectRow { border: 3px solid transparent; border-radius: 5px; }"
                         " #selectRow[selected=\"true\"] { border: 1px solid %1; padding: 2px; }"
                         " #selectRow:focus { background-color: %2; border: 2px solid %3; padding: 1px; }"
                         " #selectRow[selected=\"true\"]:focus { border: 3px solid %3; padding: 0px; }")
              .arg(theme.colorScheme.primary.name(), focusFill.name(QColor::HexArgb), focus_ring::onLight(theme).name());
    for (const SelectItem& item : items) {
        auto* row = new SelectRow(item, !selectedKey.isNull() && item.key == selectedKey);
        row->setStyleSheet(outline);
        row->installEventFilter(this);
        connect(row, &SelectRow::pressed, this, [this, item] { Q_EMIT chosen(item); });
        rows->addWidget(row);
        m_rows.append(row);
    }
    rows->addStretch();
    auto* scroll = new QScrollArea;
    // It only holds controls: the keyboard goes to them, and the frame shows no focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    column->addWidget(scroll);
    // The keyboard starts on the chosen row, else on the first.
    QWidget* first = nullptr;
    for (qsizetype i = 0; i < m_rows.size() && !first; ++i) {
        if (m_rows[i]->property("selected").toBool())
            first = m_rows[i];
    }
    if (!first && !m_rows.isEmpty())
        first = m_rows.first();
    if (first)
        setFocusProxy(first);
    m_scroll = scroll;
}

QString SelectDialog::rowTitle(const SelectItem& item)
{
    return SelectRow::titleOf(item);
}

bool SelectDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int index = m_rows.indexOf(static_cast<QWidget*>(watched));
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (index >= 0) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                Q_EMIT chosen(m_items.at(index));
                return true;
            }
            const int next = key == Qt::Key_Down ? index + 1 : key == Qt::Key_Up ? index - 1 : -1;
            if ((key == Qt::Key_Down || key == Qt::Key_Up) && next >= 0 && next < m_rows.size()) {
                m_rows[next]->setFocus(key == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                if (m_scroll)
                    m_scroll->ensureWidgetVisible(m_rows[next]);
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const int index = m_rows.indexOf(static_cast<QWidget*>(watched));
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (index >= 0 && mouse->button() == Qt::LeftButton) {
            Q_EMIT chosen(m_items.at(index));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
