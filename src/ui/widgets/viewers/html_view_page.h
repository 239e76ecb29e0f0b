#pragma once

#include "widgets/viewers/viewer_menus.h"

#include <QWidget>

#include <functional>

class HtmlView;
class QToolButton;
class ViewerAppBar;

// A page that shows a receipt rendered as HTML (markup only), framed by a thin grey border, with
// the caller's actions menu in the title bar. It takes its text when it is made.
class HtmlViewPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString html;
        ViewerMenuItems menuItems;
        std::function<void(const QString& value, QWidget* page)> onSelected;
        // Accepted for symmetry with the PDF page; never called.
        std::function<void(int index)> onSelectedAttachment;
        QString reportName;
    };

    explicit HtmlViewPage(Options options, QWidget* parent = nullptr);

    ViewerAppBar* appBar() const { return m_bar; }
    QToolButton* actionsMenuButton() const { return m_actions; }
    HtmlView* view() const { return m_controller; }

private:
    Options m_options;
    ViewerAppBar* m_bar;
    QToolButton* m_actions = nullptr;
    HtmlView* m_controller;
};
