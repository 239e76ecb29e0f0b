#include "layouts/home_page.h"

#include "adaptive_scaffold/breakpoints.h"
#include "keyboard/tab_chain.h"
#include "layouts/home_geometry.h"
#include "layouts/home_panels.h"
#include "layouts/home_preferences.h"
#include "layouts/horizontal_swipe_detector.h"
#include "localization/theme_applier.h"
#include "screens/sales/scan_redirect.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/scale.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kHelpAnchor = QStringLiteral("unos-računa");

void retire(QPointer<QWidget>& widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
    widget = nullptr;
}

// Logical size of the window the page shows in.
QSizeF windowSize(const QWidget* page)
{
    const QWidget* window = page->window();
    return { WidthPlatformBreakpoint::windowWidth(page), window->height() / Scale::factor() };
}

// One control of three segments: the chosen one filled with the primary colour; the focused one
// ringed in the text colour, which stands out from the fill and from the white alike.
QString segmentStyle()
{
    const ColorScheme& scheme = theme_applier::activeTheme().colorScheme;
    return QStringLiteral("QPushButton#homeSegment { background: white; color: %1;"
                          " border: 1px solid %1; border-radius: 0; padding: 4px; }"
                          " QPushButton#homeSegment:checked { background: %1; color: white; }"
                          " QPushButton#homeSegment:focus { border: 2px solid %2; padding: 3px; }")
        .arg(scheme.primary.name(), QColor(theme_applier::activeTheme().textColor.rgb()).name());
}

} // namespace

HomePage::HomePage(QWidget* parent)
    : QWidget(parent)
    , m_segmentBar(new QWidget(this))
    , m_segments(new QButtonGroup(this))
    , m_panelArea(new QWidget(this))
    , m_panelLayout(new QVBoxLayout(m_panelArea))
    , m_footer(new QHBoxLayout)
{
    setObjectName(QStringLiteral("homePage"));

    // The app bar: the segmented control and the help icon beside it.
    auto* appBar = new QWidget(this);
    appBar->setObjectName(QStringLiteral("homePageBar"));
    appBar->setFixedHeight(Scale::px(50));
    auto* barLayout = new QHBoxLayout(appBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    m_segmentBar->setObjectName(QStringLiteral("homeSegments"));
    auto* segmentLayout = new QHBoxLayout(m_segmentBar);
    segmentLayout->setContentsMargins(Scale::px(4), Scale::px(6), Scale::px(4), Scale::px(6));
    segmentLayout->setSpacing(0);
    const QStringList keys { QStringLiteral("input"), QStringLiteral("mostCommon"), QStringLiteral("list") };
    for (int i = 0; i < keys.size(); ++i) {
        auto* segment = new QPushButton(translate(keys.at(i)), m_segmentBar);
        segment->setObjectName(QStringLiteral("homeSegment"));
        segment->setCheckable(true);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_segments->addButton(segment, i);
        segmentLayout->addWidget(segment);
    }
    m_segments->setExclusive(true);
    m_segmentBar->setStyleSheet(segmentStyle());
    // Whichever way a segment is checked (a tap, an arrow key, a swipe, a scan), its panel shows.
    connect(m_segments, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked)
            return;
        keepTabStopOnChecked();
        showPanel(id);
    });
    barLayout->addWidget(m_segmentBar);
    barLayout->addStretch();
    barLayout->addWidget(HomePanels::helpIcon(kHelpAnchor));

    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* swipe = new HorizontalSwipeDetector(m_panelArea);
    connect(swipe, &HorizontalSwipeDetector::dragEnded, this, &HomePage::onHorizontalDragEnd);

    m_footer->setContentsMargins(Scale::px(20), Scale::px(5), Scale::px(20), Scale::px(7));
    m_footer->setSpacing(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(appBar);
    layout->addWidget(m_panelArea, 1);
    layout->addLayout(m_footer);

    rebuildPanel();
    rebuildFooter();
    // A scan while the tiles or the article list show brings the bill entry back to take it; the
    // entry's own redirect serves while it shows.
    new ScanRedirect(this, [this]() -> QWidget* {
        if (m_topIndex == 0)
            return nullptr;
        setTopIndex(0);
        return m_panel;
    });
}

void HomePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_initialised)
        return;
    m_initialised = true;
    initTabIndex();
}

void HomePage::initTabIndex()
{
    m_topIndex = home_preferences::homeTabIndex().value_or(0);
    m_isHoreca = DataService::instance().isHorecaEnabled();
    rebuildPanel();
    rebuildFooter();
}

void HomePage::setTopIndex(int index)
{
    // Through the segmented control, so that its checked segment is the panel shown.
    if (QAbstractButton* segment = m_segments->button(index); segment && !segment->isChecked()) {
        segment->setChecked(true);
        return;
    }
    showPanel(index);
}

