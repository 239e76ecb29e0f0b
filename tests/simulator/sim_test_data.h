/*
 * Builds request bodies in layers: item makes one line, invoice adds the lines up into a single
 * payment, and submission wraps an invoice with print and picture options. The results are plain
 * JSON values, so a test can change or remove fields before sending. Fields without a value are
 * written as null instead of being left out.
 */
#pragma once

#include "sim_json.h"

// Bodies as the cashier client builds them, for the simulator suites.
namespace sim_test_data {

inline mwsim::Json item(const char* name, double quantity, double unitPrice, const char* label)
{
    mwsim::Json out = mwsim::Json::object();
    out["name"] = name;
    out["quantity"] = quantity;
    out["unitPrice"] = unitPrice;
    out["labels"] = mwsim::Json::array({label});
    // Rounded to two decimals by way of text, so the binary remainder of a product does not reach
    // the body: 2 * 65.0 gives 130, 1 * 119.99 gives 119.99.
    out["totalAmount"] = QString::number(quantity * unitPrice, 'f', 2).toDouble();
    out["gtin"] = nullptr;
    out["plu"] = nullptr;
    out["articleUuid"] = nullptr;
    out["externalId"] = nullptr;
    out["discount"] = 0;
    out["discountAmount"] = 0;
    return out;
}

inline mwsim::Json invoice(const char* invoiceType = "Normal", const char* transactionType = "Sale",
                           mwsim::Json items = mwsim::Json::array({item("Хлеб бели 500 г", 2, 65.0, "Е"),
                                                                   item("Кока кола 0,5 л", 1, 119.99, "Ђ")}),
                           const char* paymentType = "Cash", const mwsim::Json& referent = nullptr)
{
    // Adds the rounded line totals, not quantity times price again, so the payment agrees with the
    // lines: the default items give 130 + 119.99 = 249.99.
    double total = 0;
    for (const auto& line : items) total += line["totalAmount"].get<double>();
    mwsim::Json out = mwsim::Json::object();
    out["dateAndTimeOfIssue"] = nullptr;
    out["cashier"] = "Марко Петровић";
    out["buyerId"] = nullptr;
    out["email"] = nullptr;
    out["buyerCostCenterId"] = nullptr;
    out["invoiceType"] = invoiceType;
    out["transactionType"] = transactionType;
    // Rounded once more, because adding doubles can bring a remainder back.
    out["payment"] = mwsim::Json::array({mwsim::Json{{"amount", QString::number(total, 'f', 2).toDouble()}, {"paymentType", paymentType}}});
    out["invoiceNumber"] = nullptr;
    out["referentDocumentNumber"] = referent;
    out["referentDocumentDT"] = nullptr;
    out["options"] = mwsim::Json{{"omitQRCodeGen", 1}, {"omitTextualRepresentation", 0}};
    out["items"] = items;
    return out;
}

// The body of POST invoices.
inline mwsim::Json submission(const mwsim::Json& invoiceRequest, const mwsim::Json& imageFormat = nullptr, bool print = false,
                              const mwsim::Json& invoiceResponse = nullptr)
{
    mwsim::Json out = mwsim::Json::object();
    out["language"] = "sr-Cyrl-RS";
    out["invoiceRequest"] = invoiceRequest;
    out["invoiceResponse"] = invoiceResponse;
    out["print"] = print;
    // Derived from the format, so the two fields cannot contradict each other: a null format asks
    // for no picture.
    out["renderReceiptImage"] = !imageFormat.is_null();
    out["receiptImageFormat"] = imageFormat;
    out["email"] = nullptr;
    out["receiptLayout"] = nullptr;
    out["lumoTransactionId"] = nullptr;
    out["note"] = nullptr;
    return out;
}

} // namespace sim_test_data
