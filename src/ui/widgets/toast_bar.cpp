/*
 * Lays out a wrapping, selectable message beside a close button and paints the coloured bar behind
 * them itself. The button only emits closeRequested(); the bar neither hides nor deletes itself,
 * so whoever shows it has to take it away.
 */
#include "widgets/toast_bar.h"

#include "utils/icons.h"
#include "utils/scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

ToastBar::ToastBar(const QString& message, const QColor& color, QWidget* parent)
    : QFrame(parent)
    , m_color(color)
    , m_label(new QLabel(message, this))
{
    setObjectName(QStringLiteral("toastBar"));
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = m_label->font();
    font.setPixelSize(Scale::fontPx(14));
    m_label->setFont(font);

    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("toastClose"));
    close->setIcon(Icons::icon(QStringLiteral("close"), Qt::white, 20));
    close->setIconSize(Scale::size(20, 20));
    // A click on the button leaves the keyboard focus where the user was working.
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, &ToastBar::closeRequested);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Scale::margins(16, 8, 8, 8));
    layout->setSpacing(Scale::px(8));
    // The stretch gives spare width to the message and keeps the button at the right edge.
    layout->addWidget(m_label, 1);
    layout->addWidget(close, 0, Qt::AlignVCenter);
}

QString ToastBar::message() const
{
    return m_label->text();
}

void ToastBar::paintEvent(QPaintEvent*)
{
    // QFrame's own painting is not called; the corners outside the rounded path stay unpainted
    // here.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal radius = Scale::exact(4);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, m_color);
}
