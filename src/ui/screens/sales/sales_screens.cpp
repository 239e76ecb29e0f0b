#include "screens/sales/sales_screens.h"

#include "layouts/home_panels.h"
#include "screens/sales/input_bill.h"
#include "screens/sales/main_button.h"
#include "widgets/articles/articles_list.h"

void installSalesScreens()
{
    HomePanels::Factories& panels = HomePanels::factories();
    panels.inputBill = []() -> QWidget* { return new InputBill; };
    panels.mainButton = [](double width) -> QWidget* { return new MainButton(width); };
    panels.articlesList = [](bool addToBill, HomePanels::ArticleCallback onCreated) -> QWidget* {
        ArticlesList::Options options;
        options.addToBill = addToBill;
        options.onCreated = std::move(onCreated);
        return new ArticlesList(std::move(options));
    };
}
