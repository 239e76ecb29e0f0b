/*
 * Shows the state of the cash register and lets a cashier with the reports right break the totals
 * down, deposit, withdraw or reset. As a page it offers a button for each action, as an inline
 * panel a title and a menu; both pass the action's index to runAndReload. That runs the action
 * through runAction and, where the values may have changed, reads the summary again through
 * _initData. The last summary read is kept in m_summary and feeds both the labels and the list of
 * details. Without the right no values or actions are built and nothing is requested.
 */
#include "screens/reports/cash_data.h"

#include "screens/reports/financial_params.h"
#include "screens/reports/large_title.h"
#include "screens/reports/total_details_model.h"
#include "services/data_service.h"
#include "localization/theme_applier.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "utils/formats.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/signal_latch.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcCash, "esir.ui.reports")

bool mayViewCashRegister()
{
    // With nobody logged in the answer is no.
    const auto& cashier = DataService::instance().cashier;
    return cashier && cashier->hasRights(QStringLiteral("reports"), QStringLiteral("reports"));
}

QLabel* valueLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

QStringList CashData::actionKeys()
{
    // A key's position is the index that runAction switches on, so the order here has to match its
    // action constants. The keys serve as translation keys and as endings of the page buttons'
    // object names.
    return { QStringLiteral("details"), QStringLiteral("deposit"), QStringLiteral("withdraw"), QStringLiteral("reset"),
        QStringLiteral("cashReset") };
}

CashData::CashData(bool asPage, QWidget* parent)
    : QWidget(parent)
    , m_asPage(asPage)
    , m_mayView(mayViewCashRegister())
{
    // The right was read once in the initialiser list and decides which widgets exist; _initData
    // goes by the same stored answer.
    setObjectName(QStringLiteral("cashData"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(8), Scale::px(8), Scale::px(8), Scale::px(8));
    column->setSpacing(Scale::px(8));
    const QStringList keys = actionKeys();

    if (!m_asPage) {
        auto* header = new QHBoxLayout;
        QLabel* title = largeTitle(translate(QStringLiteral("reports")), this);
        header->addWidget(title, 1);
        if (m_mayView) {
            m_menu = new QToolButton(this);
            m_menu->setObjectName(QStringLiteral("cashDataMenu"));
            m_menu->setIcon(Icons::icon(QStringLiteral("more_vert"), theme_applier::activeTheme().iconColor));
            // The glyph names nothing: the button is called after what its menu acts on.
            m_menu->setToolTip(translate(QStringLiteral("cashRegister")));
            m_menu->setAccessibleName(m_menu->toolTip());
            m_menu->setPopupMode(QToolButton::InstantPopup);
            // The menu mark would sit on the glyph in a narrow header: the glyph says it all.
            m_menu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
            auto* menu = new QMenu(m_menu);
            menu->setAccessibleName(m_menu->accessibleName());
            // The index is captured by value because the loop variable is gone when an entry is
            // chosen. With this widget as context, the connection ends when the widget does.
            for (int index = 0; index < keys.size(); ++index)
                menu->addAction(translate(keys[index]), this, [this, index] { runAndReload(index); });
            m_menu->setMenu(menu);
            header->addWidget(m_menu);
        }
        column->addLayout(header);
    }
    // Leaves before the labels are made; redraw tests for them.
    if (!m_mayView) {
        column->addStretch(1);
        return;
    }

    auto* grid = new QGridLayout;
    const QStringList labels
        = { translate(QStringLiteral("periodStart")), translate(QStringLiteral("totalState")), translate(QStringLiteral("totalCash")) };
    m_periodStart = valueLabel(this, QStringLiteral("cashPeriodStart"));
    m_total = valueLabel(this, QStringLiteral("cashTotal"));
    m_totalCash = valueLabel(this, QStringLiteral("cashTotalCash"));
    // Runs parallel to the captions above: row 1 pairs "totalState" with m_total, so a new value
    // needs its place in both lists and in the row count.
    const QList<QLabel*> values = { m_periodStart, m_total, m_totalCash };
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(labels[row], this), row, 0);
        grid->addWidget(values[row], row, 1);
    }
    column->addLayout(grid);

    if (m_asPage) {
        for (int index = 0; index < keys.size(); ++index) {
            auto* entry = new QPushButton(translate(keys[index]), this);
            entry->setObjectName(QStringLiteral("cashAction_") + keys[index]);
            entry->setProperty("listEntry", true);
            connect(entry, &QPushButton::clicked, this, [this, index] { runAndReload(index); });
            column->addWidget(entry);
            m_actions.append(entry);
        }
    }
    column->addStretch(1);
    // Comes last because redraw needs the labels. A constructor cannot wait, so the task runs on
    // by itself and the values stay blank until the answer arrives.
    _initData();
}

