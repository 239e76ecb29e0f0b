#include "screens/info/alert_cards.h"

#include "localization/theme_applier.h"
#include "screens/info/info_texts.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

struct KindLook {
    QString listKey;
    QString icon;
    QColor color;
    QString title;
};

KindLook lookOf(AlertCards::Kind kind)
{
    switch (kind) {
    case AlertCards::Kind::criticals:
        return { QStringLiteral("criticals"), QStringLiteral("error"),
            theme_applier::activeTheme().colorScheme.error, translate(QStringLiteral("criticalErrors")) };
    case AlertCards::Kind::warnings:
        return { QStringLiteral("warnings"), QStringLiteral("warning"), QColor(0xFF, 0xAB, 0x40),
            translate(QStringLiteral("Warnings")) };
    case AlertCards::Kind::informations:
        break;
    }
    return { QStringLiteral("informations"), QStringLiteral("info_outline"), QColor(0x03, 0xA9, 0xF4),
        translate(QStringLiteral("Infos")) };
}

} // namespace

AlertCards::AlertCards(InfoSource source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("alertCards"));
    m_column->setContentsMargins(0, 0, 0, 0);
    if (m_source.wsNotifier) {
        if (QObject* notifier = m_source.wsNotifier())
            connect(notifier, SIGNAL(changed()), this, SLOT(refresh()));
    }
    refresh();
}

void AlertCards::refresh()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const WsStatusValues ws = m_source.wsValues ? m_source.wsValues() : WsStatusValues {};
    const std::pair<Kind, int> kinds[] = { { Kind::criticals, ws.criticalsCount },
        { Kind::warnings, ws.warningsCount }, { Kind::informations, ws.informationsCount } };
    for (const auto& [kind, count] : kinds) {
        if (count > 0)
            m_column->addWidget(
                buildErrorCard(kind, info_texts::alertKeys(ws.lastWsMessage, lookOf(kind).listKey)));
    }
}

QWidget* AlertCards::buildErrorCard(Kind kind, const QStringList& entryKeys)
{
    const KindLook look = lookOf(kind);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("alertCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(Icons::pixmap(look.icon, look.color, 24));
    auto* title = new QLabel(look.title, card);
    title->setObjectName(QStringLiteral("alertCardTitle"));
    QFont font = title->font();
    font.setBold(true);
    font.setPixelSize(Scale::fontPx(18));
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, look.color);
    title->setPalette(palette);
    header->addWidget(icon);
    header->addWidget(title, 1);
    column->addLayout(header);

    for (const QString& key : entryKeys) {
        auto* entry = new QLabel(translate(key), card);
        entry->setObjectName(QStringLiteral("alertEntry"));
        entry->setWordWrap(true);
        column->addWidget(entry);
    }
    return card;
}

QStringList AlertCards::cardTitles() const
{
    QStringList titles;
    for (const QLabel* label : findChildren<QLabel*>(QStringLiteral("alertCardTitle"))) {
        if (label->isVisibleTo(this))
            titles << label->text();
    }
    return titles;
}

QStringList AlertCards::entryTexts() const
{
    QStringList texts;
    for (const QLabel* label : findChildren<QLabel*>(QStringLiteral("alertEntry"))) {
        if (label->isVisibleTo(this))
            texts << label->text();
    }
    return texts;
}
