#include "widgets/modal_sheet.h"

#include "widgets/primitives/close_indicator.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

ModalSheet::HelpIconFactory& helpFactory()
{
    static ModalSheet::HelpIconFactory factory;
    return factory;
}

} // namespace

void ModalSheet::setHelpIconFactory(HelpIconFactory factory)
{
    helpFactory() = std::move(factory);
}

ModalSheet::ModalSheet(QWidget* content, const QString& anchor, std::optional<QColor> backgroundColor, QWidget* parent)
    : QWidget(parent)
    , m_panel(new QWidget(this))
    , m_content(content)
{
    setObjectName(QStringLiteral("modalSheet"));
    m_panel->setObjectName(QStringLiteral("modalSheetPanel"));
    const QColor background = backgroundColor.value_or(palette().color(QPalette::Window));
    m_panel->setStyleSheet(QStringLiteral("#modalSheetPanel { background: %1; border-top-left-radius: 15px;"
                                          " border-top-right-radius: 15px; }")
                               .arg(background.name(QColor::HexArgb)));
    m_panel->setAttribute(Qt::WA_StyledBackground);

    if (!anchor.isEmpty() && helpFactory())
        m_help = helpFactory()(anchor);
    // With a help icon at the right, the bar starts as far in from the left so it stays centred.
    m_close = new CloseIndicator(m_help ? kHelpIconWidth : 0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_close, 1);
    if (m_help) {
        m_help->setFixedWidth(kHelpIconWidth);
        top->addWidget(m_help);
    }
    auto* scroll = new QScrollArea;
    // It only holds controls: the keyboard goes to them, and the frame shows no focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setObjectName(QStringLiteral("modalSheetScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    column->addWidget(scroll, 1);
    // The navigator focuses the sheet it shows: the keyboard belongs to the content (and whatever
    // the content names as its own focus), so its Enter, Escape and Tab work without a click.
    setFocusProxy(content);
}

void ModalSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int panelWidth = qMin(width(), kMaxWidth);
    m_panel->setGeometry((width() - panelWidth) / 2, 0, panelWidth, height());
}

void ModalSheet::mousePressEvent(QMouseEvent* event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        Q_EMIT outsidePressed();
}
