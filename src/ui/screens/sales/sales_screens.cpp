/*
 * Fills the factory tables of HomePanels and TilePickers with lambdas that build the concrete
 * sales widgets. Installing builds no widget: a lambda makes a new one, without a parent, when it
 * is called, so its caller has to take ownership. The installer must therefore run before a layout
 * asks for one of these panels.
 */
#include "screens/sales/sales_screens.h"

#include "layouts/home_panels.h"
#include "layouts/tile_pickers.h"
#include "screens/sales/input_bill.h"
#include "screens/sales/main_button.h"
#include "screens/sales/positions/horeca_button.h"
#include "screens/sales/positions/horeca_label.h"
#include "screens/sales/positions/horeca_positions.h"
#include "screens/sales/tiles/most_common.h"
#include "widgets/articles/articles_list.h"

void installSalesScreens()
{
    HomePanels::Factories& panels = HomePanels::factories();
    panels.inputBill = []() -> QWidget* { return new InputBill; };
    panels.mainButton = [](double width) -> QWidget* { return new MainButton(width); };
    panels.mostCommon = []() -> QWidget* { return new MostCommon; };
    panels.articlesList = [](bool addToBill, HomePanels::ArticleCallback onCreated) -> QWidget* {
        ArticlesList::Options options;
        options.addToBill = addToBill;
        // The callback is the lambda's own by-value parameter, so moving it out leaves the stored
        // factory usable for the next call.
        options.onCreated = std::move(onCreated);
        return new ArticlesList(std::move(options));
    };
    // The shortcut grid's article picker: a tap hands the article over.
    TilePickers::factories().articlePicker = [](TilePickers::ArticleCallback onSelect,
                                                 TilePickers::ArticleCallback onCreated) -> QWidget* {
        ArticlesList::Options options;
        // Unlike the panel factory above, the picker sets onSelect, through which the chosen
        // article gets back to the caller.
        options.onSelect = std::move(onSelect);
        options.addToBill = true;
        options.onCreated = std::move(onCreated);
        return new ArticlesList(std::move(options));
    };
    panels.horecaPositions = []() -> QWidget* { return new HorecaPositions; };
    panels.horecaButton = [](double height, std::optional<double> width, bool showName) -> QWidget* {
        return new HorecaButton(height, width, showName);
    };
    panels.horecaLabel = []() -> QWidget* { return new HorecaLabel; };
}
