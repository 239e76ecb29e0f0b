/*
 * Turns taps, long presses, the print key and the send menu into calls on one PrintRoad.
 * m_printEnabled is the shared state: it is handed to the road with each press, and refresh()
 * derives the button's icon, text and menu arrow from it. Whether a press is dropped because a
 * road is running is decided by the road, not here.
 */
#include "screens/invoice/print_panel.h"

#include "screens/invoice/long_press_button.h"
#include "screens/invoice/print_road.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

// The road becomes a child of `panel` when there is one, so its lifetime follows the panel and not
// this widget.
PrintPanel::PrintPanel(QWidget* panel, bool printEnabled, double width, QWidget* parent)
    : QWidget(parent)
    , m_road(new PrintRoad(panel ? panel : this))
    , m_printEnabled(printEnabled)
    , m_button(new LongPressButton)
    , m_menuButton(new QToolButton)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("printPanel"));
    if (!panel)
        m_road->setParent(this);
    m_button->setObjectName(QStringLiteral("printButton"));
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_menuButton->setObjectName(QStringLiteral("printMenuButton"));
    m_menuButton->setFocusPolicy(Qt::StrongFocus);
    m_menuButton->setIcon(Icons::icon(QStringLiteral("arrow_drop_down"), Qt::white, 24));
    m_menuButton->setIconSize(Scale::size(24, 24));
    m_menuButton->setAccessibleName(translate(QStringLiteral("sendOptions")));
    m_menu->setAccessibleName(m_menuButton->accessibleName());

    QAction* email = m_menu->addAction(Icons::icon(QStringLiteral("email"), palette().color(QPalette::Text), 20),
                                       translate(QStringLiteral("invoiceToEmail")));
    email->setObjectName(QStringLiteral("sendOptionEmail"));
    email->setData(QStringLiteral("email"));
    m_menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: %1px; }").arg(Scale::px(48) - Scale::px(12)));
    connect(email, &QAction::triggered, this, [this] { m_road->sendAsEmail(); });
    // popup() returns at once, unlike exec(). It wants screen coordinates, so the button's lower
    // left corner is mapped.
    connect(m_menuButton, &QToolButton::clicked, this, [this] {
        m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
    });

    connect(m_button, &LongPressButton::tapped, this, &PrintPanel::tapped);
    // The flag is read at the moment of the press, so setPrintEnabled() needs no reconnecting.
    connect(m_button, &LongPressButton::longPressed, this, [this] { m_road->press(m_printEnabled); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Both buttons were created without a parent; adding them to this layout makes the widget
    // their owner.
    row->addWidget(m_button, 1);
    row->addWidget(m_menuButton);
    setFixedHeight(Scale::px(kHeight));
    m_button->setFixedHeight(Scale::px(kHeight));
    m_menuButton->setFixedSize(Scale::px(kHeight), Scale::px(kHeight));
    setPanelWidth(width);
    refresh();
}

void PrintPanel::setPrintEnabled(bool enabled)
{
    // refresh() repolishes the button, which is wasted work when nothing changed.
    if (m_printEnabled == enabled)
        return;
    m_printEnabled = enabled;
    refresh();
}

void PrintPanel::setPanelWidth(double width)
{
    setFixedWidth(Scale::px(width));
}

void PrintPanel::printKeyPressed()
{
    m_road->press(m_printEnabled);
}

void PrintPanel::tapped()
{
    const DataService& ds = DataService::instance();
    // The preference reads "disabled" only when taps may print.
    if (ds.prefs && !ds.prefs->isOn(pref::longPressPrint)) {
        m_road->press(m_printEnabled);
        return;
    }
    showToast(translate(QStringLiteral("longPresAlert")), ToastOptions().inContext(this).withType(ToastType::warning));
}

void PrintPanel::refresh()
{
    const QString icon = m_printEnabled ? QStringLiteral("print") : QStringLiteral("email");
    m_button->setIcon(Icons::icon(icon, Qt::white, 20));
    m_button->setText(translate(m_printEnabled ? QStringLiteral("print") : QStringLiteral("email")));
    m_button->setProperty("withMenu", m_printEnabled);
    m_menuButton->setVisible(m_printEnabled);
    // Qt does not re-evaluate style sheet rules when a dynamic property changes; unpolish and
    // polish make a rule on "withMenu" take effect.
    style()->unpolish(m_button);
    style()->polish(m_button);
}
