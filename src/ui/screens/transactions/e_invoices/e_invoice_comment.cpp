/*
 * Collects the comment for one action and hands it to a callback. The OK button and Enter in the
 * field both lead to submit(), which checks the trimmed text against the action and then either
 * shows the error label or calls the callback. A submit neither closes the form nor empties the
 * field, and Escape only emits closeRequested(), so closing is left to whoever listens.
 */
#include "screens/transactions/e_invoices/e_invoice_comment.h"

#include "keyboard/escape_route.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/primitives/action_buttons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

EInvoiceComment::EInvoiceComment(QString commentLabel, QString action, std::function<void(const QString&)> onSubmit,
                                 QWidget* parent)
    : QWidget(parent)
    , m_action(std::move(action))
    , m_onSubmit(std::move(onSubmit))
    , m_field(new QPlainTextEdit(this))
    , m_clear(new QToolButton(this))
    , m_error(new QLabel(this))
{
    setObjectName(QStringLiteral("eInvoiceComment"));
    auto* label = new QLabel(commentLabel, this);
    label->setObjectName(QStringLiteral("sheetTitle"));
    label->setWordWrap(true);
    label->setBuddy(m_field);
    m_field->setObjectName(QStringLiteral("commentField"));
    m_field->setPlaceholderText(commentLabel);
    m_field->setAccessibleName(commentLabel);
    // Without this, Tab would be typed into the text and the keyboard could not leave the field
    // for the buttons.
    m_field->setTabChangesFocus(true);
    m_field->setMinimumHeight(Scale::px(110));
    // Lets eventFilter() see Enter before the editor turns it into a new line.
    m_field->installEventFilter(this);
    escape_route::onEscape(this, [this] {
        Q_EMIT closeRequested();
        return true;
    });
    m_clear->setObjectName(QStringLiteral("clearComment"));
    m_clear->setAutoRaise(true);
    m_clear->setToolTip(translate(QStringLiteral("delete")));
    m_clear->setAccessibleName(m_clear->toolTip());
    m_clear->setIcon(Icons::icon(QStringLiteral("clear"), palette().color(QPalette::ButtonText)));
    connect(m_clear, &QToolButton::clicked, m_field, &QPlainTextEdit::clear);
    m_error->setObjectName(QStringLiteral("errorText"));
    m_error->setWordWrap(true);
    m_error->hide();
    // An edit withdraws the error, so it does not stay beside text that is being corrected.
    connect(m_field, &QPlainTextEdit::textChanged, m_error, &QLabel::hide);
    // Created without a parent: adding it to the column below makes it a child of the form. That
    // has to happen before the setTabOrder() calls, which need widgets of the same window.
    m_buttons = new ActionButtons([this] { submit(); }, std::nullopt, [this] { m_field->clear(); });

    auto* column = new QVBoxLayout(this);
    const int gap = Scale::px(15);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(Scale::px(10));
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    row->addWidget(m_field, 1);
    row->addWidget(m_clear, 0, Qt::AlignTop);
    column->addLayout(row);
    column->addWidget(m_error);
    column->addWidget(m_buttons);
    column->addStretch(1);
    setFocusProxy(m_field);
    setTabOrder(m_field, m_clear);
    setTabOrder(m_clear, m_buttons->okButton());
    setTabOrder(m_buttons->okButton(), m_buttons->cancelButton());
}

QString EInvoiceComment::comment() const
{
    return m_field->toPlainText().trimmed();
}

void EInvoiceComment::submit()
{
    const QString text = comment();
    // The text is already trimmed, so "  " counts as empty: refused for "storno", handed on as an
    // empty string for "accept".
    if (text.isEmpty() && m_action != QLatin1String("accept")) {
        m_error->setText(translate(QStringLiteral("errorInformationRequired")));
        m_error->show();
        m_field->setFocus();
        return;
    }
    if (m_onSubmit)
        m_onSubmit(text);
}

bool EInvoiceComment::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Shift is tested, so Ctrl+Enter submits as well. Returning true keeps the key from
        // the editor, which would otherwise add a line break to the comment.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            submit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
