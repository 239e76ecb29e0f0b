#pragma once

class QWidget;
class SettingsRows;

// The e-invoice section: the e-invoice form ("edit"), the company data ("company") and the default
// VAT category and exemption reason ("eInvoiceVatGroups").
class EInvoiceSettings {
public:
    static void addRows(SettingsRows& rows);
};