QCoro::Task<void> CashData::_initData()
{
    if (!m_mayView)
        co_return;
    QPointer<CashData> self(this);
    std::optional<SummaryStatus> summary;
    try {
        const Json answer = co_await PosMwUtils::getSummary();
        summary = SummaryStatus::fromJson(answer);
    } catch (const std::exception& error) {
        // A summary that cannot be read leaves the values empty; nothing to tell the cashier.
        qCInfo(lcCash) << "summary not read:" << error.what();
    } catch (...) {
    }
    if (!self)
        co_return;
    // After a failed read an earlier summary stays and its values remain on show; the labels are
    // blank only as long as none has been read.
    if (summary)
        m_summary = std::move(summary);
    redraw();
    // Also emitted after a failed read, so it marks the end of an attempt and not the arrival of
    // new values.
    Q_EMIT summaryRead();
}

void CashData::redraw()
{
    // The three labels are made together, so testing one covers them all.
    if (!m_periodStart)
        return;
    if (!m_summary) {
        m_periodStart->clear();
        m_total->clear();
        m_totalCash->clear();
        return;
    }
    // The start of the period is turned into the terminal's local time before it is shown.
    m_periodStart->setText(m_summary->startOfPeriod.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    m_total->setText(getDoubleInPriceFormat(m_summary->total));
    m_totalCash->setText(getDoubleInPriceFormat(m_summary->totalCash));
}

QCoro::Task<void> CashData::runAndReload(int index)
{
    QPointer<CashData> self(this);
    // Completes when the action's dialog has closed, and tells nothing about its outcome: a reset
    // that was declined is followed by a reload too.
    co_await runAction(index);
    if (!self)
        co_return;
    // The page reloads only after the resets; the inline panel after every action.
    if (!m_asPage || index == reset || index == cashReset)
        co_await _initData();
}

QCoro::Task<void> CashData::runAction(int index)
{
    QPointer<CashData> self(this);
    switch (index) {
    case details: {
        // Before the summary has arrived there is nothing to break down.
        if (!m_summary)
            co_return;
        auto* page = new QListView;
        page->setObjectName(QStringLiteral("totalDetails"));
        page->setAccessibleName(translate(QStringLiteral("details")));
        // The list is the model's parent, so the model goes when the modal's content is destroyed.
        page->setModel(new TotalDetailsModel(*m_summary, page));
        page->setFrameShape(QFrame::NoFrame);
        page->setWordWrap(true);
        page->setSpacing(Scale::px(4));
        page->setMinimumHeight(Scale::px(300));
        co_await myModal(QPointer<QWidget>(this), page);
        co_return;
    }
    case deposit:
    case withdraw: {
        const QString key = index == deposit ? QStringLiteral("deposit") : QStringLiteral("withdraw");
        // One dialog serves both directions; the flag is true for a deposit and false for a
        // withdrawal, and the title follows the same key.
        co_await myModal(QPointer<QWidget>(this), new FinancialParams(translate(key), index == deposit));
        co_return;
    }
    case reset:
    case cashReset:
        co_await askAndReset(index == cashReset);
        co_return;
    // An index outside the known actions does nothing here, though the inline panel still reloads
    // afterwards.
    default:
        co_return;
    }
}

QCoro::Task<void> CashData::askAndReset(bool resetCash)
{
    QPointer<CashData> self(this);
    QPointer<Navigator> navigator = Navigator::of(this);
    // Without a navigator the question cannot be asked, so nothing is reset.
    if (!navigator)
        co_return;
    // Shared between the dialog's callback and this coroutine, because the answer is read after
    // the dialog has been destroyed.
    auto confirmed = std::make_shared<bool>(false);
    YesNoOptions options;
    // Only the cash reset brings its own question; the other reset keeps the default text of the
    // options.
    if (resetCash)
        options.text = translate(QStringLiteral("confirmReset"));
    options.onConfirm = [confirmed] { *confirmed = true; };
    auto* dialog = new YesNoDialog(std::move(options));
    dialog->setObjectName(resetCash ? QStringLiteral("cashResetQuestion") : QStringLiteral("resetQuestion"));
    SignalLatch closed;
    // The latch opens on the dialog's destruction, not on a button, so confirming, declining and
    // any other way of closing all wake the coroutine. It is connected before the dialog is shown
    // so that no closing is missed.
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
    co_await closed.wait();
    // The flag turns true only through onConfirm, so a dialog closed in any other way leaves the
    // summary untouched.
    if (!*confirmed)
        co_return;
    bool accepted = false;
    try {
        // A thrown failure and a refusal by the middleware end alike, with accepted false and the
        // general error toast.
        accepted = co_await PosMwUtils::deleteSummary(resetCash);
    } catch (...) {
        accepted = false;
    }
    if (accepted)
        showToast(translate(resetCash ? QStringLiteral("cashRegisterResetSuccess") : QStringLiteral("overviewReset")),
            ToastOptions().withType(ToastType::success));
    else
        showToast(translate(QStringLiteral("genericError")));
}
