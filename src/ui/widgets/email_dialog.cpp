#include "widgets/email_dialog.h"

#include "services/translator.h"
#include "utils/scale.h"
#include "widgets/primitives/action_buttons.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

EmailDialog::EmailDialog(std::function<void(const QString&)> onSend, QWidget* parent)
    : QWidget(parent)
    , m_onSend(std::move(onSend))
    , m_field(new QLineEdit(this))
    , m_error(new QLabel(this))
{
    setObjectName(QStringLiteral("emailDialog"));
    auto* title = new QLabel(translate(QStringLiteral("emailFormTitle")), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setWordWrap(true);
    m_field->setPlaceholderText(translate(QStringLiteral("emailPlaceholder")));
    m_field->setClearButtonEnabled(true);
    m_field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_error->setObjectName(QStringLiteral("errorText"));
    m_error->setWordWrap(true);
    m_error->hide();
    m_buttons = new ActionButtons([this] { submit(); }, std::nullopt, [this] { Q_EMIT closeRequested(); });
    connect(m_field, &QLineEdit::returnPressed, this, &EmailDialog::submit);
    connect(m_field, &QLineEdit::textEdited, m_error, &QLabel::hide);

    auto* column = new QVBoxLayout(this);
    const int gap = Scale::px(15);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(Scale::px(10));
    column->addWidget(title);
    column->addWidget(m_field);
    column->addWidget(m_error);
    column->addWidget(m_buttons);
    setFocusProxy(m_field);
    setTabOrder(m_field, m_buttons->okButton());
    setTabOrder(m_buttons->okButton(), m_buttons->cancelButton());
}

bool EmailDialog::isValidAddress(const QString& address)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(address).hasMatch();
}

void EmailDialog::submit()
{
    const QString address = m_field->text().trimmed();
    if (!isValidAddress(address)) {
        m_error->setText(translate(QStringLiteral("errorEmailFormat")));
        m_error->show();
        m_field->setFocus();
        return;
    }
    if (m_onSend)
        m_onSend(address);
    Q_EMIT closeRequested();
}

void EmailDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
