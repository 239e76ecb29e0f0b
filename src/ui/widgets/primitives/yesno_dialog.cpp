/*
 * Builds a question card whose buttons share a one-way latch. Each button comes from addButton(),
 * whose click handler asks press() first; the first press gets through and disables them all.
 * Confirm closes the card before its callback runs, Back runs its callback before closing, and an
 * extra action leaves closing to its callback. The key handlers click these same buttons, so they
 * obey the latch too.
 */
#include "widgets/primitives/yesno_dialog.h"

#include "keyboard/escape_route.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/scale.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "keyboard/dialog_keys.h"
#include "widgets/primitives/flow_layout.h"

YesNoDialog::YesNoDialog(YesNoOptions options, QWidget* parent)
    : QFrame(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("dialogCard"));
    // Callers may rename the card; the card look follows this property, not the name.
    setProperty("dialogCard", true);
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    // Keeps the card from being squeezed below the minimum size its layout needs.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    column->setContentsMargins(Scale::margins(24, 20, 24, 20));
    if (m_options.header)
        column->addWidget(m_options.header);
    // Only an absent text falls back to the translation; an empty string counts as given and shows
    // an empty label.
    m_text = new QLabel(m_options.text.value_or(translate(QStringLiteral("areYouSure"))));
    m_text->setObjectName(QStringLiteral("yesNoText"));
    m_text->setWordWrap(true);
    m_text->setAlignment(m_options.textAlign);
    column->addWidget(m_text);
    if (m_options.content) {
        column->addSpacing(24);
        column->addWidget(m_options.content);
    }
    column->addSpacing(24);
    auto* row = new QWidget;
    auto* flow = new FlowLayout(row, 5, 5);
    flow->setCentered(true);
    column->addWidget(row);

    m_confirm = addButton(m_options.confirmText.value_or(translate(QStringLiteral("confirm"))), m_options.confirmIcon,
                          [this] {
                              // A local copy, because closing may delete the dialog, and m_options
                              // with it, before the callback runs.
                              auto onConfirm = m_options.onConfirm;
                              if (!m_options.keepOpen)
                                  closeSelf();
                              if (onConfirm)
                                  onConfirm();
                          });
    // An extra action neither closes the card nor emits closed(). Its press has disabled the
    // buttons, so the card stays up, unusable, until the callback or its caller removes it.
    for (const YesNoAction& entry : m_options.actions) {
        // The fallback matters only for an icon set to empty on purpose, as YesNoAction already
        // starts with "check".
        addButton(entry.text, entry.icon.isEmpty() ? QStringLiteral("check") : entry.icon, [action = entry.action] {
            if (action)
                action();
        });
    }
    if (!m_options.hideBack) {
        m_back = addButton(m_options.backText.value_or(translate(QStringLiteral("back"))), QStringLiteral("clear"), [this] {
            auto onBack = m_options.onBack;
            // Back runs its callback first and closes afterwards; the dialog may already be gone.
            QPointer<YesNoDialog> self(this);
            if (onBack)
                onBack();
            if (self)
                self->closeSelf();
        });
    }
    // The buttons are laid out in order of creation: confirm, the extra actions, back.
    for (QPushButton* button : std::as_const(m_buttons))
        flow->addWidget(button);

    // Enter confirms. Escape goes back; a dialog with nothing but a confirm that only closes it
    // (an information) closes on Escape too, unless it must not be dismissed.
    m_confirm->setDefault(true);
    // Focus given to the card lands on the confirm button.
    setFocusProxy(m_confirm);
    // keepOpen rules this out because such a confirm closes nothing.
    const bool onlyCloses = m_options.hideBack && !m_options.onConfirm && m_options.actions.isEmpty()
        && !m_options.keepOpen;
    // Stays empty when back is hidden and confirm has a callback or there are extra actions, so
    // Escape never sets off an action in place of a button.
    std::function<void()> escape;
    if (m_options.dismissible && m_back)
        escape = [this] { m_back->click(); };
    else if (m_options.dismissible && onlyCloses)
        escape = [this] { m_confirm->click(); };
    new DialogKeys(this, [this] { m_confirm->click(); }, escape);
    // A question that must be answered: Escape is no answer. Any other closes as an overlay does.
    if (!m_options.dismissible)
        escape_route::refuse(this);
}

QString YesNoDialog::text() const
{
    return m_text->text();
}

QPushButton* YesNoDialog::addButton(const QString& text, const QString& icon, std::function<void()> onPress)
{
    auto* button = new QPushButton(Icons::icon(icon, Qt::white, 18), text);
    button->setObjectName(QStringLiteral("yesNoButton"));
    button->setFixedSize(qRound(m_options.buttonWidth), 30);
    // onPress is called without a test, so it must not be empty; the calls in the constructor pass
    // lambdas that check the optional callbacks themselves.
    connect(button, &QPushButton::clicked, this, [this, onPress = std::move(onPress)] {
        if (press())
            onPress();
    });
    m_buttons.append(button);
    return button;
}

bool YesNoDialog::press()
{
    if (m_pressed)
        return false;
    // Nothing sets this back, so a keepOpen dialog takes no further press while it waits for its
    // caller to close it.
    m_pressed = true;
    for (QPushButton* button : std::as_const(m_buttons))
        button->setEnabled(false);
    return true;
}

void YesNoDialog::closeSelf()
{
    // The signal goes out while the dialog still exists; removing the overlay may delete it, so
    // nothing may touch members afterwards. Without a Navigator only the signal is sent.
    Q_EMIT closed();
    if (Navigator* navigator = Navigator::of(this))
        navigator->removeOverlay(this);
}
