#include "utils/main_window.h"

#include "utils/focus_in_view.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "utils/tab_chain.h"
#include "utils/toast_presenter.h"
#include "widgets/primitives/popup_menu_accessible.h"
#include "widgets/primitives/view_focus_ring.h"

MainWindow::MainWindow(const QString& title, QWidget* parent)
    : QMainWindow(parent)
    , m_navigator(new Navigator(this))
{
    popup_menu_accessible::install();
    view_focus_ring::install();
    focus_in_view::install();
    setWindowTitle(title);
    setCentralWidget(m_navigator);
    ToastPresenter::attach(m_navigator);
    Navigator::setRoot(m_navigator);
    setMinimumWidth(Scale::px(450));
    resize(1280, 800);
}

MainWindow::~MainWindow()
{
    if (Navigator::root() == m_navigator)
        Navigator::setRoot(nullptr);
}

bool MainWindow::focusNextPrevChild(bool next)
{
    return focusNeighbourInChain(this, next) || QMainWindow::focusNextPrevChild(next);
}
