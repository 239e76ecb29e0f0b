#pragma once

#include <QStringList>

// Every key of the local preference store, typed by the kind of its value. Where all readers agree
// on what an absent key means, the key carries that reading; otherwise the reader supplies it.
//
//   PrefKey<T>     absent reads as absent (std::optional<T>)
//   PrefKeyOr<T>   absent reads as `fallback` (T = int, double or bool)
//   PrefTextOr     a text; absent reads as `fallback`
//   PrefSwitch     a text "enabled"/"disabled"; see SwitchReading
//
// "JSON text" keys are texts that hold a JSON document; their readers decode them.

template <class T> struct PrefKey {
    const char* name;
};

template <class T> struct PrefKeyOr {
    const char* name;
    T fallback;
};

struct PrefTextOr {
    const char* name;
    const char* fallback;
};

enum class SwitchReading {
    OnWhenEnabled, // on only when it holds "enabled"; absent is off
    OffOnlyWhenDisabled // off only when it holds "disabled"; absent or any other text is on
};

struct PrefSwitch {
    const char* name;
    SwitchReading reading = SwitchReading::OnWhenEnabled;
};

namespace pref {

// ---- Billing core ----------------------------------------------------------------------------
inline constexpr PrefKeyOr<int> defaultPaymentType { "defaultPaymentType", 1 }; // fiscal code, 1 = Cash
inline constexpr PrefKey<QStringList> allowedInvoiceTypes { "allowedInvoiceTypes" }; // fiscal codes
inline constexpr PrefKey<QStringList> allowedTransactionTypes { "allowedTransactionTypes" }; // fiscal codes
inline constexpr PrefKey<QStringList> allowedPaymentTypes { "allowedPaymentTypes" }; // fiscal codes
inline constexpr PrefSwitch refundCopyPaymentType { "refundCopyPaymentType" };
inline constexpr PrefSwitch openAccounts { "openAccounts" };
inline constexpr PrefKey<int> defaultHorecaPosition { "defaultHorecaPosition" }; // -1: none could be had
inline constexpr PrefSwitch groupArticlesOnInvoice { "groupArticlesOnInvoice" };
inline constexpr PrefSwitch inventoryCheck { "inventoryCheck" };
inline constexpr PrefSwitch showQuantityOnArticleCard { "showQuantityOnArticleCard" };
inline constexpr PrefSwitch persistPaymentTypes { "persistPaymentTypes" };
inline constexpr PrefKeyOr<double> maxInvoiceAmount { "maxInvoiceAmount", 1000000.0 };
inline constexpr PrefKeyOr<bool> extendedBarcode27 { "extendedBarcode27", false };
inline constexpr PrefKey<QString> billInputType {
    "billInputType"
}; // "standard" or "legacy"; absent: standard
inline constexpr PrefSwitch discountOnItemAllowed { "discountOnItemAllowed" };
inline constexpr PrefSwitch reverseReceiptItems { "reverseReceiptItems" };
inline constexpr PrefSwitch postPrintLogout { "postPrintLogout" };
inline constexpr PrefTextOr imageFormatEmail { "imageFormatEmail", "Png" };
inline constexpr PrefKey<QString> receiptLayoutEmail { "receiptLayoutEmail" };
inline constexpr PrefSwitch ipsQrEnabled { "ipsQrEnabled" };
inline constexpr PrefTextOr ipsQrSettings { "ipsQrSettings", "{}" }; // JSON text: the IPS QR payee
inline constexpr PrefSwitch prefPrintEnabled { "prefPrintEnabled" };

// ---- Shell and screens -----------------------------------------------------------------------
inline constexpr PrefKey<bool> termsOfUseAccepted { "termsOfUseAccepted" }; // absent: first start
inline constexpr PrefKey<QString> locale { "locale" }; // e.g. "sr_Latn_RS"
inline constexpr PrefSwitch prefAutologinEnabled { "prefAutologinEnabled" };
inline constexpr PrefSwitch pinOnlyLogin { "pinOnlyLogin" };
inline constexpr PrefKey<QString> lastLoggedIn { "lastLoggedIn" };
inline constexpr PrefKeyOr<bool> cardPinIsVisible { "cardPinIsVisible", false };
inline constexpr PrefKey<QString> homeThemeName { "homeThemeName" }; // "expandableOnLarge" or "standard"
inline constexpr PrefKeyOr<bool> showInputBill { "showInputBill", true };
inline constexpr PrefKeyOr<bool> showLists { "showLists", true };
inline constexpr PrefKey<int> homeTabIndex { "homeTabIndex" }; // absent: each reader's own start tab
inline constexpr PrefSwitch maxSizeKeyboard { "maxSizeKeyboard" };
inline constexpr PrefSwitch lettersOnKeyboard { "lettersOnKeyboard" };
inline constexpr PrefSwitch disableQuantityDecimals { "disableQuantityDecimals" };
inline constexpr PrefSwitch openDrawer { "openDrawer" };
inline constexpr PrefSwitch longPressPrint { "longPressPrint", SwitchReading::OffOnlyWhenDisabled };
inline constexpr PrefSwitch paymentTypeShortcuts { "paymentTypeShortcuts",
    SwitchReading::OffOnlyWhenDisabled };
inline constexpr PrefSwitch showExternalAppLauncher { "showExternalAppLauncher",
    SwitchReading::OffOnlyWhenDisabled };
inline constexpr PrefSwitch vatChangeOnInvoiceAllowed { "vatChangeOnInvoiceAllowed",
    SwitchReading::OffOnlyWhenDisabled };
inline constexpr PrefKeyOr<double> mostCommonSliderValue { "mostCommonSliderValue", 90.0 };
inline constexpr PrefKeyOr<double> horecaSliderValue { "horecaSliderValue", 90.0 };
inline constexpr PrefTextOr articleOrders { "articleOrders", "[]" }; // JSON text: list of Order records
inline constexpr PrefKeyOr<bool> denominationsPaymentInput { "denominationsPaymentInput", false };
inline constexpr PrefSwitch prefPtEnabled { "prefPtEnabled" };
inline constexpr PrefSwitch prefScaleEnabled { "prefScaleEnabled" };
inline constexpr PrefTextOr defaultOrder { "defaultOrder", "kitchen" };
inline constexpr PrefTextOr lastSendEmailAdr { "lastSendEmailAdr", "" };
inline constexpr PrefKey<QString> lastSendEmailFormat { "lastSendEmailFormat" }; // absent: first offered
inline constexpr PrefTextOr imageFormatPreview { "imageFormatPreview", "Png" };
inline constexpr PrefKey<QString> receiptLayoutPreview { "receiptLayoutPreview" };
inline constexpr PrefTextOr defaultTax { "defaultTax", "" };
inline constexpr PrefTextOr defaultEInvoiceTax { "defaultEInvoiceTax", "" };
inline constexpr PrefTextOr defaultEInvoiceTaxReason { "defaultEInvoiceTaxReason", "" };
inline constexpr PrefTextOr eInvoiceNrPrefix { "eInvoiceNrPrefix", "" };
inline constexpr PrefTextOr eInvoiceNrSuffix { "eInvoiceNrSuffix", "" };
inline constexpr PrefKey<int> eInvoiceValDaysNr {
    "eInvoiceValDaysNr"
}; // absent: 1 in the dialog, 0 in settings

inline constexpr const char* switchEnabled = "enabled";
inline constexpr const char* switchDisabled = "disabled";

} // namespace pref
