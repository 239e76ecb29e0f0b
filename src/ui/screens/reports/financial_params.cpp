/*
 * Shows a form with one amount field and posts its value as a deposit or a withdrawal, as a flag
 * fixed at construction decides. Each edit by the user passes through reformat, which rewrites the
 * field from its digits; amount() turns that text back into a number for _setData. The button and
 * Return both lead to _setData, so the guard against a second post sits there and not in the
 * callers.
 */
#include "screens/reports/financial_params.h"

#include "keyboard/escape_route.h"
#include "keyboard/focus_return.h"
#include "keyboard/form_return.h"
#include "localization/theme_applier.h"
#include "screens/reports/large_title.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/formats.h"
#include "utils/icons.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "widgets/primitives/spoken_name.h"
#include "widgets/viewers/page_closer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

FinancialParams::FinancialParams(QString title, bool isDeposit, QWidget* parent)
    : QWidget(parent)
    , m_isDeposit(isDeposit)
    , m_amount(new QLineEdit(this))
    , m_confirm(new QPushButton(translate(QStringLiteral("confirm")), this))
{
    escape_route::onEscape(this, [this] {
        closeEnclosingRoute(this);
        return true;
    });
    setObjectName(QStringLiteral("financialParams"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(16), Scale::px(16), Scale::px(16));
    column->setSpacing(Scale::px(12));
    QLabel* heading = largeTitle(title, this);
    column->addWidget(heading);

    m_amount->setObjectName(QStringLiteral("financialAmount"));
    m_amount->setPlaceholderText(translate(QStringLiteral("amount")));
    spoken_name::fromKey(m_amount, QStringLiteral("amount")); // kept when the hint goes
    m_amount->setMaxLength(16);
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->addAction(Icons::icon(QStringLiteral("payments"), theme_applier::activeTheme().iconColor), QLineEdit::LeadingPosition);
    column->addWidget(m_amount);
    // textEdited comes from the user's typing only, so the setText in reformat does not call it
    // again.
    connect(m_amount, &QLineEdit::textEdited, this, &FinancialParams::reformat);

    m_confirm->setObjectName(QStringLiteral("financialConfirm"));
    m_confirm->setIcon(Icons::icon(QStringLiteral("check"), theme_applier::activeTheme().raisedButtonText));
    column->addWidget(m_confirm);
    // The returned task is dropped and the coroutine runs on by itself, so _setData has to handle
    // a failed post and a vanished form on its own.
    connect(m_confirm, &QPushButton::clicked, this, [this] { _setData(); });
    column->addStretch(1);
    setTabOrder(m_amount, m_confirm);
    FormReturn::install(this, [this] { _setData(); });
    focus_return::focusWhenShown(m_amount);
}

void FinancialParams::reformat(const QString& text)
{
    // The separators of the last result are dropped and the price is built anew: "1,25" with a 5
    // typed after it reads "1,255", gives the digits "1255" and becomes "12,55".
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(c);
    }
    const QSignalBlocker block(m_amount);
    // Text without digits, or digits that cannot be formatted, empty the field. setText also moves
    // the cursor to the end, where the next digit belongs.
    m_amount->setText(digits.isEmpty() ? QString() : getPriceInFormat(digits).value_or(QString()));
}

std::optional<double> FinancialParams::amount() const
{
    return readFiniteNumber(backToDouble(m_amount->text()));
}


QCoro::Task<void> FinancialParams::_setData()
{
    // One post per opening: a double click or Enter while the answer is on its way does nothing.
    if (m_sending)
        co_return;
    const std::optional<double> value = amount();
    // An empty field has nothing to post; the form stays open for an amount.
    if (!value)
        co_return;
    // Set before the first co_await, so a second click handled during the wait finds it. It is not
    // cleared again, as the form closes after a refusal too.
    m_sending = true;
    m_confirm->setEnabled(false);
    // The coroutine does not keep the form alive: it may be destroyed during the wait, and no
    // member may be touched afterwards until this pointer is checked.
    QPointer<FinancialParams> self(this);
    Json body = Json::object();
    const auto& cashier = DataService::instance().cashier;
    if (cashier && cashier->name)
        body["cashier"] = cashier->name->toStdString();
    body["amount"] = *value;
    bool accepted = false;
    // A post that throws counts as a refused one: the same error toast, and done(false).
    try {
        accepted = m_isDeposit ? co_await PosMwUtils::postDeposit(std::move(body))
                               : co_await PosMwUtils::postWithdraw(std::move(body));
    } catch (...) {
        accepted = false;
    }
    if (!self)
        co_return;
    if (accepted)
        showToast(translate(m_isDeposit ? QStringLiteral("depositDone") : QStringLiteral("withdrawDone")),
            ToastOptions().withType(ToastType::success));
    else
        showToast(translate(QStringLiteral("genericError")));
    Q_EMIT done(accepted);
    closeEnclosingRoute(this);
}
