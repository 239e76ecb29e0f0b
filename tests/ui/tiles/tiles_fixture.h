/*
 * Builds the surroundings of a tile test, and turns the asynchronous service calls into plain
 * return values. The constructor first resets the settings shared by the whole process, then lays
 * its doubles over them, and only then shows the window; the destructor takes the window down
 * first and resets the same settings again. A test stores its tiles with the store helpers, which
 * wait for the reply, and then opens a grid, which waits for the first load. The doubles keep the
 * callbacks they were given, so a test makes the user's choice by calling one.
 */
#pragma once

// What the tile suites share: the state service fresh against the in-process simulator (the fake
// translator shows texts as "key(name=value)"), a window with the page stack, an empty shortcut
// table, and recording doubles for the pickers and the line dialog of other areas.

#include "layouts/home_panels.h"
#include "layouts/tile_pickers.h"
#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "models/invoice/item.h"
#include "screens/sales/tiles/most_common.h"
#include "screens/sales/tiles/shortcut_grid_model.h"
#include "screens/sales/tiles/shortcut_grid_view.h"
#include "screens/sales/tiles/shortcut_size_slider.h"
#include "sim_context.h"
#include "sim_server.h"
#include "support/state_sim_fixture.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/route_registry.h"
#include "utils/scale.h"
#include "widgets/modal_sheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

class TilesFixture : public StateSimFixture {
public:
    TilesFixture()
    {
        Scale::setFactor(1.0);
        // The cast gives null when the application is not a widgets one, and the theme is then
        // left alone.
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        ds().mwApiUrl = sim().baseUrl();
        AdaptiveLayoutRoute::instance().reset();
        RouteRegistry::instance().restoreDefaults();
        HomePanels::restoreDefaults();
        TilePickers::restoreDefaults();
        // The flag is shared by all grids and bars, so edit mode left on by an earlier test would
        // change how the next one starts.
        shortcutsEditMode = false;
        // The doubles have to come after the restoreDefaults() calls above, which would throw them
        // away.
        HomePanels::factories().openItemQuantity
            = [this](QWidget*, const Item& item, bool update, bool eInvoice) {
                  lineDialogs.append(item);
                  // Appended together with the item, so the same index in both lists belongs to
                  // the same call.
                  lineDialogFlags.append({ update, eInvoice });
              };
        TilePickers::factories().categoryPicker = [this](TilePickers::CategoryCallback onSelect) -> QWidget* {
            pickCategory = std::move(onSelect);
            return pickerDouble(QStringLiteral("categoryPickerDouble"));
        };
        TilePickers::factories().articlePicker = [this](TilePickers::ArticleCallback onSelect,
                                                     TilePickers::ArticleCallback onCreated) -> QWidget* {
            pickArticle = std::move(onSelect);
            createdArticle = std::move(onCreated);
            return pickerDouble(QStringLiteral("articlePickerDouble"));
        };
        ds().lpfrStatus = fiscalStatus();
        clearTiles();
        m_window = std::make_unique<MainWindow>();
        m_window->resize(600, 900);
        m_window->show();
        // Only a warning: the test goes on, and its own checks decide the result.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("the test window was not exposed");
    }
    ~TilesFixture()
    {
        // The window goes first, so its widgets are gone before the factories and routes are
        // changed under them.
        m_window.reset();
        HomePanels::restoreDefaults();
        TilePickers::restoreDefaults();
        AdaptiveLayoutRoute::instance().reset();
        RouteRegistry::instance().restoreDefaults();
        shortcutsEditMode = false;
        // Runs the event loop for a moment, so that deferred deletes and late replies are handled
        // while the base fixture still exists.
        QTest::qWait(100);
    }

    // The simulator's tax labels: Ђ 20 %, Е 10 %, Г 0 %, А 0 %.
    static Status fiscalStatus()
    {
        TaxCategory vat;
        vat.name = QStringLiteral("ПДВ");
        vat.taxRates = { TaxRate { 20, QStringLiteral("Ђ") }, TaxRate { 10, QStringLiteral("Е") } };
        TaxCategory none;
        none.name = QStringLiteral("Без ПДВ");
        none.taxRates = { TaxRate { 0, QStringLiteral("Г") }, TaxRate { 0, QStringLiteral("А") } };
        TaxRateGroup group;
        group.groupId = 1;
        group.taxCategories = { vat, none };
        Status status;
        status.currentTaxRates = group;
        return status;
    }

