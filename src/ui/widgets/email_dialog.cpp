/*
 * Asks for an e-mail address and, where formats are offered, a file format, then hands both to the
 * opener's callback. OK and Return lead to submit(), which validates the address and opens a
 * confirmation question; a yes leads to confirmed(), which stores the preferences, asks to be
 * closed and calls the callback last. chooseClient() fills the address from the client list
 * instead of the keyboard. Much of this runs after other widgets have had their turn, so callbacks
 * and coroutines hold the dialog by QPointer and test it before use.
 */
#include "widgets/email_dialog.h"

#include "keyboard/escape_route.h"
#include "keyboard/focus_return.h"
#include "keyboard/form_return.h"
#include "layouts/client_pickers.h"
#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/email_address.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/clear_button_name.h"
#include "widgets/primitives/spoken_name.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/viewers/page_closer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// None means the address is acceptable; otherwise the result is the translated text to show.
std::optional<QString> validateEmail(const QString& text)
{
    if (isEmailAddress(text))
        return std::nullopt;
    return translate(QStringLiteral("errorEmailFormat"));
}

namespace {

// May be null, so callers test it before reading or storing.
Preferences* prefs()
{
    return DataService::instance().prefs.get();
}

} // namespace

// Short form for openers that want just the address: the format is dropped, the address is not
// remembered, no format list appears and the question keeps its default text.
EmailDialog::EmailDialog(std::function<void(const QString&)> onSend, QWidget* parent)
    : EmailDialog(EmailDialogOptions { [onSend = std::move(onSend)](QString address, std::optional<QString>) {
                                          if (onSend)
                                              onSend(address);
                                      },
                                       false, std::nullopt, std::nullopt },
                  parent)
{
}

