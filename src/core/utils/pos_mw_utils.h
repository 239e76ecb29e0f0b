#pragma once

#include "models/api_request/order_request.h"
#include "models/api_request/order_response.h"
#include "models/api_request/search_request.h"
#include "models/auth/auth_data.h"
#include "models/auth/cashier.h"
#include "models/auth/device_data.h"
#include "models/catalogue/article.h"
#include "models/catalogue/category.h"
#include "models/catalogue/client.h"
#include "models/catalogue/company_search.h"
#include "models/catalogue/position.h"
#include "models/catalogue/shortcut.h"
#include "models/e_invoice/e_invoice.h"
#include "models/e_invoice/import_result.h"
#include "models/e_invoice/unit_measures.h"
#include "models/e_invoice/vat_exemption_reason.h"
#include "models/gateway/lumo_result.h"
#include "models/internal/cloud_file_info.h"
#include "models/invoice/invoice_result.h"
#include "models/invoice/transaction_response.h"
#include "utils/invoice_submission.h"
#include "utils/json.h"
#include "utils/or_error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The middleware's endpoints, one static operation each, so that screens and services never
// compose a request themselves. Every operation goes through HttpUtils (60 s unless it says
// otherwise) to the base address apiUrl() with its path appended; every value put into a path or a
// query is percent-encoded. On an answer outside 200..299 each one reacts in the failure style
// written beside it (see http_failure_styles.h):
//
//   throws         ErrorException with the error record
//   error record   the answer is OrError<T>: the result, or the ErrorResponse of the body
//   null / false   std::nullopt / false
//   HttpException  HttpException with the whole answer
//   retry          std::runtime_error("Error, retry!") after a "Status:" log line
//   none           no status test: the body is decoded whatever the status
//
// Wherever a JSON answer is decoded, a body that is not JSON of the expected form throws
// FormatException. Operations are grouped by endpoint family, one source file each.
class PosMwUtils {
public:
    // ---- Address ------------------------------------------------------------------------------

    // The middleware base address ("http://host:port/api/", ending with "/"), read from its
    // source on every use. The state service installs the source at start.
    static QString apiUrl();
    static void setApiUrlSource(std::function<QString()> source);
    // The base address with `path` appended, no separator added.
    static QString address(const QString& path);

    // ---- Device and diagnostics (pos_mw_utils_device.cpp) -------------------------------------

    // GET "device/": the device and printer status map ("hasCamera", "printerStatus" with its
    // "status", 0 when ready, and "description"). Style none.
    static QCoro::Task<Json> getStatus();
    // The status map's "hasCamera", false when absent. The first successful status answer is kept
    // for the rest of the run and answers every later call without a request.
    static QCoro::Task<bool> hasCamera();
    // GET "device": the device record. Style retry.
    static QCoro::Task<Json> getDevice();
    // GET "device/data". Null; only exactly 200 is a success.
    static QCoro::Task<std::optional<DeviceData>> getDeviceData();
    // GET "device/token", "?forceFetch=true" when asked. Style HttpException (the caller maps
    // 401, 403, 409 and 503 to their own messages).
    static QCoro::Task<AuthData> getDeviceToken(bool forceFetch = false);
    // GET "device/drawer/open": opens the cash drawer. False.
    static QCoro::Task<bool> getOpenDrawer();
    // POST "device/print" {"imagePngBase64": image}: true. Throws.
    static QCoro::Task<bool> printImage(QString imagePngBase64);
    // GET "debug/info": diagnostic values ("syncQueueSize"). Style retry.
    static QCoro::Task<Json> getDebugInfo();
    // GET "certificate": the fiscal certificate ("tin", "name"). Error record.
    static QCoro::Task<OrError<Json>> getCertificate();

    // ---- Settings map (pos_mw_utils_settings.cpp) ---------------------------------------------
    // All error record; the writers answer true.

    static QCoro::Task<OrError<Json>> getSettings();
    // POST "settings" with only the keys to change, as given.
    static QCoro::Task<OrError<bool>> setSettingsFromMap(Json map);
    static QCoro::Task<OrError<bool>> setLpfrUrl(QString url);
    static QCoro::Task<OrError<bool>> setPosName(QString name);
    // The receipt header, footer, discount text and memorandum image of the settings map.
    static QCoro::Task<OrError<DeviceData>> getPrintSettings();
    // Writes those six settings; no record writes them empty.
    static QCoro::Task<OrError<bool>> setSettings(std::optional<DeviceData> data);

    // The bodies of the two operations above, apart for the tests.
    static DeviceData printSettingsFrom(const Json& settings);
    static Json printSettingsBody(const std::optional<DeviceData>& data);

    // ---- Invoices and stored receipts (pos_mw_utils_invoices.cpp) -----------------------------

