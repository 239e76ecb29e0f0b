/*
 * Builds a static page of centred labels once, in the constructor, from the names it is given.
 */
#include "widgets/placeholder_page.h"

#include "services/translator.h"
#include "utils/scale.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& screenName, const QString& routeName, QWidget* parent)
    : QWidget(parent)
    , m_screenName(screenName)
    , m_routeName(routeName)
{
    setObjectName(QStringLiteral("placeholderPage"));
    // It holds no control: the keyboard rests on the page, which says which screen it stands for.
    setAccessibleName(screenName);
    // A plain child widget paints no background of its own; without this, what lies behind the
    // page would show through.
    setAutoFillBackground(true);
    auto* title = new QLabel(screenName, this);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    QFont font = title->font();
    font.setPixelSize(Scale::fontPx(24));
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto* note = new QLabel(translate(QStringLiteral("screenNotReady")), this);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    // This stretch and the equal one at the end keep the labels in the middle of the page's
    // height.
    layout->addStretch();
    layout->addWidget(title);
    layout->addSpacing(Scale::px(8));
    layout->addWidget(note);
    // A route of "home" reads "/home"; an empty one gets no label, rather than a lone slash.
    if (!routeName.isEmpty()) {
        auto* route = new QLabel(QStringLiteral("/%1").arg(routeName), this);
        route->setAlignment(Qt::AlignCenter);
        route->setEnabled(false);
        layout->addWidget(route);
    }
    layout->addStretch();
}
