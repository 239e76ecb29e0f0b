/*
 * Builds the title bar of a page as one row: a leading control chosen by the Leading value, the
 * title, and a nested row for buttons that callers add afterwards. The constructor does all the
 * wiring, so a click on a back arrow made here either runs the caller's callback or closes the
 * page, and in the custom case Escape goes through that same arrow. On the large layout the
 * automatic control comes from the shared AdaptiveLayoutRoute instead. Trailing widgets and gaps
 * line up in the order of the calls that add them.
 */
#include "widgets/viewers/viewer_app_bar.h"

#include "keyboard/escape_route.h"
#include "localization/theme_applier.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/large_route.h"
#include "utils/scale.h"
#include "widgets/viewers/page_closer.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace {

QToolButton* backArrow(QWidget* parent)
{
    auto* back = new QToolButton(parent);
    back->setObjectName(QStringLiteral("pageBack"));
    back->setIcon(Icons::icon(QStringLiteral("arrow_back"), theme_applier::activeTheme().iconColor));
    back->setToolTip(translate(QStringLiteral("back")));
    back->setAccessibleName(back->toolTip());
    return back;
}

} // namespace

ViewerAppBar::ViewerAppBar(
    QWidget* page, const QString& title, Leading leading, QWidget* parent, std::function<void()> onBack)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_trailing(new QHBoxLayout)
{
    setObjectName(QStringLiteral("viewerAppBar"));
    setFixedHeight(Scale::px(kHeight));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Scale::px(4), 0, Scale::px(25), 0);
    row->setSpacing(Scale::px(8));

    if (leading == Leading::custom) {
        QToolButton* back = backArrow(this);
        connect(back, &QToolButton::clicked, this, [onBack = std::move(onBack)] {
            if (onBack)
                onBack();
        });
        m_leading = back;
        row->addWidget(m_leading);
    } else if (leading == Leading::automatic) {
        AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
        // The choice is made once, during construction; nothing in this class chooses again if the
        // layout changes later.
        if (route.isLarge()) {
            m_leading = route.backButton(page, this);
        } else {
            QToolButton* back = backArrow(this);
            // A guarded pointer turns null when the page is destroyed, where a raw one captured by
            // the lambda would dangle.
            QPointer<QWidget> target(page);
            connect(back, &QToolButton::clicked, this, [target] { closeOwnPage(target); });
            m_leading = back;
        }
        row->addWidget(m_leading);
    } else {
        row->addSpacing(Scale::px(12));
    }
    if (page && m_leading && leading == Leading::custom) {
        // Escape anywhere on the page does what its own back button does, while it can; a page with
        // the pane's or the navigator's button closes as any page of theirs.
        QPointer<QWidget> leading(m_leading);
        escape_route::onEscape(page, [leading] {
            auto* back = qobject_cast<QAbstractButton*>(leading.data());
            // A deleted, disabled or hidden arrow is never clicked; the handler reports false
            // instead.
            if (!back || !back->isEnabled() || !back->isVisible())
                return false;
            back->click();
            return true;
        });
    }

    m_title->setObjectName(QStringLiteral("viewerTitle"));
    QFont font = m_title->font();
    font.setPixelSize(Scale::fontPx(20));
    m_title->setFont(font);
    // Stretch 1 gives the title the spare width, which keeps the trailing row at the right end.
    row->addWidget(m_title, 1);
    m_trailing->setContentsMargins(0, 0, 0, 0);
    m_trailing->setSpacing(0);
    row->addLayout(m_trailing);
}

void ViewerAppBar::addTrailing(QWidget* widget)
{
    widget->setParent(this);
    m_trailing->addWidget(widget);
}

void ViewerAppBar::addTrailingSpacing(double logical)
{
    m_trailing->addSpacing(Scale::px(logical));
}
