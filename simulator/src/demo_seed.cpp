/*
 * Fills the store with sample data at three depths: basic settings with one administrator, a
 * furnished shop, and a chosen number of generated articles. Free helpers build the JSON records;
 * the DemoSeed methods store them, partly with their own SQL and partly through the route classes.
 * The shop is built in a fixed order, because category UUIDs go into articles, stored articles
 * into home tiles and receipts, and the first receipt into its refund. Each method puts its writes
 * between one begin and one commit.
 */
#include "demo_seed.h"

#include "routes_catalogue.h"
#include "routes_einvoices.h"
#include "routes_invoices.h"
#include "routes_people.h"
#include "sim_context.h"

#include <QDate>
#include <QTimeZone>
#include <QSqlQuery>
#include <QUuid>

namespace mwsim {

namespace {
// The admin flag changes only the "settings" group; the other groups are granted to everyone.
// Rights are nested by group because some keys, such as "eInvoice" and "order", occur in more than
// one and may differ: a cashier has them under "invoice" but not under "settings".
Json accessRights(bool admin)
{
    Json rights = Json::object();
    auto group = [](std::initializer_list<const char*> keys, bool value) {
        Json out = Json::object();
        for (const char* key : keys) out[key] = value;
        return out;
    };
    rights["invoice"] = group({"invoiceCreate", "Normal", "Proforma", "Copy", "Training", "Advance", "Sale", "Refund",
                               "eInvoice", "order", "discount"}, true);
    rights["transactions"] = group({"invoiceOverview", "eInvoiceOverview"}, true);
    rights["info"] = group({"infoView"}, true);
    rights["reports"] = group({"reports", "overview", "dailyReport", "taxReport", "saleByCashier", "saleByPaymentTypes",
                               "saleByArticles", "saleByCategories", "transactions", "advanceReceiptsReport",
                               "inventoryReport", "invoiceToEmail"}, true);
    rights["settings"] = group({"generalSettings", "print", "articles", "eInvoice", "pfrSettings", "clients", "order",
                                "customerDisplay", "scale", "paymentTerminal", "backup", "quantity", "salesman"}, admin);
    return rights;
}

// Stores a user in two steps, since the record must contain its own row id and the id exists only
// after the insert. A placeholder row is inserted first, then its data is replaced by the full
// record.
void addUser(SimContext& ctx, const char* name, const char* pin, bool admin)
{
    Json user = Json::object();
    user["id"] = nullptr;
    user["pin"] = pin;
    user["name"] = name;
    user["isAdmin"] = admin;
    // The rights are stored as JSON text inside the user's JSON, not as a nested object, so a
    // reader has to parse them a second time.
    user["accessRights"] = accessRights(admin).dump();
    // The '{}' keeps the column valid JSON until the UPDATE below fills it.
    QSqlQuery insert = ctx.store.exec(QStringLiteral("INSERT INTO users (data) VALUES ('{}')"));
    user["id"] = insert.lastInsertId().toLongLong();
    ctx.store.exec(QStringLiteral("UPDATE users SET data = ? WHERE id = ?"),
                   {QString::fromUtf8(js::dump(user)), user["id"].get<qlonglong>()});
}

// EAN-13 with its check digit, from a 12-digit body.
QString ean13(qlonglong body)
{
    // Padding keeps the digit positions, and so the weights, right for a short body. A longer one
    // is not cut, so callers must pass at most 12 digits.
    QString digits = QString::number(body).rightJustified(12, QLatin1Char('0'));
    int sum = 0;
    // Weights alternate 1 and 3 from the left. For 861000000000 the sum is 8*1 + 6*3 + 1*1 = 27.
    for (int i = 0; i < 12; ++i) sum += digits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // The check digit lifts the sum to the next multiple of ten: 27 gives 3. The outer % 10
    // matters when the sum is already a multiple: for 861000000001 it is 30, and 10 - 0 would
    // otherwise append two digits.
    return digits + QString::number((10 - sum % 10) % 10);
}

// One row of the sample catalogue. The category is an index from 0 to 7 into the name and colour
// arrays below and into the UUID list built from them. The unit also steers behaviour: articles
// sold by "кг" get no GTIN, and their home tile adds no fixed quantity.
struct DemoArticle
{
    int category;
    const char* name;
    double price;
    const char* label;
    const char* uom;
    double qty;
};

// This array, categoryColors and tileColors are parallel: entry i of each belongs to category i. A
// new category needs an entry in all three and a higher loop limit in seedDemoShop.
const char* const categoryNames[] = {"Пекара", "Млечни производи", "Месо и сухомеснато", "Воће и поврће",
                                     "Пића", "Слаткиши и грицкалице", "Кафа и чај", "Хигијена"};
// Category and article colours are six digits RRGGBB; tiles carry ARGB with "ff" in front.
const char* const categoryColors[] = {"d7a86e", "e3f2fd", "ef9a9a", "a5d6a7", "90caf9", "f48fb1", "bcaaa4", "b39ddb"};
// The home tiles of a category's articles: tiles write their names in white, so darker shades.
const char* const tileColors[] = {"ff8d6e63", "ff1e88e5", "ffe53935", "ff43a047", "ff1976d2", "ffd81b60", "ff6d4c41", "ff5e35b1"};

// The e-invoice tax category (and exemption reason) of a tax label of the demo rates.
std::pair<const char*, const char*> eInvoiceTax(const QString& label)
{
    // Labels are compared as Cyrillic text. The labels not named here fall through to the standard
    // category "S", which has no exemption reason; the null pointer says so and must go through
    // textOrNull before it reaches JSON.
    if (label == QStringLiteral("А")) return {"SS", "PDV-RS-33"};
    if (label == QStringLiteral("Г")) return {"E", "PDV-RS-25-2-3"};
    return {"S", nullptr};
}

// A string must not be constructed from a null pointer, so null is turned into a JSON null before
// the Json constructor can see it.
Json textOrNull(const char* text)
{
    return text ? Json(text) : Json(nullptr);
}

// Order is part of the contract. Home tiles and receipts pick articles by their index here (0 is
// white bread, 7 milk, 21 apples, 48 mint tea), and the article number and GTIN follow from the
// position. Add new rows at the end, as the last one is, though its category is 2; a row put in
// the middle would silently change the tiles and receipts.
const DemoArticle demoArticles[] = {
    {0, "Хлеб бели 500 г", 65.00, "Е", "ком", 40},        {0, "Хлеб ражени 400 г", 95.00, "Е", "ком", 25},
    {0, "Кифла са сиром", 55.00, "Ђ", "ком", 30},         {0, "Бурек са месом", 180.00, "Ђ", "ком", 15},
    {0, "Ђеврек", 45.00, "Ђ", "ком", 35},                 {0, "Погача", 120.00, "Ђ", "ком", 10},
    {0, "Пециво мешано", 320.00, "Ђ", "кг", 8.5},
    {1, "Млеко 2,8% 1 л", 139.99, "Е", "ком", 60},       {1, "Јогурт 1 кг", 159.99, "Е", "ком", 45},
    {1, "Кисела павлака 20% 180 г", 89.99, "Е", "ком", 30}, {1, "Сир бели крављи", 890.00, "Е", "кг", 12.4},
    {1, "Кајмак", 1490.00, "Е", "кг", 4.2},               {1, "Маслац 250 г", 429.99, "Ђ", "ком", 20},
    {1, "Јаја М 10 ком", 249.99, "Е", "ком", 25},
    {2, "Пршута говеђа", 3290.00, "Ђ", "кг", 3.1},        {2, "Кобасица свињска", 1190.00, "Ђ", "кг", 6.7},
    {2, "Пилеће бело месо", 869.00, "Ђ", "кг", 14.0},     {2, "Млевено мешано месо", 799.00, "Ђ", "кг", 9.3},
    {2, "Виршле 400 г", 299.99, "Ђ", "ком", 22},          {2, "Паштета јетрена 100 г", 119.99, "Ђ", "ком", 40},
    {2, "Чајна кобасица", 1890.00, "Ђ", "кг", 2.8},
    {3, "Јабуке Ајдаред", 119.00, "Е", "кг", 80},         {3, "Банане", 189.00, "Е", "кг", 35},
    {3, "Кромпир бели", 79.00, "Е", "кг", 150},           {3, "Црни лук", 89.00, "Е", "кг", 60},
    {3, "Парадајз", 229.00, "Е", "кг", 25},               {3, "Краставац", 149.00, "Е", "кг", 20},
    {3, "Лимун", 249.00, "Е", "кг", 12},                  {3, "Паприка бабура", 279.00, "Е", "кг", 18},
    {4, "Вода негазирана 1,5 л", 69.99, "Ђ", "ком", 120}, {4, "Минерална вода 1,5 л", 89.99, "Ђ", "ком", 90},
    {4, "Сок од поморанџе 1 л", 199.99, "Ђ", "ком", 40},  {4, "Кока кола 0,5 л", 119.99, "Ђ", "ком", 70},
    {4, "Пиво светло 0,5 л", 129.99, "Ђ", "ком", 100},    {4, "Вино црно 0,75 л", 749.99, "Ђ", "ком", 24},
    {4, "Ракија шљивовица 0,7 л", 1599.00, "Ђ", "ком", 12}, {4, "Ледени чај бресква 1,5 л", 159.99, "Ђ", "ком", 30},
    {5, "Чоколада млечна 100 г", 169.99, "Ђ", "ком", 50}, {5, "Бананица", 29.99, "Ђ", "ком", 200},
    {5, "Плазма кекс 300 г", 289.99, "Ђ", "ком", 35},     {5, "Смоки 150 г", 159.99, "Ђ", "ком", 45},
    {5, "Чипс слани 150 г", 219.99, "Ђ", "ком", 40},      {5, "Вафел кокос", 79.99, "Ђ", "ком", 60},
    {5, "Жвакаће гуме", 69.99, "Ђ", "ком", 80},           {5, "Семенке сунцокрета", 790.00, "Ђ", "кг", 5.5},
    {6, "Кафа млевена 200 г", 389.99, "Ђ", "ком", 40},    {6, "Кафа млевена 500 г", 899.99, "Ђ", "ком", 20},
    {6, "Еспресо у зрну 1 кг", 2499.00, "Ђ", "ком", 6},   {6, "Чај нана 20 кесица", 149.99, "Ђ", "ком", 25},
    {6, "Чај камилица 20 кесица", 149.99, "Ђ", "ком", 25}, {6, "Шећер 1 кг", 119.99, "Е", "ком", 50},
    {7, "Сапун течни 500 мл", 249.99, "Ђ", "ком", 20},    {7, "Шампон 400 мл", 399.99, "Ђ", "ком", 18},
    {7, "Паста за зубе 75 мл", 219.99, "Ђ", "ком", 30},   {7, "Тоалет папир 10 ролни", 549.99, "Ђ", "ком", 25},
    {7, "Детерџент за судове 1 л", 289.99, "Ђ", "ком", 22}, {7, "Пелене за бебе", 1699.00, "Ђ", "ком", 10},
    {7, "Дневне новине", 60.00, "А", "ком", 15},          {7, "Услуга паковања поклона", 150.00, "Г", "ком", 0},
    {2, "Сланина димљена", 1290.00, "Ђ", "кг", 3.6},
};

// Makes a receipt line from an article as storeArticle returned it, so name, price, tax labels,
// GTIN and UUID agree with the catalogue. Optional fields are written as null or 0 instead of
// being left out.
Json item(const Json& article, double quantity)
{
    const double price = article["price"].get<double>();
    Json out = Json::object();
    out["name"] = article["name"];
    out["quantity"] = quantity;
    out["unitPrice"] = price;
    out["labels"] = article["taxGroups"];
    // Formatting to two decimals and reading back rounds the amount to whole paras: 1.25 kg of
    // apples at 119.00 gives 148.75.
    out["totalAmount"] = QString::number(price * quantity, 'f', 2).toDouble();
    out["gtin"] = article["gtin"];
    out["plu"] = nullptr;
    out["articleUuid"] = article["uuid"];
    out["externalId"] = nullptr;
    out["discount"] = 0;
    out["discountAmount"] = 0;
    return out;
}

// Builds an invoice request whose single payment covers the sum of its lines exactly. The two
// referent arguments stay null for a plain sale; a refund passes the number and time of the
// receipt it reverses. Number and issue time are left null in the request.
Json invoice(const char* cashier, const char* invoiceType, const char* transactionType, const Json& items,
             const char* paymentType, const Json& referent = nullptr, const Json& referentDt = nullptr)
{
    double total = 0;
    for (const Json& line : items) total += line["totalAmount"].get<double>();
    Json out = Json::object();
    out["dateAndTimeOfIssue"] = nullptr;
    out["cashier"] = cashier;
    out["buyerId"] = nullptr;
    out["email"] = nullptr;
    out["buyerCostCenterId"] = nullptr;
    out["invoiceType"] = invoiceType;
    out["transactionType"] = transactionType;
    // The sum is rounded again because adding doubles can leave a tiny binary remainder. The first
    // demo receipt adds 130.00 + 139.99 + 148.75 and pays 418.74.
    out["payment"] = Json::array({Json{{"amount", QString::number(total, 'f', 2).toDouble()}, {"paymentType", paymentType}}});
    out["invoiceNumber"] = nullptr;
    out["referentDocumentNumber"] = referent;
    out["referentDocumentDT"] = referentDt;
    out["options"] = Json{{"omitQRCodeGen", 1}, {"omitTextualRepresentation", 0}};
    out["items"] = items;
    return out;
}

// Builds one party of an e-invoice, as either supplier or customer. All parties share one sample
// bank account and have neither e-mail nor phone.
Json stakeholder(const char* name, const char* city, const char* registrationId, const char* taxId, const char* address)
{
    return Json{{"name", name}, {"city", city}, {"email", nullptr}, {"registrationId", registrationId}, {"taxId", taxId},
                {"address", address}, {"phone", nullptr}, {"bank_account", "160-0000000123456-78"}};
}

// The unit price is without tax, while the line total includes it. Ten packs at 749.99 with 20 %
// give 8999.88; 48 bottles at 58.32 give 3359.232, rounded to 3359.23. A rate of 0 switches the
// tax category from "S" to "SS".
Json eItem(const char* name, double quantity, double unitPrice, double taxPercent, const char* unitCode)
{
    const double total = QString::number(quantity * unitPrice * (1 + taxPercent / 100), 'f', 2).toDouble();
    return Json{{"name", name}, {"taxCategory", taxPercent > 0 ? "S" : "SS"}, {"taxPercent", taxPercent}, {"totalAmount", total},
                {"unitCode", unitCode}, {"unitPrice", unitPrice}, {"quantity", quantity}, {"taxExemptionReasonCode", nullptr},
                {"discount", 0}, {"discountAmount", 0}, {"externalId", nullptr}};
}

// Builds the whole e-invoice record from its parties, lines and one date. Delivery equals the
// issue date, payment is due 15 days later, and the last change is set to 09:00 UTC on the issue
// day, so an invoice issued 20 days ago fell due 5 days ago.
Json eInvoice(const Json& supplier, const Json& customer, const char* number, const QDate& issued, const Json& items,
              const char* status, bool isRead)
{
    double total = 0;
    // Line totals already include tax and are rounded, so the invoice total is the sum of the
    // printed amounts: for the first dairy invoice 3599.64 + 6239.90 = 9839.54.
    for (const Json& line : items) total += line["totalAmount"].get<double>();
    Json out = Json::object();
    out["supplier"] = supplier;
    out["customer"] = customer;
    out["invoiceNumber"] = number;
    out["type"] = "Invoice";
    out["invoiceId"] = 0;
    out["actualDeliveryDate"] = issued.toString(Qt::ISODate).toStdString();
    out["paymentDueDate"] = issued.addDays(15).toString(Qt::ISODate).toStdString();
    out["issueDate"] = issued.toString(Qt::ISODate).toStdString();
    out["invoicePeriodCode"] = nullptr;
    out["totalAmount"] = QString::number(total, 'f', 2).toDouble();
    out["currency"] = "RSD";
    out["note"] = nullptr;
    out["buyerReference"] = nullptr;
    out["orderReference"] = nullptr;
    out["contractDocumentReference"] = nullptr;
    out["payeeFinancialAccount"] = "160-0000000123456-78";
    out["items"] = items;
    out["status"] = status;
    out["comment"] = nullptr;
    out["cancelComment"] = nullptr;
    out["stornoComment"] = nullptr;
    out["lastModifiedUtc"] = QDateTime(issued, QTime(9, 0), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
    out["invoicePdfBase64"] = nullptr;
    out["isRead"] = isRead;
    out["sendToCir"] = false;
    // The attachment entry has a name but null data, so the record lists a document without
    // carrying its content.
    out["attachments"] = Json::array({Json{{"id", "prilog-1.pdf"}, {"data", nullptr}}});
    out["imported"] = false;
    return out;
}
} // namespace

// Writes the least a till needs: tax rates, device data, settings and one administrator. The
// settings record is set whole here, so it has to come before seedDemoShop, which merges further
// keys into it.
void DemoSeed::seedBase(SimContext& ctx)
{
    SimStore& store = ctx.store;
    store.begin();
    store.setValue(QStringLiteral("fiscal.taxRates"), defaultTaxRates());
    // A serial number given in the options wins; the fixed one only fills the gap when the option
    // is empty.
    const QString serial = ctx.options.serialNumber.isEmpty() ? QStringLiteral("SIM-0001") : ctx.options.serialNumber;
    // The ESIR number carries the application's version after "/": the info screen shows it.
    store.setValue(QStringLiteral("device"), Json{{"branch", "main"}, {"posId", "ESIR-SIM-0001/1.0"}, {"serialNumber", js::s(serial)},
                                                  {"versionCode", 1}, {"info", "Model: S1, Android 12, Sim"},
                                                  {"applicationLanguage", "sr-Cyrl-RS"}, {"deviceName", "Каса 1"},
                                                  {"deviceModel", "S1"}});
    // Keys and record forms as the settings screens read and write them; the gateway keys are
    // absent here (no gateway), the demo shop adds them.
    store.setValue(QStringLiteral("settings"), Json::parse(R"({
        "applicationLanguage": "sr-Cyrl-RS", "issueCopyOnRefund": false, "autoResetTotalsAndCash": false,
        "syncReceipts": false, "pinLength": 4, "receiptGtinPosition": "None",
        "allowedPaymentTypes": [0, 1, 2, 3, 4, 5, 6],
        "printerSettings": {"1": {"receiptWidth": "576", "receiptFontSizeNormal": 24, "receiptFontSizeLarge": 30,
                                  "qrCodeSize": 300, "receiptFeedLinesBegin": 0, "receiptFeedLinesEnd": 4,
                                  "receiptSplitMaxHeight": 2000, "receiptsDelay": 5, "usbPrinterWriteBatchSizeKb": 16,
                                  "usbPrinterWriteTimeoutMs": 3000, "usbPrinterReadTimeoutMs": 3000,
                                  "printerName": "POS-80", "printerType": "EscPos", "receiptLayout": "Slip",
                                  "receiptCutPaper": "FeedAndCutPaper", "receiptOpenCashDrawer": "None",
                                  "escPosPrinterCheckStatus": false}},
        "availablePrinters": ["POS-80", "PDF"], "availablePrinterTypes": ["EscPos", "System", "Cpcl"],
        "printerName": "PDF", "printerType": "EscPos", "receiptsDelay": 5,
        "receiptsPrinter": "1", "paymentPrinter": "1", "ordersPrinter": "1", "reportsPrinter": "1",
        "receiptHeaderImage": "", "receiptHeaderTextLines": ["Маркет Липа", "Булевар ослобођења 12, Нови Сад"],
        "receiptFooterImage": "", "receiptFooterTextLines": ["Хвала на поверењу!"],
        "receiptDiscountText": "Остварили сте попуст", "invoiceMemorandumImageBase64": null,
        "displayEnabled": false, "displayHandler": null, "displayDeviceName": "", "displayProtocol": null,
        "displayTextCols": 20, "displayTextRows": 2, "displayTextCodePage": "855",
        "displayDeviceRs232BaudRate": 9600, "displayDeviceRs232DataBits": 8, "displayDeviceRs232Parity": 0,
        "displayDeviceRs232StopBits": 1, "displayDeviceRs232HardwareFlowControl": 0,
        "availableDisplayDevices": [
            {"handler": "serial", "name": "COM1", "connectionType": "Rs232",
             "protocols": [{"name": "EscPos", "requiresSettingTextSize": true, "availableCodePages": ["437", "855", "866"]},
                           {"name": "Datecs"}]},
            {"handler": "usb", "name": "USB Display", "connectionType": "Usb",
             "protocols": [{"name": "Generic", "requiresSettingTextSize": false}]}],
        "scaleDeviceName": "", "scaleProtocol": null, "scaleDeviceRs232BaudRate": 9600, "scaleDeviceRs232DataBits": 8,
        "scaleDeviceRs232Parity": 0, "scaleDeviceRs232StopBits": 1, "scaleDeviceRs232HardwareFlowControl": 0,
        "availableScaleDevices": ["COM1", "COM2"], "availableScaleProtocols": ["Cas", "Dibal"],
        "eftPosDeviceName": "", "eftPosProtocol": null, "eftPosDeviceRs232BaudRate": 9600, "eftPosDeviceRs232DataBits": 8,
        "eftPosDeviceRs232Parity": 0, "eftPosDeviceRs232StopBits": 1, "eftPosDeviceRs232HardwareFlowControl": 0,
        "eftPosKeepAlive": false, "eftPosPrint": false, "eftPosInternalPrint": true, "eftPosCredentials": "",
        "availableEftPosDevices": ["Internal", "COM1"], "availableEftPosProtocols": ["Opp"],
        "lpfrUrl": "http://127.0.0.1:7555/",
        "lpfr": {"applicationLanguage": "sr-Cyrl-RS", "availableSmartCardReaders": ["Sim Reader 0"],
                 "smartCardReaderName": "Sim Reader 0", "externalStorageFolder": ""},
        "vpfrEnabled": false, "vpfrClientCertificateBase64": null, "vpfrClientCertificatePassword": "", "vpfrPac": "",
        "eFakturaApiKey": "",
        "posName": "Каса 1"
    })"));
    // The only seeded user with the "settings" rights. PINs must keep the four digits that
    // "pinLength" in the settings above announces.
    addUser(ctx, "Администратор", "1234", true);
    store.commit();
}

// Adds a complete shop on top of the base data. Nothing is cleared or looked up first, and
// categories, articles and clients get new UUIDs on each call, so it expects a store without an
// earlier demo shop.
void DemoSeed::seedDemoShop(SimContext& ctx)
{
    SimStore& store = ctx.store;
    store.begin();
    // E-invoicing with the shop as supplier, and the instant-payment gateway.
    ctx.mergeSettings(Json::parse(R"({
        "eFakturaApiKey": "demo-efaktura-key",
        "eFakturaCompanyName": "Маркет Липа д.о.о.", "eFakturaCompanyTaxId": "108123456",
        "eFakturaCompanyRegistrationId": "21345678", "eFakturaCompanyAddress": "Булевар ослобођења 12",
        "eFakturaCompanyCity": "Нови Сад", "eFakturaCompanyEMail": "racuni@marketlipa.example",
        "eFakturaCompanyPhone": "021 555 123", "eFakturaCompanyBankAccount": "160-0000000123456-78",
        "lumoUrl": "https://lumo.sim.invalid/", "lumoTerminalId": "SIM-IPS-0001", "lumoTerminalApiKey": "demo-lumo-key"
    })"));
    // Both cashiers are without admin rights. The receipts further down refer to them by name and
    // not by id, so a renamed user has to be renamed there too.
    addUser(ctx, "Марко Петровић", "1111", false);
    addUser(ctx, "Јелена Јовановић", "2222", false);

    // Holds the generated UUIDs in category order, so that DemoArticle::category can be used as an
    // index into it.
    QStringList categoryUuids;
    // The limit is the length of categoryNames and categoryColors and must change together with
    // them.
    for (int i = 0; i < 8; ++i) {
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        categoryUuids << uuid;
        Json category = Json{{"uuid", js::s(uuid)}, {"parentUuid", nullptr}, {"categoryName", categoryNames[i]},
                             {"position", i + 1}, {"color", categoryColors[i]}, {"externalId", nullptr}};
        store.exec(QStringLiteral("INSERT INTO categories (uuid, data) VALUES (?, ?)"), {uuid, QString::fromUtf8(js::dump(category))});
    }

    // Keeps the stored articles in the order of demoArticles, so one index serves both lists.
    std::vector<Json> articles;
    int number = 0;
    for (const DemoArticle& demo : demoArticles) {
        ++number;
        // The unit is compared as decoded UTF-8 text, since comparing the two char pointers would
        // compare addresses.
        const bool byWeight = QString::fromUtf8(demo.uom) == QLatin1String("кг");
        Json article = Json::object();
        article["uuid"] = js::s(QUuid::createUuid().toString(QUuid::WithoutBraces));
        article["status"] = 1;
        article["articleId"] = number;
        article["name"] = demo.name;
        article["price"] = demo.price;
        article["priceLocked"] = false;
        article["taxGroups"] = Json::array({demo.label});
        // Weighed goods have no barcode. For the others the multiplier spreads the numbers out:
        // article 1 gets the body 860000007919 and, with its check digit, 8600000079192. The
        // remainder keeps the bodies below 860100000000, clear of the 861 range that seedArticles
        // uses.
        article["gtin"] = byWeight ? Json(nullptr) : Json(js::s(ean13(860000000000LL + number * 7919LL % 100000000LL)));
        article["uom"] = demo.uom;
        const auto [taxCategory, taxReason] = eInvoiceTax(QString::fromUtf8(demo.label));
        article["taxCategory"] = taxCategory;
        // Only the labels "А" and "Г" have an exemption reason; for the rest this writes null.
        article["taxReason"] = textOrNull(taxReason);
        article["qty"] = demo.qty;
        article["categoryUuid"] = js::s(categoryUuids.at(demo.category));
        article["externalId"] = nullptr;
        article["color"] = categoryColors[demo.category];
        // The returned record is kept, not the one built above, so tiles and receipts work with
        // what the catalogue route handed back.
        articles.push_back(CatalogueRoutes::storeArticle(ctx, article));
    }

    // Home tiles: favourites, then a group of drinks. An article tile carries the article's name, as
    // the tile form copies it when the cashier makes one. A tap adds its quantity: one piece, while
    // the weighed article's tile has 0, so that a tap weighs it or asks for the quantity.
    int position = 0;
    // Stores one tile and returns its row id, which lets a group tile serve as the parent of later
    // ones. The id is only known after the insert, so the record is completed by an update, as in
    // addUser. The counter is captured by reference: each call takes the next position, beginning
    // at 1.
    auto tile = [&](const Json& parent, const QString& uuid, const Json& name, const char* color,
                    const Json& quantity) -> qlonglong {
        Json shortcut = Json{{"id", nullptr}, {"articleUuid", js::s(uuid)}, {"parentId", parent}, {"position", ++position},
                             {"name", name}, {"color", color}, {"imageUrl", nullptr}, {"quantity", quantity}};
        // The parent is kept both in its own column and in the JSON. A null parent means the top
        // level and must become an SQL NULL; reading a number from a JSON null would throw.
        QSqlQuery insert = store.exec(QStringLiteral("INSERT INTO shortcuts (parent_id, data) VALUES (?, '{}')"),
                                      {parent.is_null() ? QVariant() : QVariant(parent.get<qlonglong>())});
        shortcut["id"] = insert.lastInsertId().toLongLong();
        store.exec(QStringLiteral("UPDATE shortcuts SET data = ? WHERE id = ?"),
                   {QString::fromUtf8(js::dump(shortcut)), shortcut["id"].get<qlonglong>()});
        return shortcut["id"].get<qlonglong>();
    };
    // Takes an index into demoArticles. The colour comes from that table because tiles use the
    // darker tileColors, while the stored article has the lighter category colour.
    auto articleTile = [&](const Json& parent, int index) {
        const Json& article = articles[size_t(index)];
        const bool weighed = js::str(article, "uom") == QStringLiteral("кг");
        tile(parent, js::str(article, "uuid"), article.at("name"), tileColors[demoArticles[index].category],
             Json(weighed ? 0.0 : 1.0));
    };
    // Seven articles take positions 1 to 7 on the home screen. Index 21, the apples, is sold by
    // weight, so its tile gets quantity 0 and the other six get 1.
    for (int index : {0, 2, 7, 8, 21, 13, 46}) articleTile(nullptr, index);
    // A group tile (its articleUuid is "") holding tiles of its own, and a category tile.
    const qlonglong drinks = tile(nullptr, QString(""), "Пића", tileColors[4], nullptr);
    // A category tile holds the category's UUID in the "articleUuid" field. Its colour is the
    // category's own d7a86e with the "ff" prefix that tiles need.
    tile(nullptr, categoryUuids.at(0), categoryNames[0], "ffd7a86e", nullptr);
    // Positions count within a parent, so the tiles inside the drinks group start again at 1.
    position = 0;
    for (int index : {29, 30, 32, 33}) articleTile(Json(drinks), index);

    // The part of "clientNumber" after the first colon repeats the "taxId" of the matching company
    // below, and the municipality's third part is its "budgetId". The last client, a person, has
    // no company entry.
    const Json clients = Json::parse(R"([
        {"uuid": null, "status": 1, "clientName": "Грађевинар д.о.о.", "clientNumber": "10:101234561", "street": "Темерински пут 45", "city": "Нови Сад", "email": "nabavka@gradjevinar.example", "phone": "021 456 789", "identificationNumber": "08765432", "cir": true, "externalId": null},
        {"uuid": null, "status": 1, "clientName": "Пекара Зрно", "clientNumber": "10:109876543", "street": "Змај Јовина 3", "city": "Нови Сад", "email": null, "phone": "021 123 456", "identificationNumber": "21034567", "cir": false, "externalId": null},
        {"uuid": null, "status": 1, "clientName": "Општина Бечеј", "clientNumber": "12:100111222:10520", "street": "Трг ослобођења 2", "city": "Бечеј", "email": "racuni@becej.example", "phone": null, "identificationNumber": "08012345", "cir": true, "externalId": null},
        {"uuid": null, "status": 1, "clientName": "Петар Николић", "clientNumber": "11:0101990800123", "street": null, "city": "Суботица", "email": null, "phone": null, "identificationNumber": null, "cir": false, "externalId": null}
    ])");
    // The loop copies each client on purpose, since the list is const and a fresh UUID has to be
    // set before storing.
    for (Json client : clients) {
        client["uuid"] = js::s(QUuid::createUuid().toString(QUuid::WithoutBraces));
        PeopleRoutes::storeClient(store, client);
    }
    // The e-invoice parties further down repeat the name, address, tax number and registration
    // number of four of these companies by hand, so a change here has to be made there as well.
    const Json companies = Json::parse(R"([
        {"name": "Грађевинар д.о.о.", "address": "Темерински пут 45", "city": "Нови Сад", "taxId": "101234561", "registrationId": "08765432", "budgetId": null, "bankAccount": "160-0000000123456-78"},
        {"name": "Пекара Зрно", "address": "Змај Јовина 3", "city": "Нови Сад", "taxId": "109876543", "registrationId": "21034567", "budgetId": null, "bankAccount": "205-0000000098765-43"},
        {"name": "Општина Бечеј", "address": "Трг ослобођења 2", "city": "Бечеј", "taxId": "100111222", "registrationId": "08012345", "budgetId": "10520", "bankAccount": "840-0000000011111-22"},
        {"name": "Дистрибуција Морава а.д.", "address": "Кнеза Милоша 88", "city": "Крушевац", "taxId": "104455667", "registrationId": "17123456", "budgetId": null, "bankAccount": "170-0000000055555-66"},
        {"name": "Млекара Бачка д.о.о.", "address": "Индустријска 7", "city": "Сента", "taxId": "102233445", "registrationId": "08234567", "budgetId": null, "bankAccount": "325-0000000077777-88"},
        {"name": "Дом здравља Врачар", "address": "Београдска 12", "city": "Београд", "taxId": "100200300", "registrationId": "07012345", "budgetId": "60123", "bankAccount": "840-0000000022222-33"}
    ])");
    for (const Json& company : companies) {
        store.exec(QStringLiteral("INSERT INTO companies (data) VALUES (?)"), {QString::fromUtf8(js::dump(company))});
    }
    // Six tables, numbered from 1 and with no invoice attached. They need the same insert and
    // update as the users, because the record holds its own id.
    for (int table = 1; table <= 6; ++table) {
        Json position = Json{{"id", nullptr}, {"position", table}, {"name", js::s(QStringLiteral("Сто %1").arg(table))},
                             {"color", "ffaaaaaa"}, {"invoice", nullptr}};
        QSqlQuery insert = store.exec(QStringLiteral("INSERT INTO positions (data) VALUES ('{}')"));
        position["id"] = insert.lastInsertId().toLongLong();
        store.exec(QStringLiteral("UPDATE positions SET data = ? WHERE id = ?"),
                   {QString::fromUtf8(js::dump(position)), position["id"].get<qlonglong>()});
    }

