#pragma once

// What the payment suites add to the print road's fixture: the simulator's control API for the
// card terminal and the gateway's buyer, the dialogs of a payment in progress, and a scanner
// that is handed its code instead of reading a camera.

#include "ui/print/print_ui_fixture.h"

#include "screens/invoice/instant_payment.h"
#include "sim_server.h"
#include "screens/invoice/payment_progress.h"
#include "widgets/primitives/loading_widget.h"
#include "widgets/scanner/frame_source.h"
#include "widgets/scanner/qr_code_view.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>

// A camera that never sends a picture: the tests hand the scanner its code.
class SilentFrameSource final : public FrameSource {
public:
    bool isAvailable() const override { return true; }
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    TorchState torchState() const override { return TorchState::unavailable; }
    void toggleTorch() override { }

private:
    bool m_active = false;
};

class PaymentFixture : public PrintUiFixture {
public:
    explicit PaymentFixture(SimHarness& sim, QSize windowSize = QSize(900, 700))
        : PrintUiFixture(sim, windowSize)
    {
        PosMwUtils::resetCachedIpsStatus();
        InstantPayment::setFrameSourceFactory([] { return new SilentFrameSource; });
        road()->setEmbedded(true);
    }
    ~PaymentFixture()
    {
        InstantPayment::setFrameSourceFactory({});
        PosMwUtils::resetCachedIpsStatus();
    }

    // A call of the simulator's control API ("/_sim/" + path); its JSON answer.
    mwsim::Json control(const QString& path, const mwsim::Json& body = mwsim::Json::object(), bool get = false)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(sim().controlUrl(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        QNetworkReply* reply = get ? manager.get(request) : manager.post(request, mwsim::js::dump(body));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(15000);
        const QByteArray answer = reply->readAll();
        delete reply;
        return mwsim::js::parse(answer);
    }
    // How many fiscalisations the simulator holds for the terminal ("card") or the buyer ("lumo").
    int held(const char* kind) { return int(mwsim::js::num(control(QStringLiteral("held"), {}, true), kind, -1)); }

    bool spinnerShows()
    {
        for (QWidget* overlay : navigator()->overlays()) {
            if (qobject_cast<FullScreenLoader*>(overlay))
                return true;
        }
        return false;
    }
    // The overlay with this object name, or none.
    YesNoDialog* dialog(const QString& name)
    {
        for (QWidget* overlay : navigator()->overlays()) {
            if (overlay->objectName() == name)
                return qobject_cast<YesNoDialog*>(overlay);
        }
        return nullptr;
    }
    QStringList overlayNames()
    {
        QStringList names;
        for (QWidget* overlay : navigator()->overlays())
            names << overlay->objectName();
        return names;
    }
    static QStringList buttonTexts(YesNoDialog* dialog)
    {
        QStringList texts;
        for (QPushButton* button : dialog->buttons())
            texts << button->text();
        return texts;
    }

    // The gateway transactions the simulator holds, by id.
    mwsim::Json transactions()
    {
        return sim().server().context().store.value(QStringLiteral("lumo.transactions"), mwsim::Json::object());
    }
    QString onlyTransactionId()
    {
        const mwsim::Json all = transactions();
        return all.size() == 1 ? QString::fromStdString(all.begin().key()) : QString();
    }

    // Starts the road of a long press; its end is reported to `finished`.
    void press() { road()->press(true); }
};

// A key pressed and released where the dialog has its focus, as a keyboard does.
inline void keyOn(YesNoDialog* dialog, Qt::Key key)
{
    QWidget* focus = dialog->focusWidget();
    QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : static_cast<QWidget*>(dialog), key);
}
