#pragma once

#include "models/catalogue/client.h"

#include <QList>
#include <QString>

#include <optional>

// What the client form checks and writes, free of widgets. Validators answer the translation key
// of their message, or none when the text passes.
namespace client_form {

// The registration number: empty, or 8 to 13 characters.
std::optional<QString> checkIdentificationNumber(const QString& text);
// The buyer identification number: printable ASCII only (blank to tilde).
std::optional<QString> checkBuyerIdNumber(const QString& text);
// The e-mail: empty, or local part "@" domain (a dotted run of plain characters or a quoted text;
// labels ending in two letters or more, or a bracketed IPv4 address). Not trimmed first.
std::optional<QString> checkEmail(const QString& text);

// The inputs as the save reads them.
struct Input {
    QString name;
    std::optional<int> buyerIdCode;
    QString buyerIdNumber;
    bool cir = false;
    QString identificationNumber;
    QString street;
    QString city;
    QString email;
    QString phone;
    QString externalId;
};

// The record to send under `uuid`: texts trimmed (empty ones stay empty texts), the buyer
// identification joined with its code (none when the number is empty), no external identifier
// when it is blank.
Client buildRecord(const Input& input, const QString& uuid);

// The uuid of the stored client that the search for `clientNumber` identified: its single hit,
// when that hit's buyer identification is exactly `clientNumber`. None otherwise: the search
// matches patterns, and a near hit must never be overwritten.
std::optional<QString> identifiedUuid(const QList<Client>& found, const QString& clientNumber);

} // namespace client_form