    // A few receipts of the day, a refund and an open advance.
    InvoiceRoutes invoices(ctx);
    // The second argument of signAndStore for receipts without extra data; only the advance below
    // passes more.
    const Json none = Json{{"note", nullptr}};
    // The result is kept because the refund below needs the number and time this receipt got when
    // it was signed.
    const Json first = invoices.signAndStore(
        invoice("Марко Петровић", "Normal", "Sale", Json::array({item(articles[0], 2), item(articles[7], 1), item(articles[21], 1.25)}), "Cash"),
        none);
    // One pack of coffee and three chocolates: 899.99 + 509.97 = 1409.96, paid by card.
    invoices.signAndStore(invoice("Марко Петровић", "Normal", "Sale", Json::array({item(articles[46], 1), item(articles[37], 3)}), "Card"), none);
    invoices.signAndStore(invoice("Јелена Јовановић", "Normal", "Sale", Json::array({item(articles[33], 6), item(articles[40], 2)}), "Cash"), none);
    // Gives back the one carton of milk from the first receipt, 139.99, and points to that receipt
    // by number and time. It can therefore only run after the first sale.
    invoices.signAndStore(invoice("Јелена Јовановић", "Normal", "Refund", Json::array({item(articles[7], 1)}), "Cash",
                                  first["invoiceNumber"], first["sdcDateTime"]),
                          none);
    // An advance of 100,00 on a bill of two teas: the series stays open for a next advance.
    Json advance = invoice("Администратор", "Advance", "Sale", Json::array({item(articles[48], 2)}), "WireTransfer");
    // invoice() has set the payment to the full 299.98, so it is replaced by the part really paid.
    // The items stay at their full amount.
    advance["payment"][0]["amount"] = 100.0;
    // The advance is split by tax label, and the parts have to add up to the payment. Both teas
    // share one label, so a single entry carries the whole 100.00; changing one amount means
    // changing both.
    const Json advanceSplit = Json::array({Json{{"label", articles[48]["taxGroups"][0]}, {"amount", 100.0}}});
    invoices.signAndStore(advance, Json{{"note", nullptr}, {"advancePayment", advanceSplit}});

