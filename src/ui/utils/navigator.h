#pragma once

#include "utils/overlay_route.h"
#include "utils/route_registry.h"

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <vector>

// The page stack of the window. Pages are full-window screens, one above the other; overlays
// (dialogs, sheets, the loading spinner) lie above every page, newest on top. Each page and
// each overlay is known by its widget, so that one can be removed without touching the others:
// hiding the spinner never closes an alert above it.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // The navigator that holds `widget`, or the root one when `widget` is outside any.
    static Navigator* of(const QWidget* widget);
    // The navigator of the main window: where services without a screen show their messages.
    static Navigator* root();
    static void setRoot(Navigator* navigator);

    // Pages. The navigator takes ownership of every page it is given.
    void push(QWidget* page);
    // Builds the route `name` from the RouteRegistry; false, and nothing opens, for an unknown name.
    bool pushNamed(const QString& name, const RouteArguments& arguments = {});
    // Puts `page` in place of the top page (the screens that leave only forward).
    void pushReplacement(QWidget* page);
    bool pushReplacementNamed(const QString& name, const RouteArguments& arguments = {});
    // Removes the top page; the last page stays.
    void pop();
    // Removes `page` wherever it stands; false when it is not a page of this navigator.
    bool removePage(QWidget* page);
    QWidget* currentPage() const;
    int pageCount() const;
    QList<QWidget*> pages() const;

    // Overlays. The navigator takes ownership of `content`; `content` is the overlay's identity.
    void showOverlay(QWidget* content, const OverlayOptions& options = {});
    // Removes the overlay of `content` and deletes it; false when no such overlay shows.
    bool removeOverlay(QWidget* content);
    QList<QWidget*> overlays() const;
    int overlayCount() const { return static_cast<int>(m_overlays.size()); }
    // The layer the keyboard belongs to: the topmost overlay that takes the keyboard, else the
    // current page (beneath a spinner, the keyboard stays where the wait began).
    QWidget* keyboardLayer() const;
    // A wait (the loading spinner) shows over the layer of the window that holds `control`: where
    // the keyboard goes next is known once the wait is over.
    static bool waitShowsOver(const QWidget* control);

Q_SIGNALS:
    void pagesChanged();
    void overlaysChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void forgetOverlay(OverlayRoute* route);
    void rememberOpener(QWidget* page, QWidget* opener);
    // Forgets `page`'s opener and returns it.
    QWidget* takeOpener(QWidget* page);
    // The keyboard goes to what now lies on top: `opener` when it is still there, else the
    // overlay's or page's first control.
    void focusTop(QWidget* opener);

    QStackedWidget* m_stack;
    std::vector<QPointer<OverlayRoute>> m_overlays;
    // Who opened each page: the keyboard goes back there when the page is removed.
    struct PageOpener {
        QPointer<QWidget> page;
        QPointer<QWidget> opener;
    };
    std::vector<PageOpener> m_pageOpeners;
};