void HomePage::showPanel(int index)
{
    if (index == m_topIndex && m_panel)
        return;
    m_topIndex = index;
    rebuildPanel();
}

void HomePage::keepTabStopOnChecked()
{
    // Tab enters an exclusive group at the segment that last held the keyboard, which a panel
    // brought up some other way leaves on a segment no longer checked. The checked one is the
    // bar's only Tab stop; a tap still focuses any, and the arrow keys still move along them.
    QAbstractButton* stop = m_segments->checkedButton();
    if (!stop)
        stop = m_segments->button(0);
    for (QAbstractButton* segment : m_segments->buttons())
        segment->setFocusPolicy(segment == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void HomePage::onHorizontalDragEnd(double velocity)
{
    if (velocity == 0)
        return;
    const bool leftward = velocity < 0;
    switch (m_topIndex) {
    case 0:
        if (leftward)
            setTopIndex(1);
        break;
    case 1:
        setTopIndex(leftward ? 2 : 0);
        break;
    case 2:
        if (!leftward)
            setTopIndex(1);
        break;
    default:
        break;
    }
}

void HomePage::rebuildPanel()
{
    retire(m_panelHolder);
    QWidget* content = nullptr;
    QMargins margins;
    switch (m_topIndex) {
    case 1:
        content = HomePanels::mostCommon();
        margins = Scale::margins(10, 10, 10, 0);
        break;
    case 2:
        content = HomePanels::articlesList(true, &HomePanels::addCreatedArticle);
        margins = Scale::margins(10, 0, 10, 0);
        break;
    default:
        content = HomePanels::inputBill();
        break;
    }
    auto* holder = new QWidget(m_panelArea);
    holder->setObjectName(QStringLiteral("homePanel"));
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(margins);
    holderLayout->addWidget(content);
    m_panelLayout->addWidget(holder);
    holder->show();
    m_panelHolder = holder;
    m_panel = content;
    // A panel made anew (the stored one at start) checks its segment; its toggle finds it shown.
    if (QAbstractButton* segment = m_segments->button(m_topIndex))
        segment->setChecked(true);
    else if (QAbstractButton* checked = m_segments->checkedButton()) {
        m_segments->setExclusive(false);
        checked->setChecked(false);
        m_segments->setExclusive(true);
        m_segmentBar->setStyleSheet(segmentStyle());
    }
    keepTabStopOnChecked();
    chainFooterAfterPanel();
}

void HomePage::chainFooterAfterPanel()
{
    // A panel made anew joins the focus chain last, after the foot's buttons: Tab would reach the
    // total before the bill entry above it. The foot goes back after the panel's last stop.
    if (!m_panelHolder || !m_mainButton)
        return;
    const QList<QWidget*> stops = tabStopsIn(m_panelHolder);
    if (stops.isEmpty())
        return;
    // The panel's last stop in chain order, which its own ordering may have changed.
    QWidget* last = stops.constLast();
    for (QWidget* next = m_panelHolder->nextInFocusChain(); next != m_panelHolder; next = next->nextInFocusChain()) {
        if (stops.contains(next))
            last = next;
    }
    QList<QWidget*> foot { m_mainButton };
    if (m_horecaButton)
        foot << m_horecaButton;
    chainAfter(last, foot);
}

void HomePage::rebuildFooter()
{
    const QSizeF window = windowSize(this);
    const double buttonWidth = home_geometry::mainButtonWidth(window.width(), m_isHoreca);
    const double horecaHeight = home_geometry::horecaButtonHeight(window.height());
    // The buttons are made once (again only when hospitality comes or goes); a new window size
    // only sizes them.
    if (!m_mainButton || m_footerHoreca != m_isHoreca) {
        m_footerHoreca = m_isHoreca;
        retire(m_mainButton);
        retire(m_horecaButton);
        while (QLayoutItem* item = m_footer->takeAt(0))
            delete item;
        m_mainButton = HomePanels::mainButton(buttonWidth);
        m_footer->addWidget(m_mainButton);
        m_mainButton->show();
        if (m_isHoreca) {
            m_horecaButton = HomePanels::horecaButton(horecaHeight, std::nullopt, false);
            m_footer->addStretch();
            m_footer->addWidget(m_horecaButton);
            m_horecaButton->show();
        }
        chainFooterAfterPanel();
    } else {
        m_mainButton->setFixedWidth(Scale::px(buttonWidth));
        if (m_horecaButton)
            m_horecaButton->setFixedHeight(Scale::px(horecaHeight));
    }
    sizeBar();
}

void HomePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuildFooter();
}

void HomePage::sizeBar()
{
    m_segmentBar->setFixedWidth(std::max(0, Scale::px(windowSize(this).width() - 54)));
}