    // Repeats the company data merged into the settings above, so that the shop is the same party
    // in both places.
    const Json shop = stakeholder("Маркет Липа д.о.о.", "Нови Сад", "21345678", "108123456", "Булевар ослобођења 12");
    const Json builder = stakeholder("Грађевинар д.о.о.", "Нови Сад", "08765432", "101234561", "Темерински пут 45");
    const Json municipality = stakeholder("Општина Бечеј", "Бечеј", "08012345", "100111222", "Трг ослобођења 2");
    const Json dairy = stakeholder("Млекара Бачка д.о.о.", "Сента", "08234567", "102233445", "Индустријска 7");
    const Json distributor = stakeholder("Дистрибуција Морава а.д.", "Крушевац", "17123456", "104455667", "Кнеза Милоша 88");
    // Dates are counted back from the current day, so the sample invoices look recent whenever the
    // data is seeded.
    const QDate today = QDate::currentDate();
    // For "sales" the shop is the supplier and the other party the customer; for "purchase" the
    // two are swapped. The samples have different statuses, so lists and filters have something to
    // show.
    EInvoiceRoutes::storeEInvoice(ctx, QStringLiteral("sales"),
        eInvoice(shop, builder, "ЕФ-2024-001", today.addDays(-20), Json::array({eItem("Кафа млевена 500 г", 10, 749.99, 20, "H87")}), "Paid", true));
    EInvoiceRoutes::storeEInvoice(ctx, QStringLiteral("sales"),
        eInvoice(shop, municipality, "ЕФ-2024-002", today.addDays(-6), Json::array({eItem("Вода негазирана 1,5 л", 48, 58.32, 20, "H87")}), "Sent", true));
    EInvoiceRoutes::storeEInvoice(ctx, QStringLiteral("sales"),
        eInvoice(shop, builder, "ЕФ-2024-003", today.addDays(-1), Json::array({eItem("Тоалет папир 10 ролни", 5, 458.33, 20, "H87")}), "Sending", true));
    // The incoming invoices with status "New" are also the unread ones; all the others are stored
    // as read.
    EInvoiceRoutes::storeEInvoice(ctx, QStringLiteral("purchase"),
        eInvoice(dairy, shop, "МБ-7781", today.addDays(-3), Json::array({eItem("Јогурт 1 кг", 24, 136.35, 10, "H87"), eItem("Млеко 2,8% 1 л", 48, 118.18, 10, "H87")}), "New", false));
    EInvoiceRoutes::storeEInvoice(ctx, QStringLiteral("purchase"),
        eInvoice(distributor, shop, "ДМ-3310", today.addDays(-9), Json::array({eItem("Чоколада млечна 100 г", 30, 118.00, 20, "H87")}), "Seen", true));
    EInvoiceRoutes::storeEInvoice(ctx, QStringLiteral("purchase"),
        eInvoice(distributor, shop, "ДМ-3298", today.addDays(-15), Json::array({eItem("Смоки 150 г", 20, 110.00, 20, "H87")}), "Approved", true));
    // Today's e-invoices of both kinds; the incoming one has a line that matches no article.
    EInvoiceRoutes::storeEInvoice(ctx, QStringLiteral("sales"),
        eInvoice(shop, municipality, "ЕФ-2024-004", today, Json::array({eItem("Кафа млевена 200 г", 12, 324.99, 20, "H87")}), "Sent", true));
    EInvoiceRoutes::storeEInvoice(ctx, QStringLiteral("purchase"),
        eInvoice(dairy, shop, "МБ-7802", today, Json::array({eItem("Јогурт 1 кг", 12, 136.35, 10, "H87"), eItem("Кефир 1 л", 18, 127.27, 10, "H87")}), "New", false));
    store.commit();
}

