#pragma once

#include "utils/large_route.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// The secondary pane of the large layout: the route service's current page. A full page fills the
// pane alone; any other page sits in the pane's frame: a white surface with an app bar holding the
// back or close button and the page's window title (when it sets one), and the page centred below
// it, at most 500 wide, scrolling. Each has a message area of its own, so that toasts raised inside
// show in the pane.
//
// The pages belong to the route service: the pane only shows them, and hands the page back when it
// stops showing it (a page lower in the history, or a pane that goes with a change of width).
class SecondaryPane : public QWidget {
    Q_OBJECT
public:
    explicit SecondaryPane(QWidget* parent = nullptr);
    ~SecondaryPane() override;

    // Shows the route service's current page; called on every redraw of the shell.
    void refresh();

    QWidget* shownPage() const { return m_page; }
    QWidget* frame() const { return m_frame; }
    QWidget* leadingButton() const { return m_leading; }
    // The framed page's title in the app bar; nullptr for a full page.
    QLabel* titleLabel() const { return m_title; }

protected:
    // Escape that no control of the page took closes the page, as its back or close button does.

private:
    void release();
    void showFullPage(QWidget* page);
    void showFramed(QWidget* page);

    QVBoxLayout* m_layout;
    QPointer<QWidget> m_page;
    bool m_pageFull = false;
    QPointer<QWidget> m_frame; // the framed surface, or the full page's host
    QPointer<QWidget> m_pageHolder; // where a framed page sits
    QPointer<QWidget> m_leading;
    QPointer<QWidget> m_appBar;
    QPointer<QLabel> m_title;
};
