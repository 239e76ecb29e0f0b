#include "widgets/select_dialog.h"

#include "localization/theme_applier.h"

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
    const QString outline = QStringLiteral("#selectRow[selected=\"true\"] { border: 1px solid %1; border-radius: 5px; }")
                                .arg(theme_applier::activeTheme().colorScheme.primary.name());
    for (const SelectItem& item : items) {
        auto* row = new QFrame;
        row->setObjectName(QStringLiteral("selectRow"));
        row->setProperty("selected", !selectedKey.isNull() && item.key == selectedKey);
        row->setStyleSheet(outline);
        row->setCursor(Qt::PointingHandCursor);
        auto* lines = new QVBoxLayout(row);
        lines->addWidget(new QLabel(rowTitle(item)));
        if (item.text) {
            auto* subtitle = new QLabel(*item.text);
            subtitle->setObjectName(QStringLiteral("selectRowSubtitle"));
            lines->addWidget(subtitle);
        }
        row->installEventFilter(this);
        rows->addWidget(row);
        m_rows.append(row);
    }
    rows->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    column->addWidget(scroll);
}

QString SelectDialog::rowTitle(const SelectItem& item)
{
    return item.key.isEmpty() ? QStringLiteral("Izaberi") : item.key;
}

bool SelectDialog::eventFilter(QObject* watched, QEvent* event)
{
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
