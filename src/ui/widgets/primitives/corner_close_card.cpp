/*
 * Lays a body into a framed card and floats a round button over the card's top right corner. The
 * outer layout's margins reserve the room the button stands out into, and placeClose() reads them
 * back at each resize, as no layout manages the button itself. A click and Escape both end in
 * closeRequested().
 */
#include "widgets/primitives/corner_close_card.h"

#include "keyboard/escape_route.h"
#include "localization/theme_applier.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QFrame>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double kCloseDiameter = 36;
}

CornerCloseCard::CornerCloseCard(QWidget* body, double above, double right, QWidget* parent)
    : QWidget(parent)
    , m_card(new QFrame)
    , m_body(body)
    , m_close(new QToolButton(this))
{
    escape_route::onEscape(this, [this] {
        Q_EMIT closeRequested();
        return true;
    });
    setObjectName(QStringLiteral("cornerCloseCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_card->setObjectName(QStringLiteral("dialogCard"));
    auto* inner = new QVBoxLayout(m_card);
    inner->setContentsMargins(Scale::margins(16, 20, 16, 20));
    inner->addWidget(body);
    auto* outer = new QVBoxLayout(this);
    // The close button needs room outside the card: its own height above, its reach on the right.
    outer->setContentsMargins(0, Scale::px(std::max(above, kCloseDiameter)), Scale::px(right), 0);
    outer->addWidget(m_card);

    const AppTheme& theme = theme_applier::activeTheme();
    m_close->setObjectName(QStringLiteral("cornerClose"));
    m_close->setToolTip(translate(QStringLiteral("close")));
    m_close->setAccessibleName(m_close->toolTip());
    m_close->setIcon(Icons::icon(QStringLiteral("close"), theme.colorScheme.onPrimary, 22));
    m_close->setIconSize(Scale::size(22, 22));
    m_close->setFixedSize(Scale::size(kCloseDiameter, kCloseDiameter));
    m_close->setFocusPolicy(Qt::StrongFocus);
    // A radius of half the diameter turns the square button into a circle.
    m_close->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border-radius: %2px; }")
                               .arg(theme.colorScheme.primary.name())
                               .arg(Scale::px(kCloseDiameter) / 2));
    connect(m_close, &QToolButton::clicked, this, &CornerCloseCard::closeRequested);
    m_close->raise();
}


void CornerCloseCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt lets the layout handle the resize before this handler runs, so the card already has its
    // new geometry here.
    placeClose();
}

void CornerCloseCard::placeClose()
{
    // The button's top right corner lies `right` beyond and `above` over the card's corner, as
    // far as the card's margins allow.
    const QRect card = m_card->geometry();
    const QMargins margins = layout()->contentsMargins();
    // QRect::right() is one less than left plus width, hence the + 1. With card.right() at 299, a
    // right margin of 10 and a button 36 wide, x is 274 and the button ends flush with the
    // widget's edge at 310.
    const int x = card.right() + margins.right() - m_close->width() + 1;
    const int y = card.top() - margins.top();
    m_close->move(std::max(0, x), std::max(0, y));
    m_close->raise();
}
