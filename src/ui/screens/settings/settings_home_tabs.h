#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

// The home screen's start tab ("homeTabIndex"): a row of bordered tabs, "input" (0, only on screens
// narrower than the mobile breakpoint), "mostCommon" (1) and "list" (2); the current one bold in the
// primary colour. With the key absent the first offered tab is current. A tap stores its index.
class SettingsHomeTabs : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMobileWidth = 635;

    explicit SettingsHomeTabs(QWidget* parent = nullptr);

    // The index shown as current: the stored one, else 0 below the breakpoint and 1 above.
    int currentIndex() const;
    bool isNarrow() const;
    QPushButton* tab(int index) const;
    void refresh();

protected:
    void changeEvent(class QEvent* event) override;
    void resizeEvent(class QResizeEvent* event) override;

private:
    QList<QPushButton*> m_tabs;
};