    // POST the submission to its path with its time-out. Error record: the error may carry the
    // fiscal answer of an invoice that was fiscalised but not printed. The final invoice's answer
    // is written to the log whatever its status.
    static QCoro::Task<OrError<InvoiceResult>> printInvoice(InvoiceSubmission submission);

    struct TransactionOptions {
        bool advanced = false; // read from "invoices/advance/"
        QString imageFormat = QStringLiteral("Png");
        bool includeHeaderAndFooter = false;
        QString receiptLayout = QStringLiteral("Slip");
    };
    // GET "invoices/<number>" with the receipt image. Throws.
    static QCoro::Task<TransactionResponse> getTransaction(QString invoiceNumber, TransactionOptions options);
    static QCoro::Task<TransactionResponse> getTransaction(QString invoiceNumber);
    // GET "invoices/last". Null.
    static QCoro::Task<std::optional<TransactionResponse>> getLastTransaction();
    // GET "invoices/<number>/delivery-note": the document's bytes. Throws.
    static QCoro::Task<QByteArray> getDeliveryNote(
        QString invoiceNumber, QString imageFormat, QString receiptLayout, QString email = {}, bool print = false);
    // POST "invoices/search?order=<order>" with the filter as given: one text per receipt (its
    // comma-separated fields). Throws.
    static QCoro::Task<QStringList> searchTransactions(Json filter, QString order);

    // ---- Orders and reports (pos_mw_utils_financial.cpp) --------------------------------------

    // POST "orders": the rendered kitchen and bar orders. Null.
    static QCoro::Task<std::optional<OrderResponse>> printOrder(OrderRequest request);
    // POST "financial/report/<report>" with the options as given ("format", "email"...). Throws.
    static QCoro::Task<Json> getReport(QString report, Json options);
    // GET "financial/summary": the period summary map. Style none.
    static QCoro::Task<Json> getSummary();
    // DELETE "financial/summary", "?resetCash=true" when asked: closes the period. False.
    static QCoro::Task<bool> deleteSummary(bool resetCash = false);
    // POST "financial/deposit" / "financial/withdraw" {"cashier", "amount"}. False.
    static QCoro::Task<bool> postDeposit(Json map);
    static QCoro::Task<bool> postWithdraw(Json map);

    // ---- Catalogue: articles, categories, shortcuts, clients, companies, users, scale -----------

    // Articles (pos_mw_utils_articles.cpp). An article without its uuid has no address of its own:
    // the operations on one article refuse it without a request, in their failure style.

    // POST "articles/search": the matching articles. Throws.
    static QCoro::Task<QList<Article>> searchArticles(SearchRequest request);
    // GET "articles/<uuid>". Null.
    static QCoro::Task<std::optional<Article>> getArticleByUuid(QString uuid);
    // GET "articles/nextId": the next free article number, the body text as it came. Empty.
    static QCoro::Task<QString> getNextArticleId();
    // Creates (POST "articles") or, with `update`, changes (POST "articles/<uuid>", only the fields
    // `items` names when given) an article: the article as stored. Throws.
    static QCoro::Task<Article> addArticle(Article article, bool update = false, QStringList items = {});
    // DELETE "articles/<uuid>". Throws.
    static QCoro::Task<void> deleteArticle(Article article);
    // GET "articles/<uuid>/image": the image bytes; nullopt when there is no image (204). Null.
    static QCoro::Task<std::optional<QByteArray>> getArticleImage(QString uuid);
    // POST "articles/<uuid>/image" {"imageBase64": image}: true. Throws.
    static QCoro::Task<bool> uploadArticleImage(QString uuid, QString imageBase64);
    // DELETE "articles/<uuid>/image": true. Throws.
    static QCoro::Task<bool> deleteArticleImage(QString uuid);
    // Synchronisation with the middleware's own server (collection_sync.h). Throw.
    static QCoro::Task<void> sendAllToServer();
    static QCoro::Task<qint64> fetchAllArticles(bool sync = false);
    // DELETE "articles": removes every article. True. Throws.
    static QCoro::Task<bool> deleteAllArticles();

    // Categories (pos_mw_utils_categories.cpp).

    // GET "articles/categories". Throws.
    static QCoro::Task<QList<Category>> getCategories();
    // POST "articles/categories": the category as stored. Throws.
    static QCoro::Task<Category> addCategory(Category category);
    // POST "articles/categories/<uuid>": the category as stored. Throws, also without a uuid.
    static QCoro::Task<Category> updateCategory(Category category);
    // DELETE "articles/categories/<uuid>": true. False.
    static QCoro::Task<bool> deleteCategory(QString uuid);
    static QCoro::Task<void> sendAllCategoriesToServer();
    static QCoro::Task<qint64> fetchAllCategories(bool sync = false);
    // DELETE "articles/categories": removes every category. True. Throws.
    static QCoro::Task<bool> deleteAllCategories();

