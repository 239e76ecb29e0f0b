/*
 * Runs the progress dialog and the cancel question of one payment on behalf of a PrintRoad.
 * showProgress puts up the dialog, its button leads to askCancel, and the answer goes to
 * confirmCancel or to declineCancel, which brings the progress back. The object is a child of the
 * road and deletes itself when the road finishes, so the dialog callbacks hold it by QPointer.
 */
#include "screens/invoice/payment_progress.h"

#include "keyboard/dialog_keys.h"
#include "screens/invoice/print_road.h"
#include "services/translator.h"
#include "utils/scale.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/progress_ring.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

PaymentProgress* PaymentProgress::start(PrintRoad& road, Spec spec)
{
    auto* progress = new PaymentProgress(road, std::move(spec));
    progress->showProgress();
    return progress;
}

PaymentProgress::PaymentProgress(PrintRoad& road, Spec spec)
    : QObject(&road)
    , m_road(&road)
    , m_spec(std::move(spec))
{
    connect(&road, &PrintRoad::finished, this, [this] {
        // deleteLater takes effect only back in the event loop; m_ended makes roadWaits false for
        // whatever runs before that.
        m_ended = true;
        deleteLater();
    });
}

bool PaymentProgress::roadWaits() const
{
    // The road clears its progress flag when the fiscalisation answers (and on a confirmed cancel).
    return !m_ended && m_road && m_road->panel() && m_road->progressDialogShown();
}

void PaymentProgress::showProgress()
{
    if (!m_road || !m_spec.makeDialog)
        return;
    QPointer<PaymentProgress> self(this);
    YesNoDialog* dialog = m_spec.makeDialog([self] {
        // Out of the button's own click: the dialog is on its way out when it runs.
        if (self)
            QTimer::singleShot(0, self, &PaymentProgress::askCancel);
    });
    dialog->setObjectName(m_spec.dialogName);
    // Escape asks to cancel, as the button does; the payment itself goes on until confirmed.
    if (auto* keys = dialog->findChild<DialogKeys*>()) {
        QPointer<QPushButton> button = dialog->confirmButton();
        // A disabled button blocks Escape as well.
        keys->setOnEscape([button] {
            if (button && button->isEnabled())
                button->click();
        });
    }
    m_road->showProgressDialog(dialog);
}

void PaymentProgress::askCancel()
{
    // The road may have finished between the click and this deferred call; the question would then
    // come too late.
    if (!roadWaits())
        return;
    QPointer<PaymentProgress> self(this);
    YesNoOptions options;
    options.text = m_spec.cancelQuestion;
    options.confirmText = translate(QStringLiteral("yes"));
    options.backText = translate(QStringLiteral("no"));
    options.buttonWidth = 100;
    options.onConfirm = [self] {
        if (self)
            self->confirmCancel();
    };
    options.onBack = [self] {
        if (self)
            self->declineCancel();
    };
    auto* confirmation = new YesNoDialog(options);
    confirmation->setObjectName(m_spec.confirmationName);
    m_road->showProgressDialog(confirmation);
}

void PaymentProgress::confirmCancel()
{
    if (m_road)
        m_road->progressDialogCancelled();
    if (m_spec.cancelPayment)
        m_spec.cancelPayment();
}

void PaymentProgress::declineCancel()
{
    // With this as context, the timer is dropped if the object goes first. The road is asked again
    // when it fires, as the payment may have ended during the delay.
    QTimer::singleShot(kReopenDelayMs, this, [this] {
        if (roadWaits())
            showProgress();
    });
}

void PaymentProgress::useTitleLargeText(YesNoDialog* dialog)
{
    if (auto* text = dialog->findChild<QLabel*>(QStringLiteral("yesNoText"))) {
        QFont font = text->font();
        font.setPixelSize(Scale::fontPx(22));
        text->setFont(font);
    }
}

// The holder has no parent, so the caller has to give it one or delete it.
QWidget* PaymentProgress::spinner(double diameter, double margin)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(Scale::margins(margin, margin, margin, margin));
    // The second argument is a tenth of the diameter but at least 2: 48 gives 4.8, and 15 gives 2
    // rather than 1.5.
    auto* ring = new ProgressRing(diameter, std::max(2.0, diameter / 10));
    ring->setSpinning(true);
    row->addStretch(1);
    row->addWidget(ring);
    row->addStretch(1);
    return holder;
}