EmailDialog::EmailDialog(EmailDialogOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_field(new QLineEdit(this))
    , m_error(new QLabel(this))
    , m_clients(new QToolButton(this))
{
    setObjectName(QStringLiteral("emailDialog"));
    auto* title = new QLabel(translate(QStringLiteral("emailFormTitle")), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setWordWrap(true);

    m_field->setObjectName(QStringLiteral("emailAddress"));
    m_field->setPlaceholderText(translate(QStringLiteral("emailPlaceholder")));
    m_field->setToolTip(translate(QStringLiteral("emailPlaceholder")));
    // The placeholder goes once an address is typed: the field keeps its name.
    spoken_name::fromKey(m_field, QStringLiteral("emailPlaceholder"));
    m_field->setClearButtonEnabled(true);
    nameClearButton(m_field);
    m_field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    if (m_options.rememberAddress && prefs())
        m_field->setText(prefs()->get(pref::lastSendEmailAdr));
    m_error->setObjectName(QStringLiteral("errorText"));
    m_error->setWordWrap(true);
    m_error->hide();
    connect(m_field, &QLineEdit::textEdited, m_error, &QLabel::hide);

    m_clients->setObjectName(QStringLiteral("emailClients"));
    m_clients->setIcon(Icons::icon(QStringLiteral("person_search"), theme_applier::activeTheme().iconColor));
    m_clients->setIconSize(Scale::size(24, 24));
    m_clients->setToolTip(translate(QStringLiteral("clients")));
    m_clients->setAccessibleName(m_clients->toolTip());
    m_clients->setFocusPolicy(Qt::StrongFocus);
    connect(m_clients, &QToolButton::clicked, this,
            [this] { startDetached(chooseClient(), QStringLiteral("e-mail client search")); });

    auto* row = new QHBoxLayout;
    row->setSpacing(Scale::px(8));
    row->addWidget(m_field, 1);
    row->addWidget(m_clients);
    // Without formats there is no pick list, and the code further down tests m_format before using
    // it.
    if (m_options.formats && !m_options.formats->isEmpty()) {
        m_format = new QComboBox(this);
        m_format->setObjectName(QStringLiteral("emailFormat"));
        spoken_name::labelPickList(m_format, [] { return translate(QStringLiteral("fileFormat")); });
        // The capitals are for display; the item's data keeps the format as given. "pdf" is shown
        // as "PDF" but stored and sent as "pdf".
        for (const QString& format : std::as_const(*m_options.formats))
            m_format->addItem(format.toUpper(), format);
        const std::optional<QString> stored = prefs() ? prefs()->get(pref::lastSendEmailFormat) : std::nullopt;
        // A stored format that is not offered this time falls back to the first: with "pdf" and
        // "csv" in the list, a stored "xml" gives -1 and so index 0.
        const int at = stored ? m_format->findData(*stored) : -1;
        m_format->setCurrentIndex(at < 0 ? 0 : at);
        row->addWidget(m_format);
    }

    // The last callback empties the form and leaves the dialog open; Escape is what asks for
    // closing.
    m_buttons = new ActionButtons([this] { submit(); }, std::nullopt, [this] { cleanForm(); });
    m_buttons->setParent(this);

    auto* column = new QVBoxLayout(this);
    const int gap = Scale::px(15);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(Scale::px(10));
    column->addWidget(title);
    column->addLayout(row);
    column->addWidget(m_error);
    column->addWidget(m_buttons);
    column->addStretch(1);

    // Enter presses the button that holds the focus.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    setFocusProxy(m_field);
    setTabOrder(m_field, m_clients);
    // Follows the end of the chain, so that OK comes after the format list when there is one and
    // after the client button otherwise.
    QWidget* last = m_clients;
    if (m_format) {
        setTabOrder(m_clients, m_format);
        last = m_format;
    }
    setTabOrder(last, m_buttons->okButton());
    setTabOrder(m_buttons->okButton(), m_buttons->cancelButton());

    // The dialog does not close itself but asks its opener to; false tells that nothing was
    // confirmed, where confirmed() emits true.
    escape_route::onEscape(this, [this] {
        Q_EMIT closeRequested(false);
        return true;
    });
    // Return in the address and on the closed format list sends, as OK does.
    FormReturn::install(this, [this] { submit(); });
    focus_return::focusWhenShown(m_field);
}

std::optional<QString> EmailDialog::selectedFormat() const
{
    if (!m_format || m_format->currentIndex() < 0)
        return std::nullopt;
    return m_format->currentData().toString();
}

void EmailDialog::cleanForm()
{
    // clear() does not emit textEdited, so the error text has to be hidden separately.
    m_field->clear();
    m_error->hide();
}

void EmailDialog::submit()
{
    // One question at a time: another Return or OK while it is open must not stack a second one on
    // top.
    if (m_confirmation)
        return;
    const QString address = m_field->text();
    if (const std::optional<QString> message = validateEmail(address)) {
        m_error->setText(*message);
        m_error->show();
        m_field->setFocus();
        return;
    }
    m_error->hide();
    // With no Navigator there is nowhere to ask the question, and without an answer nothing is
    // sent.
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    YesNoOptions question;
    question.text = translate(m_options.confirmText.value_or(QStringLiteral("confirmEmail")), { { QStringLiteral("p"), address } });
    // The question is shown by the Navigator, not inside this dialog, so its callbacks must allow
    // for the dialog being gone.
    QPointer<EmailDialog> self(this);
    question.onConfirm = [self, address] {
        if (self)
            self->confirmed(address);
    };
    question.onBack = [self] {
        // The zero timer moves the focus once control is back in the event loop, after the
        // question's own handling. With the field as context, the call is dropped if the field is
        // destroyed first.
        if (self)
            QTimer::singleShot(0, self->m_field, [field = self->m_field] { field->setFocus(); });
    };
    m_confirmation = new YesNoDialog(std::move(question));
    m_confirmation->setObjectName(QStringLiteral("emailConfirmation"));
    // A question answered is gone for the keys, though deleted only later: a Return typed at once
    // asks anew.
    connect(m_confirmation, &YesNoDialog::closed, this, [this] { m_confirmation = nullptr; });
    navigator->showOverlay(m_confirmation, { OverlayPlacement::Center, false });
}

void EmailDialog::confirmed(const QString& address)
{
    // Read before closeRequested(), after which the pick list may no longer exist.
    const std::optional<QString> format = selectedFormat();
    if (Preferences* store = prefs()) {
        if (m_options.rememberAddress)
            store->set(pref::lastSendEmailAdr, address);
        // The format is remembered whenever one is selected; rememberAddress governs the address
        // alone.
        if (format)
            store->set(pref::lastSendEmailFormat, *format);
    }
    // The opener may close (and so delete) the dialog: nothing of it is touched afterwards.
    auto onSend = m_options.onSend;
    Q_EMIT closeRequested(true);
    if (onSend)
        onSend(address, format);
}

QCoro::Task<void> EmailDialog::chooseClient()
{
    QPointer<EmailDialog> self(this);
    // The callback is built before the list it has to close. This shared holder is filled once the
    // list exists, and its QPointer turns null if the list goes first.
    auto picker = std::make_shared<QPointer<QWidget>>();
    auto picked = [self, picker](const Client& client) {
        // A client without an address empties the field, replacing whatever was typed there.
        if (self)
            self->m_field->setText(client.email.value_or(QString()));
        // Queued: the list that called us is still on the stack.
        if (QPointer<QWidget> list = *picker)
            QTimer::singleShot(0, list, [list] { closeEnclosingRoute(list); });
    };
    // Always a sheet, also on the wide layout: the address goes back into this dialog.
    QWidget* list = ClientPickers::factories().clientsList(picked, picked);
    *picker = list;
    // Escape anywhere in the list, its search field included, closes it as a choice does.
    escape_route::onEscape(list, [list] {
        closeEnclosingRoute(list);
        return true;
    });
    ModalOptions options;
    options.asModalOnLarge = true;
    // The coroutine is suspended while the sheet is open, and the dialog may be deleted meanwhile;
    // hence the guarded context here and the test of self afterwards.
    QPointer<QWidget> context(this);
    co_await myModal(context, list, std::move(options));
    // Back on the button that opened the list, chosen or not: the address is in the field.
    if (self && focus_return::canTake(self->m_clients))
        self->m_clients->setFocus(Qt::OtherFocusReason);
}
