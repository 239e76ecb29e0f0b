#pragma once

#include "models/invoice/invoice_type.h"
#include "models/invoice/transaction_response.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

// One entry of a stored receipt's action menu.
struct PreviewOption {
    QString key;
    QString label; // translated when the list is built
    QMap<QString, QString> toMap() const { return { { key, label } }; }
};

// The actions on a stored receipt: the list offered for it and what each one does. Holds no data;
// every action works on the receipt it is given. `context` is the preview (sheet or PDF page) the
// action was chosen from: results that arrive after it has gone are dropped.
class PreviewUtils {
public:
    static QList<PreviewOption> getPreviewOptions(const TransactionResponse& transaction);

    // Starts the action of `key` without waiting. A key that the receipt's list does not offer
    // (a right the cashier lacks) does nothing.
    static void onMenuOptionSelected(QWidget* context, const QString& key, const TransactionResponse& transaction,
                                     std::function<void()> onDone);
    // The same, awaitable.
    static QCoro::Task<void> run(QPointer<QWidget> context, QString key, TransactionResponse transaction,
                                 std::function<void()> onDone);

    static QCoro::Task<void> copy(QPointer<QWidget> context, TransactionResponse transaction);
    static QCoro::Task<void> emailCopy(QPointer<QWidget> context, TransactionResponse transaction, QString email,
                                       std::function<void()> onDone);
    // "save", "refund", "duplicate", "createAdvance", "createFinal".
    static QCoro::Task<void> print(QPointer<QWidget> context, TransactionResponse transaction, QString key);
    static QCoro::Task<void> duplicateWithType(QPointer<QWidget> context, TransactionResponse transaction,
                                               std::optional<InvoiceType> type, bool readOnly);
    // Opens the verification address only when it is an http or https address.
    static QCoro::Task<void> openPurs(TransactionResponse transaction);

    static QCoro::Task<void> showDispatch(QPointer<QWidget> context, TransactionResponse transaction);
    static QCoro::Task<void> printDispatch(QPointer<QWidget> context, QString number);
    static QCoro::Task<void> emailDispatch(QPointer<QWidget> context, QString number, QString email);

    // Closes the preview `context` (the pane page on the wide layout, else its sheet or page).
    // `alsoOnLarge` false leaves it in the wide layout's pane.
    static void closePreview(QWidget* context, bool alsoOnLarge);

private:
    // A bill a new invoice would replace: a hospitality table's parked bill is left as it is, the
    // table deselected before the bill is cleared.
    static void clearForNewInvoice();
    static void showDispatchPreview(QPointer<QWidget> context, QByteArray bytes, QString number, QString format);
    // `rememberAddress`: start from the last confirmed address and keep the new one (delivery
    // notes); a receipt copy starts empty.
    static void openEmailSheet(QPointer<QWidget> context, std::function<void(QString)> onSend,
                               bool rememberAddress = false);
    static QCoro::Task<void> showCurrentInvoiceSheet(QPointer<QWidget> context);
};
