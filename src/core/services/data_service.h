#pragma once

#include "models/auth/auth_data.h"
#include "models/catalogue/position.h"
#include "models/errors/error_response.h"
#include "models/invoice/invoice_type.h"
#include "models/invoice/payment.h"
#include "models/invoice/transaction_response.h"
#include "models/invoice/transaction_type.h"
#include "services/data_service_state.h"
#include "services/state_middleware.h"
#include "utils/unconfirmed_sale.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <optional>
#include <utility>

// The application state service: the invoice being sold and its life cycle, the line being typed,
// the logged-in cashier, the middleware's device and settings maps, and the interface flags.
// Screens read and change the members (DataServiceState) directly; `changed()` tells them to
// redraw. Which operations notify is part of each operation's contract below; after changing
// members in place, a screen calls notifyListeners() itself.
//
// Sums are in dinars, rounded to 2 decimals after adding up. Configuration comes from the local
// preferences (`prefs`; absent values while the store is not open), the settings map
// (`deviceSettings`) and the environment.
class DataService final : public QObject, public DataServiceState {
    Q_OBJECT

public:
    static DataService& instance();

    // Back to the state of a fresh start, with the middleware not wired (tests).
    void reset();
    // The middleware calls of the invoice life cycle (StateMiddleware::fromMiddleware() in the
    // application); a missing one stays not wired.
    void setMiddleware(StateMiddleware middleware);

    void notifyListeners() { Q_EMIT changed(); }

    // The current bill's sale whose submission ended without an answer; the next print of it
    // looks for its receipt before sending it again (print_invoice_flow.h). initInvoice() drops it.
    std::optional<UnconfirmedSale> unconfirmedSale;

    // ---- Start-up data (data_service_startup.cpp) ------------------------------------------------
    // Opens the preference store once (later calls do nothing) and clears the invoice. A store
    // that cannot be opened is deleted and opened afresh; a second failure reaches the caller.
    // Synchronous: the store is a local file read once.
    void ensureInitialized();
    // The same with the store kept at `filePath` (tests).
    void ensureInitialized(const QString& filePath);

    // `deviceData` becomes the middleware's device record, asked up to 150 times, 1 s apart, while
    // the middleware comes up; the last failure reaches the caller. Does not notify.
    QCoro::Task<void> getDeviceData();
    // The device token, asked up to 3 times, 2 s apart; only the first ask passes `forceFetch`.
    QCoro::Task<AuthData> getTokenRetry(bool forceFetch);
    // The device record, then the token: sets `authData`, `isAuthorized` and `authError` (the
    // translation key of a refused token) and notifies. A failed device record, or a token failure
    // that is not an HTTP refusal, reaches the caller without a notification.
    QCoro::Task<void> getAuthData(bool forceFetch);

    // Reads of the device record ("" or 1 while it is absent).
    QString branch() const;
    QString esirNr() const; // "posId"
    QString serialNumber() const;
    QString model() const; // from "info": the text after "Model:" up to the next ","
    int versionCode() const;

    // The number of transactions-screen tabs the logged-in cashier may see: 3, 2, 1 or 0.
    void setTabLength();

    // How long the start-up retries wait between two attempts (tests shorten them).
    void setRetryDelays(std::chrono::milliseconds device, std::chrono::milliseconds token);

    // ---- Hospitality tables (data_service_positions.cpp) -------------------------------------------
    // All act only while hospitality is on ("openAccounts") and wait for the middleware.

    // Frees the selected table (its invoice removed); the table stays selected.
    QCoro::Task<void> clearPosition();
    // Selects the table of "defaultHorecaPosition", else the first table, else a new one at place 1.
    QCoro::Task<void> selectDefaultPosition();
    // Selects the table and loads its parked invoice (a fresh invoice when it holds none); without
    // an id no table is selected. Notifies. A parked invoice that cannot be read is reported and
    // left on the table untouched.
    QCoro::Task<void> selectPosition(std::optional<qint64> id);
    // Parks the current invoice on the selected table when it changed since the last save; it
    // counts as saved once the middleware holds it. When the table is gone, the bill is parked on
    // a new table (one at a time), which becomes the selected one; only then it notifies.
    QCoro::Task<void> updatePositionInvoice();
    // Renames or recolours a table; notifies when it is the selected one. Only the name and the
    // colour are sent: the bill parked on the table stays as it is.
    QCoro::Task<void> updatePosition(Position position);
    // After a print: a named table is freed, a temporary one deleted (then the default table is
    // selected), and a fresh invoice begins. Notifies. False when no table was closed (the
    // invoice is cleared instead).
    QCoro::Task<bool> closePosition();

    // ---- Customer display (data_service_display.cpp) -----------------------------------------------
    // Sent only while the settings' "displayEnabled" is true; not awaited, failures ignored.
    void _sendToExternal(const Item& item);
    void _sendRemoveExternal(const Item& item);
    void cleanExternal(); // the idle screen

