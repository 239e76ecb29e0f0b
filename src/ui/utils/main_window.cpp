/*
 * Hosts the Navigator as central widget and registers it as root while the window lives.
 */
#include "utils/main_window.h"

#include "keyboard/tab_chain.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "utils/toast_presenter.h"

MainWindow::MainWindow(const QString& title, QWidget* parent)
    : QMainWindow(parent)
    , m_navigator(new Navigator(this))
{
    setWindowTitle(title);
    setCentralWidget(m_navigator);
    ToastPresenter::attach(m_navigator);
    Navigator::setRoot(m_navigator);
    setMinimumWidth(Scale::px(450));
    resize(1280, 800);
}

MainWindow::~MainWindow()
{
    // A root set by someone else in the meantime stays.
    if (Navigator::root() == m_navigator)
        Navigator::setRoot(nullptr);
}

bool MainWindow::focusNextPrevChild(bool next)
{
    // Qt's own order applies only when the chain call returns false.
    return focusNeighbourInChain(this, next) || QMainWindow::focusNextPrevChild(next);
}
