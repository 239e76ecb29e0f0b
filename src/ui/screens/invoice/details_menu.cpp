/*
 * Rebuilds the popup of the header button on each click from the keys that fit the current
 * invoice, then turns the chosen key into a dialog name and a help anchor for the modal sheet. The
 * key alone carries the choice: it is translated for the label, stored on the action and passed to
 * choose().
 */
#include "screens/invoice/details_menu.h"

#include "localization/theme_applier.h"
#include "screens/invoice/invoice_choices.h"
#include "screens/invoice/invoice_sheets.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QMenu>

DetailsMenu::DetailsMenu(QWidget* parent)
    : QToolButton(parent)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("detailsMenu"));
    setIcon(Icons::icon(QStringLiteral("menu"), theme_applier::activeTheme().iconColor));
    setIconSize(Scale::size(24, 24));
    setAccessibleName(translate(QStringLiteral("details")));
    setFocusPolicy(Qt::StrongFocus);
    m_menu->setObjectName(QStringLiteral("detailsMenuPopup"));
    m_menu->setAccessibleName(accessibleName());
    // The menu pops up without a nested event loop.
    connect(this, &QToolButton::clicked, this, &DetailsMenu::showMenu);
}

QStringList DetailsMenu::keys() const
{
    return invoice_choices::detailsMenuKeys(DataService::instance());
}

QString DetailsMenu::dialogOf(const QString& key)
{
    if (key == QLatin1String("invoiceDetails"))
        return QStringLiteral("DetailsDialog");
    if (key == QLatin1String("finalInvoice"))
        return QStringLiteral("FinalInvoiceDialog");
    if (key == QLatin1String("discount"))
        return QStringLiteral("DiscountDialog");
    // A key that matches no test above ends here, so a new entry needs its own branch both here
    // and in anchorOf().
    return QStringLiteral("OrderDialog");
}

QString DetailsMenu::anchorOf(const QString& key)
{
    if (key == QLatin1String("invoiceDetails"))
        return QStringLiteral("detalji-računa");
    if (key == QLatin1String("finalInvoice"))
        return QStringLiteral("konačni-račun");
    if (key == QLatin1String("discount"))
        return QStringLiteral("popust-na-račun");
    return QStringLiteral("nalog");
}

void DetailsMenu::choose(const QString& key)
{
    invoice_sheets::open(this, dialogOf(key), anchorOf(key));
}

void DetailsMenu::showMenu()
{
    m_menu->clear();
    for (const QString& key : keys()) {
        QAction* action = m_menu->addAction(translate(key));
        action->setObjectName(key);
        action->setData(key);
        connect(action, &QAction::triggered, this, [this, key] { choose(key); });
    }
    // The position is the popup's top left corner: a button 40 wide and a menu 200 wide give x =
    // -160, which lines up their right edges. The size hint depends on the entries, so this comes
    // after the loop.
    m_menu->popup(mapToGlobal(QPoint(width() - m_menu->sizeHint().width(), height())));
}
