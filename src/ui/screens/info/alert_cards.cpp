/*
 * Shows pushed alerts in three cards that are built once and then updated by a single refresh. The
 * constructor, the notifier's signal and a language change all lead to that refresh, which reads
 * the current status values anew. The Kind value doubles as the index into the cards and the
 * counts, so the enum, the count array and the card array must keep the same order.
 */
#include "screens/info/alert_cards.h"

#include "localization/theme_applier.h"
#include "screens/info/info_texts.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

struct KindLook {
    QString listKey;
    QString icon;
    QColor color;
    QString titleKey;
};

KindLook lookOf(AlertCards::Kind kind)
{
    switch (kind) {
    case AlertCards::Kind::criticals:
        return { QStringLiteral("criticals"), QStringLiteral("error"), theme_applier::activeTheme().colorScheme.error,
            QStringLiteral("criticalErrors") };
    case AlertCards::Kind::warnings:
        return { QStringLiteral("warnings"), QStringLiteral("warning"), QColor(0xFF, 0xAB, 0x40),
            QStringLiteral("Warnings") };
    case AlertCards::Kind::informations:
        break;
    }
    // The informations case leaves the switch to end here, so every path returns a look.
    return { QStringLiteral("informations"), QStringLiteral("info_outline"), QColor(0x03, 0xA9, 0xF4),
        QStringLiteral("Infos") };
}

// The order here is the order of the cards in the column.
constexpr AlertCards::Kind kKinds[] = { AlertCards::Kind::criticals, AlertCards::Kind::warnings,
    AlertCards::Kind::informations };

} // namespace

AlertCards::AlertCards(InfoSource source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("alertCards"));
    m_column->setContentsMargins(0, 0, 0, 0);
    for (const Kind kind : kKinds) {
        Card card = buildErrorCard(kind);
        m_column->addWidget(card.frame);
        m_cards.at(static_cast<std::size_t>(kind)) = card;
    }
    if (m_source.wsNotifier) {
        // The notifier is known just as a QObject, so the connection goes by name at run time: it
        // must have a signal changed(), and refresh() must stay a slot.
        if (QObject* notifier = m_source.wsNotifier())
            connect(notifier, SIGNAL(changed()), this, SLOT(refresh()));
    }
    refresh();
}

QWidget* AlertCards::card(Kind kind) const
{
    return m_cards.at(static_cast<std::size_t>(kind)).frame;
}

void AlertCards::refresh()
{
    const WsStatusValues ws = m_source.wsValues ? m_source.wsValues() : WsStatusValues {};
    // Counts of 2, 0 and 1 show the criticals and informations cards and hide the warnings card.
    const int counts[] = { ws.criticalsCount, ws.warningsCount, ws.informationsCount };
    for (const Kind kind : kKinds) {
        const auto index = static_cast<std::size_t>(kind);
        Card& card = m_cards.at(index);
        const KindLook look = lookOf(kind);
        const bool shown = counts[index] > 0;
        if (shown) {
            QStringList lines;
            for (const QString& key : info_texts::alertKeys(ws.lastWsMessage, look.listKey))
                lines << translate(key);
            const QString text = lines.join(QLatin1Char('\n'));
            if (card.entries->text() != text)
                card.entries->setText(text);
            // A count above 0 without any keys still shows the card, with its title alone.
            card.entries->setVisible(!lines.isEmpty());
            card.title->setText(translate(look.titleKey));
        }
        card.frame->setVisible(shown);
    }
}

// Title and entries stay empty here until refresh() fills them. The icon and the title colour are
// set once and do not change later. The returned struct merely points to widgets that belong to
// the card.
AlertCards::Card AlertCards::buildErrorCard(Kind kind)
{
    const KindLook look = lookOf(kind);
    Card result;
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("alertCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(Icons::pixmap(look.icon, look.color, 24));
    result.title = new QLabel(card);
    result.title->setObjectName(QStringLiteral("alertCardTitle"));
    result.title->setWordWrap(true);
    QFont font = result.title->font();
    font.setBold(true);
    font.setPixelSize(Scale::fontPx(18));
    result.title->setFont(font);
    QPalette palette = result.title->palette();
    palette.setColor(QPalette::WindowText, look.color);
    result.title->setPalette(palette);
    header->addWidget(icon);
    header->addWidget(result.title, 1);
    column->addLayout(header);

    result.entries = new QLabel(card);
    result.entries->setObjectName(QStringLiteral("alertEntries"));
    result.entries->setWordWrap(true);
    // Plain text keeps markup characters in an entry from being interpreted.
    result.entries->setTextFormat(Qt::PlainText);
    column->addWidget(result.entries);
    result.frame = card;
    return result;
}

void AlertCards::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

QStringList AlertCards::cardTitles() const
{
    QStringList titles;
    for (const Card& card : m_cards) {
        // Visibility is asked relative to this widget, so the answer holds even while the page
        // itself is not on screen.
        if (card.frame->isVisibleTo(this))
            titles << card.title->text();
    }
    return titles;
}

QStringList AlertCards::entryTexts() const
{
    QStringList texts;
    for (const Card& card : m_cards) {
        if (card.frame->isVisibleTo(this) && card.entries->isVisibleTo(this))
            texts << card.entries->text().split(QLatin1Char('\n'));
    }
    return texts;
}
