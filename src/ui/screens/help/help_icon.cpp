/*
 * A tool button that hands its stored anchor to the help navigation on each click, and a hook that
 * lets modal sheets create such buttons themselves.
 */
#include "screens/help/help_icon.h"

#include "localization/theme_applier.h"
#include "screens/help/help_navigation.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/modal_sheet.h"

HelpIcon::HelpIcon(const QString& anchor, QWidget* parent)
    : QToolButton(parent)
    , m_anchor(anchor)
{
    setObjectName(QStringLiteral("helpIcon"));
    setIcon(Icons::icon(QStringLiteral("help_outline"), theme_applier::activeTheme().iconColor));
    setIconSize(Scale::size(24, 24));
    setFixedWidth(Scale::px(kWidth));
    setToolTip(translate(QStringLiteral("help")));
    setAccessibleName(toolTip());
    // The returned task is dropped; the coroutine runs on with its own copy of the anchor.
    connect(this, &QToolButton::clicked, this, [this] { helpNavigation(m_anchor); });
}

void HelpIcon::installForSheets()
{
    // The icon is made without a parent, so the receiver must take it over.
    ModalSheet::setHelpIconFactory([](const QString& anchor) -> QWidget* { return new HelpIcon(anchor); });
}