    // Home tiles (pos_mw_utils_shortcuts.cpp).

    // GET "articles/shortcuts": the top-level tiles, or with "?parentId=" those of a group tile.
    // Empty.
    static QCoro::Task<QList<Shortcut>> getShortcuts(std::optional<qint64> parentId = std::nullopt);
    // The same, but none when the request failed: callers that act on an empty level (deleting a
    // group, filling free positions) must not take a failure for "no tiles".
    static QCoro::Task<std::optional<QList<Shortcut>>> getShortcutsOrNone(std::optional<qint64> parentId = std::nullopt);
    // POST "articles/shortcuts": the tile as stored. Null.
    static QCoro::Task<std::optional<Shortcut>> addShortcut(Shortcut shortcut);
    // POST "articles/shortcuts/<id>", only the fields `items` names when given: the tile as
    // stored. Null, also without an id.
    static QCoro::Task<std::optional<Shortcut>> updateShortcuts(Shortcut shortcut, QStringList items = {});
    // DELETE "articles/shortcuts/<id>" (the tiles of a group go with it): true. False.
    static QCoro::Task<bool> deleteShortcut(qint64 id);

    // Clients and the company register (pos_mw_utils_clients.cpp).

    // POST "clients/search": the matching clients. Throws.
    static QCoro::Task<QList<Client>> searchClients(SearchRequest request);
    // Creates (POST "clients") or, with `update`, replaces (POST "clients/<uuid>") a client: true.
    // False, also for an update without a uuid.
    static QCoro::Task<bool> addClient(Client client, bool update = false);
    // DELETE "clients/<uuid>": true. False, also without a uuid.
    static QCoro::Task<bool> deleteClient(Client client);
    static QCoro::Task<void> sendAllClientsToServer();
    static QCoro::Task<qint64> fetchAllClients(bool sync = false);
    // DELETE "clients": removes every client. Throws.
    static QCoro::Task<void> deleteAllClients();
    // POST "companies" with the fields to search by: the company-register hits. Null.
    static QCoro::Task<std::optional<QList<CompanySearch>>> findCompany(CompanySearch search);

    // Cashiers (pos_mw_utils_users.cpp). A failed read is an empty list or nullopt.

    // GET "users". Empty.
    static QCoro::Task<QList<Cashier>> getUsers();
    // GET "users/1", the first cashier, whom automatic login uses. Null.
    static QCoro::Task<std::optional<Cashier>> getUser();
    // POST "users": the cashier as stored. Null.
    static QCoro::Task<std::optional<Cashier>> addUser(Cashier cashier);
    // POST "users/<id>", only the fields `properties` names when not empty: the cashier as
    // stored. Null, also without an id.
    static QCoro::Task<std::optional<Cashier>> updateUser(Cashier cashier, QStringList properties);
    // DELETE "users/<id>": true. False.
    static QCoro::Task<bool> deleteUser(qint64 id);

    // Scale (pos_mw_utils_scale.cpp).

    // GET "scale": the scale reading; callers read "weight". Error record.
    static QCoro::Task<OrError<Json>> getScale();

    // ---- Hospitality positions and customer display -------------------------------------------
    // (pos_mw_utils_positions.cpp)

    // GET "positions": every table. Empty on failure.
    static QCoro::Task<QList<Position>> getPositions();
    // GET "positions/<id>". Null.
    static QCoro::Task<std::optional<Position>> getPosition(qint64 id);
    // POST "positions": the table as stored, with its new id. Null.
    static QCoro::Task<std::optional<Position>> addPosition(Position position);
    // POST "positions/<id>", then "?properties=" and `items` joined by "," when `items` is not
    // empty (only those properties change). The table as stored. Null.
    static QCoro::Task<std::optional<Position>> updatePosition(Position position, QStringList items = {});
    // DELETE "positions/<id>". False.
    static QCoro::Task<bool> deletePosition(qint64 id);
    // POST "display/event": the customer-display event as given. False.
    static QCoro::Task<bool> postDisplayEvent(Json event);

    // ---- E-invoices, payment gateway, card terminal, backups and cloud files ------------------

    // E-invoices: `type` is "sales" or "purchase" (the path's "<type>-invoice"), `id` the
    // e-invoice's invoiceId (pos_mw_utils_e_invoices.cpp).

