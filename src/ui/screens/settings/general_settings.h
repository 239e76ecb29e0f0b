#pragma once

#include <QString>

class SettingsRows;

// The general section: language, automatic log-in and log-out after printing, the middleware
// switches (copy on refund, automatic reset of totals and cash, receipt synchronisation), the
// hospitality mode, the persistence of payment types, the invoice- and payment-type forms, the PIN
// rules (administrators only), the receipt layouts for e-mail and preview, the GTIN position on
// receipts, and the home screen's start tab and theme.
class GeneralSettings {
public:
    static void addRows(SettingsRows& rows);

    // The PIN that the confirmation of a new length shows: `length` times the same digit.
    static QString samplePin(int length);
};
