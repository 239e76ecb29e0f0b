#pragma once

#include "models/gateway/lumo_result.h"

#include <functional>

class YesNoDialog;

// The dialogs of an instant payment through the gateway: the choice of the method, and the
// progress dialog that stays up while the buyer pays.
class InstantPaymentDialogs {
public:
    enum class Method { skeniraj, pokazi, cancelled };

    // "IPS Skeniraj" (the buyer scans our code; the default button), "IPS Pokaži" (we scan the
    // buyer's) or cancel; each closes the dialog and then runs `onChoice`.
    static YesNoDialog* methodDialog(std::function<void(Method)> onChoice);
    // The progress dialog for the gateway's answer: our QR code to scan, or a spinner when the
    // buyer's code was scanned, and the amount; its one button runs `askCancel`.
    static YesNoDialog* progressDialog(const LumoResult& answer, bool scanned, std::function<void()> askCancel);

    static constexpr double kQrSize = 150;
};
