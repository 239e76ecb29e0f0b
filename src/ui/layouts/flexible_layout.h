#pragma once

#include "adaptive_scaffold/adaptive_scaffold.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class AdaptiveLayout;

// The frame of the shell, arranged by the window's width: below 750 the body over the bottom
// navigation bar; from 750 the navigation rail beside the body; from 1020 a rail that can be widened
// and, outside the home menu, the secondary pane beside the body. The body is the screen of the
// selected main menu. Redraws whenever the route service or the status channel notifies.
class FlexibleLayout : public QWidget {
    Q_OBJECT
public:
    enum SizeClass { small = 0, medium = 1, large = 2 };

    static constexpr double kMediumWidth = 750;
    static constexpr double kLargeWidth = 1020;
    static constexpr double kBodyRatio = 0.4;

    explicit FlexibleLayout(std::optional<int> selectedIndex, QWidget* parent = nullptr);

    QList<NavigationDestination> destinations() const;
    // The body of the selected menu for a width class; `reuse` is the body that shows, kept when it
    // is the same screen.
    QWidget* getBody(SizeClass size, QWidget* reuse) const;
    void onDestinationSelected(int index, bool enabled);

    bool isExtended() const { return m_extended; }
    void setExtended(bool extended);
    AdaptiveLayout* adaptiveLayout() const { return m_layout; }

    // Picks every slot again for the current width and state.
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The rail's labels and tips are made from the language of the time: they are made again.
    void changeEvent(QEvent* event) override;

private:
    SlotLayoutConfig::Builder railBuilder(bool large);
    void scheduleRebuild();

    std::optional<int> m_selectedIndex;
    AdaptiveLayout* m_layout;
    bool m_extended = false;
    bool m_started = false;
    bool m_rebuildPending = false;
};