// Adds plain articles for the counter range from alreadyGenerated up to, but not including, total.
// Names, GTINs and prices follow from the counter alone, so a later call that passes the number
// made so far continues the series without repeats: 100 and 150 add "Артикал 000101" to "Артикал
// 000150". If total is not larger, nothing is inserted.
void DemoSeed::seedArticles(SimContext& ctx, int alreadyGenerated, int total)
{
    SimStore& store = ctx.store;
    // Article ids continue after the highest one stored, whatever created it; COALESCE makes an
    // empty table start at 1.
    const qlonglong firstId = store.scalar(QStringLiteral("SELECT COALESCE(MAX(article_id), 0) + 1 FROM articles")).toLongLong();
    // Labels and units are read with the same i % 3, so they always pair up: "Ђ" with "ком", "Е"
    // with "кг", "Г" with "л".
    const char* const labels[] = {"Ђ", "Е", "Г"};
    const char* const units[] = {"ком", "кг", "л"};
    store.begin();
    QSqlQuery insert(store.database());
    // One statement is prepared and reused for all the rows. It writes the table directly and not
    // through storeArticle, so each column has to be filled here by hand.
    insert.prepare(QStringLiteral("INSERT INTO articles (uuid, article_id, name, name_fold, gtin, category_uuid, data) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = alreadyGenerated; i < total; ++i) {
        const qlonglong articleId = firstId + (i - alreadyGenerated);
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The number is padded to six digits, so sorting by name follows the numeric order up to
        // 999999.
        const QString name = QStringLiteral("Артикал %1").arg(i + 1, 6, 10, QLatin1Char('0'));
        // Consecutive bodies in the 861 range give distinct codes; the first is 8610000000003.
        // Unlike in the demo shop, articles sold by "кг" get one too.
        const QString gtin = ean13(861000000000LL + i);
        Json article = Json::object();
        article["uuid"] = js::s(uuid);
        article["status"] = 1;
        article["articleId"] = articleId;
        article["name"] = js::s(name);
        // Spreads the prices from 50.99 to 5049.99: counter 0 gives 50.99, 1 gives 87.99, and 200
        // gives 7400 % 5000 + 50.99 = 2450.99. The pattern repeats after 5000 articles.
        article["price"] = double((i * 37) % 5000 + 50) + 0.99;
        article["priceLocked"] = false;
        article["taxGroups"] = Json::array({labels[i % 3]});
        article["gtin"] = js::s(gtin);
        article["uom"] = units[i % 3];
        const auto [taxCategory, taxReason] = eInvoiceTax(QString::fromUtf8(labels[i % 3]));
        article["taxCategory"] = taxCategory;
        article["taxReason"] = textOrNull(taxReason);
        // Stock runs from 0 to 99 and starts over, so one article in a hundred has none.
        article["qty"] = double(i % 100);
        article["categoryUuid"] = nullptr;
        article["externalId"] = nullptr;
        article["color"] = nullptr;
        // Values are bound by position, so these calls must keep the order of the column list in
        // the INSERT.
        insert.addBindValue(uuid);
        insert.addBindValue(articleId);
        insert.addBindValue(name);
        // The folded name has its own column and has to be written together with the name, as
        // nothing later in this method derives it.
        insert.addBindValue(name.toCaseFolded());
        insert.addBindValue(gtin);
        // An empty QVariant binds NULL, in agreement with the null "categoryUuid" in the record.
        insert.addBindValue(QVariant());
        // The record repeats the UUID, id, name and GTIN bound above; the columns and the JSON
        // must stay equal.
        insert.addBindValue(QString::fromUtf8(js::dump(article)));
        insert.exec();
    }
    // A single commit after the loop spares one per row, which matters when many thousands are
    // generated.
    store.commit();
}

} // namespace mwsim