    // Stands in for a picker: like the real ones, its search field takes the keyboard as the sheet
    // shows, so that it rests on a named control while the sheet is open.
    static QWidget* pickerDouble(const QString& name)
    {
        auto* picker = new QWidget;
        picker->setObjectName(name);
        auto* search = new QLineEdit(picker);
        search->setAccessibleName(name);
        // Focus given to the picker goes on to its search field.
        picker->setFocusProxy(search);
        return picker;
    }

    Navigator* navigator() { return m_window->navigator(); }
    MainWindow& window() { return *m_window; }

    // Every stored tile removed (the tiles inside groups go with them).
    void clearTiles() { sim().server().context().store.exec(QStringLiteral("DELETE FROM shortcuts")); }

    QList<Article> articles() { return await(PosMwUtils::searchArticles(SearchRequest {})); }
    QList<Category> categories() { return await(PosMwUtils::getCategories()); }

    // The reply is unwrapped without a check, so the add must succeed. The returned tile carries
    // the id from the server, which callers use as parentId for tiles inside a group.
    Shortcut store(Shortcut tile) { return *await(PosMwUtils::addShortcut(std::move(tile))); }
    Shortcut storeArticleTile(const Article& article, qint64 position, std::optional<double> quantity,
        std::optional<qint64> parentId = std::nullopt)
    {
        Shortcut tile;
        tile.articleUuid = article.uuid;
        tile.name = article.name;
        tile.position = position;
        tile.quantity = quantity;
        tile.parentId = parentId;
        tile.color = QStringLiteral("ff2196f3");
        return store(tile);
    }
    Shortcut storeGroup(const QString& name, qint64 position, std::optional<qint64> parentId = std::nullopt)
    {
        Shortcut tile;
        // Empty but set, which marks a group; an absent value would be read as a category tile.
        tile.articleUuid = QString();
        tile.name = name;
        tile.position = position;
        tile.parentId = parentId;
        return store(tile);
    }
    // Without a parent this lists the top level only; tiles inside a group need the group's id.
    QList<Shortcut> tiles(std::optional<qint64> parentId = std::nullopt)
    {
        return await(PosMwUtils::getShortcuts(parentId));
    }

    // The grid in the window, its first load done.
    MostCommon* openGrid(int width = 600)
    {
        auto* grid = new MostCommon;
        // Listens before the push, so that a load started by showing the grid is not missed.
        QSignalSpy loaded(grid, &MostCommon::reloaded);
        navigator()->push(grid);
        m_window->resize(width, 900);
        if (!loaded.wait(15000))
            qWarning("the grid did not load");
        QApplication::processEvents();
        return grid;
    }
    // Counts a reload that ends after this call, so call it right after the step that starts one,
    // with no event loop run in between.
    static bool waitReload(MostCommon* grid)
    {
        QSignalSpy loaded(grid, &MostCommon::reloaded);
        return loaded.wait(15000);
    }

    // A click in the middle of cell `cell` (from 1).
    static void clickCell(MostCommon* grid, int cell)
    {
        ShortcutGridView* view = grid->view();
        // The cell's rectangle is in viewport coordinates, so the cell is scrolled into view
        // before its centre is clicked. Cell 1 is row 0.
        view->scrollTo(view->model()->index(cell - 1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(cell - 1).center());
    }

    // Searches the overlays in order, in each the descendants before the widget itself, and gives
    // null when there is no match. With QWidget as the type it simply tells whether an overlay is
    // open.
    template <class T> T* overlay() const
    {
        for (QWidget* w : m_window->navigator()->overlays()) {
            if (auto* found = w->findChild<T*>())
                return found;
            if (auto* found = qobject_cast<T*>(w))
                return found;
        }
        return nullptr;
    }

    // The add requests recorded by the simulator; those made by store() are among them, so a test
    // that stored tiles first has to allow for these.
    QList<mwsim::JournalEntry> tilePosts() const
    {
        return requests(QStringLiteral("articles/shortcuts"), QStringLiteral("POST"));
    }

    QList<Item> lineDialogs;
    QList<std::pair<bool, bool>> lineDialogFlags;
    // These three stay empty until the matching picker has been opened, and a later opening
    // replaces them.
    TilePickers::CategoryCallback pickCategory;
    TilePickers::ArticleCallback pickArticle;
    TilePickers::ArticleCallback createdArticle;

private:
    std::unique_ptr<MainWindow> m_window;
};
