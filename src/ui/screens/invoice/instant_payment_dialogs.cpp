/*
 * Builds the two dialogs of an instant payment and hands them back without showing them; the
 * caller puts them up and owns the flow around them. The method dialog reports one choice through
 * a callback, and the progress dialog shows a QR code or a spinner with the amount and offers a
 * cancel. Both are a YesNoDialog configured through its options, with PaymentProgress supplying
 * the spinner and the text style.
 */
#include "screens/invoice/instant_payment_dialogs.h"

#include "screens/invoice/payment_progress.h"
#include "services/translator.h"
#include "utils/formats.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

// The height is in unscaled units and the width follows the image's proportions. An asset that
// cannot be loaded gives an empty label, so the dialog still opens.
QLabel* imageLabel(const QString& asset, double height)
{
    auto* label = new QLabel;
    const QPixmap image(asset);
    if (!image.isNull())
        label->setPixmap(image.scaledToHeight(Scale::px(height), Qt::SmoothTransformation));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// An image with a spinner beside it, above the text of the progress dialog.
QWidget* imageAndSpinner(const QString& asset)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Scale::px(16));
    // The stretches at both ends keep the image and the spinner together in the middle.
    row->addStretch(1);
    QLabel* image = imageLabel(asset, 40);
    image->setObjectName(QStringLiteral("ipsProgressImage"));
    row->addWidget(image);
    row->addWidget(PaymentProgress::spinner(30));
    row->addStretch(1);
    return header;
}

} // namespace

YesNoDialog* InstantPaymentDialogs::methodDialog(std::function<void(Method)> onChoice)
{
    // Three buttons report through the same callback. Sharing it keeps one callable, so state
    // inside it is not split into a copy for each button.
    auto choose = std::make_shared<std::function<void(Method)>>(std::move(onChoice));
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel* logo = imageLabel(QStringLiteral(":/assets/images/ips-1.png"), 60);
    logo->setObjectName(QStringLiteral("ipsLogo"));
    column->addWidget(logo);
    column->addSpacing(Scale::px(10));

    // The extra action does not close the dialog by itself: it closes it, then chooses.
    auto dialogRef = std::make_shared<QPointer<YesNoDialog>>();
    YesNoOptions options;
    options.header = header;
    options.text = translate(QStringLiteral("ipsSelectPaymentMethod"));
    options.confirmText = QStringLiteral("IPS Skeniraj");
    options.confirmIcon = QStringLiteral("qr_code_scanner");
    // Confirm and back just report their choice, as YesNoDialog closes itself for them; the extra
    // action below has to do that on its own.
    options.onConfirm = [choose] { (*choose)(Method::skeniraj); };
    options.actions.append(YesNoAction { QStringLiteral("IPS Pokaži"), QStringLiteral("phone_android"), [choose, dialogRef] {
                                            // The action is made before the dialog exists, so it
                                            // looks the dialog up through a holder that is filled
                                            // after construction. If the dialog has already gone,
                                            // the closing is skipped and the choice is still
                                            // reported.
                                            if (YesNoDialog* dialog = *dialogRef) {
                                                if (Navigator* navigator = Navigator::of(dialog))
                                                    navigator->removeOverlay(dialog);
                                            }
                                            (*choose)(Method::pokazi);
                                        } });
    options.backText = translate(QStringLiteral("cancel"));
    options.onBack = [choose] { (*choose)(Method::cancelled); };
    // Has no parent yet: askMethod() hands it to the navigator as an overlay.
    auto* dialog = new YesNoDialog(options);
    *dialogRef = dialog;
    dialog->setObjectName(QStringLiteral("ipsMethodDialog"));
    PaymentProgress::useTitleLargeText(dialog);
    return dialog;
}

YesNoDialog* InstantPaymentDialogs::progressDialog(const LumoResult& answer, bool scanned, std::function<void()> askCancel)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Scale::px(12));
    // A scanned buyer's code leaves nothing to display, so a spinner takes the place of the QR
    // code.
    if (scanned) {
        column->addWidget(PaymentProgress::spinner(40));
    } else {
        auto* code = new QLabel;
        code->setObjectName(QStringLiteral("ipsQrCode"));
        code->setAlignment(Qt::AlignCenter);
        // A missing or undecodable picture gives a null image. The label then stays empty, and the
        // dialog still shows the amount and the cancel button.
        const QImage image = answer.ipsQrCodeBase64
            ? QImage::fromData(QByteArray::fromBase64(answer.ipsQrCodeBase64->toLatin1()))
            : QImage();
        if (!image.isNull()) {
            // A QR code stays sharp only without smoothing.
            const int side = Scale::px(kQrSize);
            code->setPixmap(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation)));
            // The height is fixed just when there is a picture, so an absent code does not leave a
            // blank square.
            code->setFixedHeight(side);
        }
        column->addWidget(code);
    }
    // The amount comes from the gateway's record and not from the invoice. Without a record or an
    // amount the line reads "- RSD", which cannot be mistaken for a zero.
    const std::optional<double> amount = answer.transactionPublic ? answer.transactionPublic->amount : std::nullopt;
    auto* sum = new QLabel((amount ? getDoubleInPriceFormat(*amount) : QStringLiteral("-")) + QStringLiteral(" RSD"));
    sum->setObjectName(QStringLiteral("ipsAmount"));
    sum->setAlignment(Qt::AlignCenter);
    // A changed copy of the font has to be set back on the label; altering the copy alone has no
    // effect.
    QFont bold = sum->font();
    bold.setBold(true);
    sum->setFont(bold);
    column->addWidget(sum);

    YesNoOptions options;
    options.header = imageAndSpinner(scanned ? QStringLiteral(":/assets/images/ips-pokazi-1.png")
                                             : QStringLiteral(":/assets/images/ips-scan-1.png"));
    options.text = translate(scanned ? QStringLiteral("ipsLoaderIpsPokazi") : QStringLiteral("ipsLoader"));
    options.content = content;
    options.confirmText = translate(QStringLiteral("ipsLoaderCancel"));
    options.confirmIcon = QStringLiteral("close");
    // The cancel sits on the confirm button, because with the back button hidden below that is the
    // one left.
    options.onConfirm = std::move(askCancel);
    options.hideBack = true;
    auto* dialog = new YesNoDialog(options);
    PaymentProgress::useTitleLargeText(dialog);
    return dialog;
}
