#pragma once

class SettingsRows;

// The receipt-synchronisation switch "onlineTransaction" on the middleware setting "syncReceipts"
// (off when absent). Turning it on is sent at once; turning it off asks first
// ("transactionAgreementDisable"). A refusal either way shows "syncReceiptsError".
class TransactionAgreement {
public:
    static void addTo(SettingsRows& rows);
};
