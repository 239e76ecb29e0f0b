#pragma once

#include <QWidget>

class HtmlView;
class ViewerAppBar;

// The page of the route "help": a title bar "help" above a web view that offers the
// documentation's start page; the link opens it in the system browser.
class HelpPage : public QWidget {
    Q_OBJECT
public:
    explicit HelpPage(QWidget* parent = nullptr);

    ViewerAppBar* appBar() const { return m_bar; }
    HtmlView* view() const { return m_view; }

private:
    ViewerAppBar* m_bar;
    HtmlView* m_view;
};
