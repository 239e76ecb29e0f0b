#pragma once

#include "models/auth/auth_data.h"
#include "models/auth/cashier.h"
#include "models/catalogue/position.h"
#include "models/catalogue/shortcut.h"
#include "models/e_invoice/e_invoice.h"
#include "models/invoice/advance_payment.h"
#include "models/invoice/invoice.h"
#include "models/invoice/invoice_result.h"
#include "models/invoice/item.h"
#include "models/lpfr/status.h"
#include "state/legacy_input_data.h"
#include "utils/json.h"
#include "utils/preferences.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

// "advancePaid" and "advanceTax" of the advance being settled; either value may be absent.
using AdvanceAmounts = QMap<QString, std::optional<double>>;

// What the application state service holds, with the values of a fresh start. Screens read and
// change these members directly; DataService notifies when they must redraw.
struct DataServiceState {
    // An invoice as the service starts one: Normal sale, no payments, no lines, textual
    // representation kept and the QR code left out.
    static Invoice freshInvoice();
    // A line with no name, no labels and every amount 0.
    static Item emptyLine();

    std::unique_ptr<Preferences> prefs; // absent until opened at start
    bool reverseReceiptItems = false; // new lines go to the top of the invoice
    bool postPrintLogout = false;
    bool isF10Pressed = false;
    bool shimmerToggle = false; // flipped by every added line: the table highlights it
    bool legacyInputFocus = true;
    LegacyInputData legacyInputData;
    std::optional<bool> isAuthorized;
    std::optional<QString> authError; // translation key of the last device-token failure
    QString mwApiUrl; // ends with "/"
    std::optional<Cashier> cashier;
    std::optional<AuthData> authData;
    std::optional<Json> deviceData = Json::object();
    std::optional<QString> lastRequestId;
    std::optional<Json> deviceSettings; // the middleware's settings map
    bool isReadOnlyInvoice = false; // continues a stored advance: its lines may not change
    bool isFinalInvoice = false;
    std::optional<Json> advanceRemaining;
    int tabLength = 3;
    Item currentItem = emptyLine();
    Invoice invoice = freshInvoice();
    std::optional<Position> selectedPosition;
    std::optional<qint64> savedPositionId;
    std::optional<QString> savedPositionInvoice;
    bool isEInvoice = false; // every line needs a tax category
    std::optional<InvoiceResult> invoiceResponse; // kept from a failed print, sent again
    std::optional<EInvoice> eInvoice;
    std::optional<AdvanceAmounts> advanceAmounts;
    std::optional<QList<AdvancePayment>> advancePayment;
    std::optional<QString> advanceLastInvoiceNumber;
    std::optional<QDateTime> advanceLastInvoiceDateTime;
    double globalDiscount = 0; // percent given to every line
    QString lastInvoiceNumber;
    std::optional<QString> lastInvoicePdf; // Base64
    QString note;

    // The open group and category path of the shortcut grid.
    QList<Shortcut> commonNavigation;
    // The last fiscal-processor status read.
    std::optional<Status> lpfrStatus;
};
