#pragma once

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QVBoxLayout;

// The home screen of the small layout: one panel at a time (bill entry, shortcut tiles or article
// list) chosen by a segmented control or by a sideways swipe, with the bill total button at the foot
// and, with hospitality positions on, the positions button beside it.
class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(QWidget* parent = nullptr);

    int topIndex() const { return m_topIndex; }
    // Checks the segment of panel `index`, which brings the panel up.
    void setTopIndex(int index);
    bool isHoreca() const { return m_isHoreca; }
    QWidget* panel() const { return m_panel; }
    QButtonGroup* segments() const { return m_segments; }

    // A horizontal drag ended with `velocity` (negative leftward, 0 at rest).
    void onHorizontalDragEnd(double velocity);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initTabIndex();
    void showPanel(int index);
    void keepTabStopOnChecked();
    void rebuildPanel();
    void rebuildFooter();
    void chainFooterAfterPanel();
    void sizeBar();

    int m_topIndex = 0;
    bool m_isHoreca = false;
    bool m_initialised = false;
    QWidget* m_segmentBar;
    QButtonGroup* m_segments;
    QWidget* m_panelArea;
    QVBoxLayout* m_panelLayout;
    QPointer<QWidget> m_panelHolder;
    QPointer<QWidget> m_panel;
    QHBoxLayout* m_footer;
    QPointer<QWidget> m_mainButton;
    QPointer<QWidget> m_horecaButton;
    bool m_footerHoreca = false;
};