    // ---- Invoice life cycle ----------------------------------------------------------------------
    // A fresh invoice in the same record: no lines, one payment of 0 of the default type, the
    // first allowed types, no buyer, reference or advance context, no unconfirmed sale. Keeps the
    // cashier, the invoice number and the options. Does not notify.
    void initInvoice();
    // initInvoice(), frees the hospitality table, notifies.
    void clearInvoice();
    // A new empty typed line. Does not notify.
    void clearCurrentItem();
    // Notifies.
    void f10IsPressed();
    // Applies, and notifies, only while the keypad entry is in use.
    void setLegacyInputFocus(bool value);
    // Nothing to start on this platform.
    QCoro::Task<void> checkExternalApps();

    // The payment type of the preference "defaultPaymentType" (Cash when absent or unknown).
    PaymentType defaultPaymentType() const;

    // ---- Allowed types ---------------------------------------------------------------------------
    // Fiscal codes, ascending, never empty. Preference entries that are not numbers are skipped.
    QList<int> getAllowedInvoiceTypes(bool includeCurrent) const;
    QList<int> getAllowedTransactionTypes(bool includeCurrent) const;
    InvoiceType getFirstAvailableInvoiceType() const;
    TransactionType getFirstAvailableTransactionType() const;

    // ---- Sums and payments -----------------------------------------------------------------------
    double currentSum() const;
    double currentToBePaidSum() const; // minus the advance already paid
    double currentPaymentSum() const;  // plus the advance already paid
    double currentCash() const;
    // The amount to ask for by NBS IPS instant payment, 0 when none.
    double instantPaymentAmount() const;
    bool hasInstantPaymentForIps() const;
    bool isCardTerminalInvoice() const;
    bool isAnyPaymentType(const QList<PaymentType>& types) const;
    // "advancePaid" of advanceAmounts, when present.
    std::optional<double> advancePaid() const;

    // One payment of the sum still to pay, of `type`. Notifies.
    void setPaymentType(PaymentType type);
    // The invoice's payments become `payments`, in order. Notifies.
    void setPayments(const QList<Payment>& payments);
    // With exactly one payment, it becomes the sum still to pay, and the service notifies.
    void updatePaymentAmount();

    // ---- Configuration reads ---------------------------------------------------------------------
    bool isCloud() const;
    bool isCloudPdfPrinter() const;
    bool isCloudUsbPrinter() const;
    bool isCloudCpclPrinter() const;
    bool hasInternalPrinter() const { return false; }
    QStringList getAvailablePrinters() const;
    QStringList getAvailablePrinterTypes() const;
    bool hasLimitedPaymentTypes() const;
    bool includeAllPaymentMethods() const;
    bool isLumoEnabled() const;
    double getMaxInvoiceAmount() const;
    bool isHorecaEnabled() const;
    bool groupArticlesOnInvoice() const;
    bool inventoryCheck() const;
    bool showQuantityOnArticleCard() const;
    bool isExtendedBarcode27() const;
    void setExtendedBarcode27(bool value);

    // ---- Local validation ------------------------------------------------------------------------
    // The message of what is wrong with the current invoice, or absent when it passes.
    std::optional<QString> validateInvoice() const;
    static ErrorResponse _validateInvoiceRequest(const Invoice& invoice);
    static std::optional<QString> errorResponseToString(const ErrorResponse& error);

    // ---- Lines -----------------------------------------------------------------------------------
    // Puts `item` on the invoice (merged with an equal line when grouping is on) after the
    // read-only, e-invoice and stock tests. `update`: the item replaces a line being edited.
    // True when the line is on the invoice; notifies then. A refusal is a toast.
    QCoro::Task<bool> addToInvoice(Item item, bool update);
    // Takes the first line equal to `item` off; an emptied sale is cleared. Notifies.
    void removeItemFromInvoice(const Item& item);
    // Every line gets `percent` as its discount. Notifies; payments stay.
    void calculateDiscount(double percent);
    // Moves every line to the zero tax rate with the tax taken out of its price; notifies when a
    // zero rate exists in the last fiscal status.
    void removeTaxFromArticles();

    // ---- Stored receipts (none notifies) -----------------------------------------------------------
    void copyInvoice(TransactionResponse transaction);
    // Refreshes each line's tax category and reason from its article.
    QCoro::Task<void> duplicateInvoice(TransactionResponse transaction);
    void refundInvoice(TransactionResponse transaction);

Q_SIGNALS:
    void changed();

private:
    DataService();

    std::optional<QString> prefText(const char* key) const;
    bool prefOn(PrefSwitch key) const;
    const Json* setting(std::string_view key) const;
    void setAdvanceAmountsFrom(const TransactionResponse& transaction);
    void refundPayment();

    void openPreferences(const QString& filePath);
    QCoro::Task<std::optional<Position>> firstOrNewPosition();
    bool horecaTableSelected() const;
    void postDisplayEvent(Json event);

    StateMiddleware m_middleware = StateMiddleware::notWired();
    std::chrono::milliseconds m_deviceRetryDelay { 1000 };
    std::chrono::milliseconds m_tokenRetryDelay { 2000 };
    // A table is being created because a save found its table gone: no second one meanwhile.
    bool m_creatingPosition = false;
    // The table id and bill text of the save on its way, if any.
    std::optional<std::pair<qint64, QString>> m_pendingSave;
};
