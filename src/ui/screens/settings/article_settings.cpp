/*
 * Adds the article links to a settings page: the article list, categories, VAT groups and three
 * stock corrections. The first goes through the adaptive route; the others build their form on
 * each click and show it in a sheet through openInSheet.
 */
#include "screens/settings/article_settings.h"

#include "screens/settings/settings_forms.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "screens/settings/tax_list.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/large_route.h"
#include "utils/scale.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The content is built before this call and has no parent yet, so it must be deleted here when the
// page is gone.
void openInSheet(QPointer<QWidget> context, QWidget* content, const QString& anchor = {})
{
    if (!context) {
        delete content;
        return;
    }
    ModalOptions options;
    options.anchor = anchor;
    startDetached(myModal(context, content, std::move(options)), QStringLiteral("article settings form"));
}

// Takes an unscaled margin; the returned frame becomes the parent of the content.
QWidget* withSideMargins(QWidget* content, double margin)
{
    auto* frame = new QWidget;
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(Scale::px(margin), 0, Scale::px(margin), 0);
    column->addWidget(content);
    return frame;
}

} // namespace

void ArticleSettings::addRows(SettingsRows& rows)
{
    // The link handlers hold the page weakly, as it can be destroyed before they run.
    QPointer<QWidget> context(&rows);
    rows.addLink(QStringLiteral("edit"), [context] {
        // On the wide layout the article list opens in the secondary pane; otherwise the screen.
        if (context)
            AdaptiveLayoutRoute::instance().pushNamed(context, QStringLiteral("articles"));
    });
    rows.addLink(QStringLiteral("categories"), [context] {
        openInSheet(context, withSideMargins(SettingsForms::build(QStringLiteral("categoriesList")), 15));
    });
    rows.addLink(QStringLiteral("vatGroups"),
        [context] { openInSheet(context, new SettingsPage(QStringLiteral("vatGroups"), new TaxList)); });
    // One row per link: "subQuantity" opens the shared editInventory form with mode "sub".
    const struct {
        const char* titleKey;
        const char* mode;
    } corrections[] = { { "addQuantity", "add" }, { "subQuantity", "sub" }, { "setQuantity", "set" } };
    for (const auto& correction : corrections) {
        // Made a QString that the handler captures by value, since this loop is long over when the
        // link is clicked.
        const QString mode = QString::fromLatin1(correction.mode);
        rows.addLink(QString::fromLatin1(correction.titleKey), [context, mode] {
            openInSheet(context,
                SettingsForms::build(QStringLiteral("editInventory"), { { QStringLiteral("mode"), mode } }),
                QStringLiteral("lager"));
        });
    }
}