    // GET "efaktura/vat-exemption-reasons?category=<category>". Error record.
    static QCoro::Task<OrError<QList<VatExemptionReason>>> getVatExemptionReason(QString category);
    // GET "efaktura/unit-measures". Null.
    static QCoro::Task<std::optional<QList<UnitMeasures>>> getUnitMeasures();
    // GET "efaktura/sales-invoice/last". Null.
    static QCoro::Task<std::optional<EInvoice>> getLastEInvoice();
    // POST "efaktura/sales-invoice" with the e-invoice's JSON form ({} without one), waiting
    // kEInvoiceTimeoutSeconds: the middleware relays it to the e-invoice system before answering.
    // The middleware's answer as it is. Error record.
    static QCoro::Task<OrError<Json>> printEInvoice(std::optional<EInvoice> eInvoice);
    static constexpr int kEInvoiceTimeoutSeconds = 180;
    // POST "efaktura/<type>-invoice/search" with the filter as given: the list found. Throws.
    static QCoro::Task<Json> getETransactions(QString type, Json filter);
    // GET "efaktura/<type>-invoice/<id>?refresh=<flag>". Throws.
    static QCoro::Task<EInvoice> getETransaction(qint64 id, QString type, bool refresh);
    // GET "efaktura/<type>-invoice/<id>/pdf": the PDF bytes. Null.
    static QCoro::Task<std::optional<QByteArray>> getETransactionPdf(qint64 id, QString type);
    // GET "efaktura/<type>-invoice/<id>/attachment/<attachment>/pdf": the PDF bytes. Throws.
    static QCoro::Task<QByteArray> getETransactionAttachmentPdf(qint64 id, QString type, int attachment);
    // POST "efaktura/sales-invoice/<id>/<action>" {"comment"}, action "cancel" or "storno":
    // true. Throws.
    static QCoro::Task<bool> changeSalesInvoiceStatus(qint64 id, QString action, QString comment);
    // POST "efaktura/purchase-invoice/<id>/<action>" {"comment"}, action "accept" or "reject".
    // Throws.
    static QCoro::Task<void> changePurchaseInvoiceStatus(qint64 id, QString action, QString comment);
    // POST "efaktura/<type>-invoice/<id>/email" {"email"}. Throws.
    static QCoro::Task<void> emailEInvoice(qint64 id, QString type, QString email);
    // POST "efaktura/purchase-invoice/markAsRead". False.
    static QCoro::Task<bool> markAllETransactionsAsRead();
    // GET "efaktura/purchase-invoice/<id>/import?dryRun=<flag>": with dryRun what importing the
    // purchase e-invoice into stock would do, without it the import itself; one row per line
    // (null rows are left out). Error record.
    static QCoro::Task<OrError<QList<ImportResult>>> getImportFromEInvoice(qint64 id, bool dryRun);

    // Payment gateway and card terminal (pos_mw_utils_gateway.cpp). The gateway reports failure
    // inside its record, so its answers are style none: a time-out reads as success false, a
    // transport failure (a text body) throws FormatException.

    // POST "lumo/payment" {"amount", "ipsPokaziData": the IPS data text or null}.
    static QCoro::Task<LumoResult> lumoPayment(std::optional<QString> ipsPokaziData, double amount);
    // GET "lumo/cancel/<id>": cancels the gateway transaction `id`.
    static QCoro::Task<LumoResult> lumoCancel(QString id);
    // GET "lumo/status/ips": the IPS modes the terminal allows, in ipsStatus.
    static QCoro::Task<LumoResult> lumoIpsStatus();
    // The terminal's allowIpsPokazi / allowIpsSkeniraj, true when absent. Both read one kept
    // status answer; it is asked for (and kept) while the kept one has no ipsStatus, so modes
    // once reported are not asked again during the run.
    static QCoro::Task<bool> isLumoIpsPokaziAllowed();
    static QCoro::Task<bool> isLumoIpsSkenirajAllowed();
    // GET "eftpos/cancel": stops a card payment running on the payment terminal. False.
    static QCoro::Task<bool> cancelInvoice();

    // Backups and cloud files; the middleware writes and reads the files itself
    // (pos_mw_utils_backups.cpp).

    // POST "device/backup" {"cloud", "filename": the chosen path, null for the cloud,
    // "overwrite": true}: the name of the file written. Null (also when the answer names none).
    static QCoro::Task<std::optional<QString>> backupData(bool cloud, std::optional<QString> filename);
    // POST "device/restore" {"cloud", "filename": the chosen path or the cloud file's name}. False.
    static QCoro::Task<bool> restoreData(bool cloud, QString filename);
    // GET "device/backup/cloud": the backups kept in the cloud. Throws.
    static QCoro::Task<QList<CloudFileInfo>> getCloudFilesList();

    // Forgets the kept IPS status, so that the next IPS check asks again (tests).
    static void resetCachedIpsStatus();


    // ---- Log lines ----------------------------------------------------------------------------

    // Sends {"type":"Log","data":{"level":"Info","message": message}} over the status channel;
    // dropped when the channel is not open.
    static void postLogMessage(const QString& message);

    // ---- Tests --------------------------------------------------------------------------------

    // Forgets the kept device status, so that the next hasCamera() asks again.
    static void resetCachedStatus();
};
