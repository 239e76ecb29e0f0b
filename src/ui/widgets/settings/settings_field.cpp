/*
 * Wires a line edit to an optional TextController and an optional validator, with the error label
 * below. Typing does not trigger validation here: the message changes only when validate() is
 * called, so an old error stays until the next call.
 */
#include "widgets/settings/settings_field.h"

#include "services/translator.h"
#include "utils/icons.h"
#include "utils/text_controller.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

SettingsField::SettingsField(TextController* controller, const QString& label, const QString& icon,
                             KeyboardType keyboardType, Validator validator, bool obscureText, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_validator(std::move(validator))
    , m_edit(new QLineEdit)
    , m_error(new QLabel)
{
    setObjectName(QStringLiteral("settingsField"));
    auto* caption = new QLabel(label);
    caption->setObjectName(QStringLiteral("settingsFieldLabel"));
    m_edit->setPlaceholderText(label);
    caption->setBuddy(m_edit); // a screen reader names the field after its caption
    m_edit->setEchoMode(obscureText ? QLineEdit::Password : QLineEdit::Normal);
    // These hints steer an on-screen keyboard and do not filter what a hardware keyboard types, so
    // the validator still has to check the text.
    switch (keyboardType) {
    case KeyboardType::number: m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly); break;
    case KeyboardType::email: m_edit->setInputMethodHints(Qt::ImhEmailCharactersOnly); break;
    case KeyboardType::phone: m_edit->setInputMethodHints(Qt::ImhDialableCharactersOnly); break;
    case KeyboardType::text: break;
    }
    // Read once, so the icons keep this colour if the palette changes later.
    const QColor iconColor = palette().color(QPalette::Text);
    // The icons are buttons to a screen reader, named by their action's text (never drawn).
    if (!icon.isEmpty())
        m_edit->addAction(Icons::icon(icon, iconColor, 20), QLineEdit::LeadingPosition)->setText(label);
    m_clear = m_edit->addAction(Icons::icon(QStringLiteral("clear"), iconColor, 20), QLineEdit::TrailingPosition);
    m_clear->setText(translate(QStringLiteral("delete")));
    // With a controller the clearing goes through it, as it holds the text; the line edit is
    // cleared directly only when there is none.
    connect(m_clear, &QAction::triggered, this, [this] {
        if (m_controller)
            m_controller->clear();
        else
            m_edit->clear();
    });
    if (m_controller)
        m_controller->bind(m_edit);
    m_error->setObjectName(QStringLiteral("settingsFieldError"));
    QPalette red = m_error->palette();
    red.setColor(QPalette::WindowText, QColor(0xD3, 0x2F, 0x2F));
    m_error->setPalette(red);
    // Hidden, the label takes no room in the column until a validation fails.
    m_error->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(caption);
    column->addWidget(m_edit);
    column->addWidget(m_error);
}

bool SettingsField::validate()
{
    // Without a validator the result is empty, which hides the label and passes. What decides is
    // whether a message exists, not its content: an empty string returned by the validator still
    // fails the field and shows a blank label.
    const auto message = m_validator ? m_validator(m_edit->text()) : std::nullopt;
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
    return !message;
}

// Empty before the first validate() and after one that passed.
QString SettingsField::errorText() const
{
    return m_error->text();
}
