#include "widgets/primitives/action_buttons.h"

#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QEvent>
#include <QPushButton>

ActionButtons::ActionButtons(std::function<void()> onOk, std::optional<QString> okText, std::function<void()> onCancel,
                             std::optional<QString> cancelText, QString okIcon, QString cancelIcon, QWidget* parent)
    : QWidget(parent)
    // "OK" is the same in every language and stays untranslated.
    , m_ok(new QPushButton(Icons::icon(okIcon, Qt::white, 18), okText.value_or(QStringLiteral("OK")), this))
    , m_cancel(new QPushButton(Icons::icon(cancelIcon, Qt::white, 18),
                               cancelText.value_or(translate(QStringLiteral("cancel"))), this))
{
    // As high as the buttons, however short the form's column runs.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Enter presses the focused button: the forms live in sheets and pages, not in a QDialog.
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [onOk = std::move(onOk)] {
        if (onOk)
            onOk();
    });
    connect(m_cancel, &QPushButton::clicked, this, [onCancel = std::move(onCancel)] {
        if (onCancel)
            onCancel();
    });
}

bool ActionButtons::event(QEvent* event)
{
    // The buttons are placed by hand: when the style sheet makes them taller, the row asks its
    // layout for the new height instead of cutting off their lower edge and its focus ring.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeButtons();
    }
    return QWidget::event(event);
}

void ActionButtons::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void ActionButtons::placeButtons()
{
    const int buttonWidth = qMax(0, width() / 2 - 5);
    const int height = buttonHeight();
    m_ok->setGeometry(0, 0, buttonWidth, height);
    m_cancel->setGeometry(width() - buttonWidth, 0, buttonWidth, height);
}

int ActionButtons::buttonHeight() const
{
    // At least 30, and never less than the style sheet's padding needs, or the labels are cut.
    return qMax(Scale::px(30), qMax(m_ok->sizeHint().height(), m_cancel->sizeHint().height()));
}
