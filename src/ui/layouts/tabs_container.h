#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;
class QToolButton;

// The tabbed lists of the wide home layouts: shortcut tiles, the article list and, with hospitality
// positions on and the bill entry hidden, the open accounts. On the large layout with the
// "expandableOnLarge" home theme an arrow before the tabs hides or shows the bill-entry panel.
class TabsContainer : public QWidget {
    Q_OBJECT
public:
    explicit TabsContainer(QWidget* parent = nullptr);

    int tabCount() const;
    int currentTab() const;
    QTabBar* tabBar() const { return m_tabBar; }
    QStackedWidget* views() const { return m_views; }
    // Nullptr when the arrow is not shown.
    QToolButton* hideArrow() const { return m_arrow; }
    // Room kept free at the right end of the tab bar.
    void setTrailingInset(int pixels);
    // Keeps the tab bar clear of a help icon that stands over its right end (the home layouts put
    // theirs at the top right of the window's content).
    void fitUnderHelpIcon();
    bool showInputBill() const { return m_showInputBill; }
    bool showPositions() const { return m_showPositions; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initTabIndex();
    void toggleInputBill();

    bool m_showInputBill;
    bool m_showPositions;
    bool m_initialised = false;
    QTabBar* m_tabBar;
    QStackedWidget* m_views;
    QToolButton* m_arrow = nullptr;
    class QHBoxLayout* m_header = nullptr;
};
