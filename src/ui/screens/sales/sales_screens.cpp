#include "screens/sales/sales_screens.h"

#include "layouts/home_panels.h"
#include "screens/sales/input_bill.h"
#include "screens/sales/main_button.h"
#include "screens/sales/tiles/most_common.h"

void installSalesScreens()
{
    HomePanels::Factories& panels = HomePanels::factories();
    panels.inputBill = []() -> QWidget* { return new InputBill; };
    panels.mainButton = [](double width) -> QWidget* { return new MainButton(width); };
    panels.mostCommon = []() -> QWidget* { return new MostCommon; };
}
