/*
 * Keeps one table of replaceable functions that build the home panels and put articles on the
 * bill, and forwards each static call to the entry in place at that moment. The table starts
 * filled with defaults, and a screen takes over by assigning its own function through factories().
 * A replacement shows only in panels built after it, because widgets already handed out are not
 * tracked here. The forwarding calls do not test their entry, so an empty function there throws
 * std::bad_function_call.
 */
#include "layouts/home_panels.h"

#include "services/data_service.h"
#include "utils/bill_utils.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/placeholder_page.h"

#include <QApplication>
#include <QDebug>
#include <QToolButton>

namespace {

// The page is made without a parent, so whoever receives it has to place it in a layout or give it
// an owner. Its object name joins prefix and name, as in "panel_InputBill".
QWidget* panelPlaceholder(const QString& name)
{
    auto* page = new PlaceholderPage(name, QString());
    page->setObjectName(QStringLiteral("panel_") + name);
    page->setMinimumSize(0, 0);
    return page;
}

// The anchor travels as a dynamic property of the button. The width of 54 around a 24 icon leaves
// 15 logical pixels on either side.
QWidget* placeholderHelpIcon(const QString& anchor)
{
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("helpIcon"));
    button->setProperty("anchor", anchor);
    button->setAutoRaise(true);
    button->setIcon(
        Icons::icon(QStringLiteral("help_outline"), QApplication::palette().color(QPalette::WindowText)));
    button->setIconSize(Scale::size(24, 24));
    button->setFixedWidth(Scale::px(54));
    return button;
}

HomePanels::Factories defaultPanels()
{
    HomePanels::Factories f;
    f.currentInvoice = [](bool) { return panelPlaceholder(QStringLiteral("CurrentInvoice")); };
    f.inputBill = [] { return panelPlaceholder(QStringLiteral("InputBill")); };
    f.mostCommon = [] { return panelPlaceholder(QStringLiteral("MostCommon")); };
    f.articlesList
        = [](bool, HomePanels::ArticleCallback) { return panelPlaceholder(QStringLiteral("ArticlesList")); };
    f.horecaPositions = [] { return panelPlaceholder(QStringLiteral("HorecaPositions")); };
    // Width arrives in logical pixels and is scaled here, so a caller that scaled it first would
    // get it scaled twice.
    f.mainButton = [](double width) {
        QWidget* button = panelPlaceholder(QStringLiteral("MainButton"));
        button->setFixedSize(Scale::px(width), Scale::px(50));
        return button;
    };
    // Without a width the button is 50 wide, which makes it square at a height of 50.
    f.horecaButton = [](double height, std::optional<double> width, bool) {
        QWidget* button = panelPlaceholder(QStringLiteral("HorecaButton"));
        button->setFixedSize(Scale::px(width.value_or(50)), Scale::px(height));
        return button;
    };
    f.horecaLabel = [] {
        QWidget* label = panelPlaceholder(QStringLiteral("HorecaLabel"));
        label->setFixedSize(Scale::px(120), Scale::px(24));
        return label;
    };
    f.helpIcon = placeholderHelpIcon;
    // DataService is looked up when an article is added, not when the table is built. The helper
    // takes it third, between discount and price, so the arguments do not simply pass through in
    // order.
    f.addArticle = [](const Article& article, std::optional<double> discount, double price, double quantity) {
        bill_utils::addArticle(article, discount, DataService::instance(), price, quantity);
    };
    f.openItemQuantity = [](QWidget*, const Item& item, bool, bool) {
        qWarning().noquote() << "no line dialog installed for" << item.name;
    };
    return f;
}

} // namespace

// Built on first use, so a factory can be installed even during static initialisation. The
// reference is to the live table, and assigning to a member takes effect at the next call.
HomePanels::Factories& HomePanels::factories()
{
    static Factories f = defaultPanels();
    return f;
}

// Assigns into the same table, so references obtained earlier from factories() stay valid and see
// the defaults.
void HomePanels::restoreDefaults()
{
    factories() = defaultPanels();
}

QWidget* HomePanels::currentInvoice(bool embedded)
{
    return factories().currentInvoice(embedded);
}

QWidget* HomePanels::inputBill()
{
    return factories().inputBill();
}

QWidget* HomePanels::mostCommon()
{
    return factories().mostCommon();
}

QWidget* HomePanels::articlesList(bool addToBill, ArticleCallback onCreated)
{
    return factories().articlesList(addToBill, std::move(onCreated));
}

QWidget* HomePanels::horecaPositions()
{
    return factories().horecaPositions();
}

QWidget* HomePanels::mainButton(double width)
{
    return factories().mainButton(width);
}

QWidget* HomePanels::horecaButton(double height, std::optional<double> width, bool showName)
{
    return factories().horecaButton(height, width, showName);
}

QWidget* HomePanels::horecaLabel()
{
    return factories().horecaLabel();
}

QWidget* HomePanels::helpIcon(const QString& anchor)
{
    return factories().helpIcon(anchor);
}

void HomePanels::addCreatedArticle(const Article& article)
{
    // Only the presence of a typed value counts, not its size: a typed price of 0 still replaces
    // the article's. With 250 typed as price, no quantity and an article price of 300, the article
    // is added at 250, quantity 1.
    const LegacyInputData& typed = DataService::instance().legacyInputData;
    const double price = typed.price.value_or(article.price);
    const double quantity = typed.quantity.value_or(1);
    factories().addArticle(article, typed.discount, price, quantity);
}
