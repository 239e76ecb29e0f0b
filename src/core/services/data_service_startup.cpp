// Start-up operations of the state service: the preference store, the device record and token,
// the device getters and the transactions tabs.
#include "services/data_service.h"

#include "models/errors/http_exception.h"
#include "utils/pos_mw_utils.h"
#include "utils/retry.h"

#include <QFile>
#include <QLoggingCategory>

#include <stdexcept>

namespace {

// Warnings logged under this category cover a preference file that could not be opened and had to
// be replaced.
Q_LOGGING_CATEGORY(lcStartup, "esir.state")

constexpr int kDeviceAttempts = 150;
constexpr int kTokenAttempts = 3;

// The message key the intro screen shows for a refused token; none for other failures.
std::optional<QString> tokenErrorKey(int status)
{
    switch (status) {
    case 401:
    case 403:
        return QStringLiteral("deviceRegisteredErrorAuthFailed");
    case 409:
        return QStringLiteral("deviceRegisteredErrorConflict");
    case 503:
        return QStringLiteral("deviceRegisteredErrorOther");
    default:
        // An unlisted status such as 500 has no key, so getAuthData leaves isAuthorized empty:
        // neither accepted nor refused.
        return std::nullopt;
    }
}

} // namespace

void DataService::ensureInitialized()
{
    ensureInitialized(Preferences::defaultFilePath());
}

void DataService::ensureInitialized(const QString& filePath)
{
    // Once a store is open the call does nothing, so repeating it cannot clear a bill in progress.
    if (prefs)
        return;
    openPreferences(filePath);
    clearInvoice();
}

void DataService::openPreferences(const QString& filePath)
{
    // A failed open leaves prefs unassigned and falls through to the replacement below.
    try {
        prefs = Preferences::open(filePath);
        return;
    } catch (const std::exception& e) {
        qCWarning(lcStartup).noquote() << "cannot open the preferences:" << e.what() << "; starting afresh";
    }
    // A missing file is no obstacle; only one that exists and resists removal throws. The second
    // open has no handler here, so its exception reaches the caller.
    if (QFile::exists(filePath) && !QFile::remove(filePath))
        throw std::runtime_error("the damaged preference file cannot be removed: " + filePath.toStdString());
    prefs = Preferences::open(filePath);
}

QCoro::Task<void> DataService::getDeviceData()
{
    deviceData = co_await retry(kDeviceAttempts, [] { return PosMwUtils::getDevice(); }, m_deviceRetryDelay);
}

QCoro::Task<AuthData> DataService::getTokenRetry(bool forceFetch)
{
    // Only the first ask may force a fresh token; the later ones take what the middleware holds.
    auto ask = [forceFetch, first = true]() mutable {
        const bool force = forceFetch && first;
        first = false;
        return PosMwUtils::getDeviceToken(force);
    };
    co_return co_await retry(kTokenAttempts, std::move(ask), m_tokenRetryDelay);
}

QCoro::Task<void> DataService::getAuthData(bool forceFetch)
{
    // The previous verdict is dropped before the first wait, so it is not taken for the current
    // one while the attempts run.
    isAuthorized.reset();
    authError.reset();
    // Awaited outside the try: an exception from the device record leaves this method before any
    // token is asked for and before listeners are notified.
    co_await getDeviceData();
    try {
        authData = co_await getTokenRetry(forceFetch);
        isAuthorized = true;
    } catch (const HttpException& e) {
        // Status 403 gives a key and isAuthorized false, while 500 gives neither. In both cases
        // the old token data is dropped. Exceptions other than HttpException pass through to the
        // caller.
        authError = tokenErrorKey(e.response().status);
        if (authError)
            isAuthorized = false;
        authData.reset();
    }
    notifyListeners();
}

void DataService::setRetryDelays(std::chrono::milliseconds device, std::chrono::milliseconds token)
{
    m_deviceRetryDelay = device;
    m_tokenRetryDelay = token;
}

// ---- Device getters -------------------------------------------------------------------------------

namespace {

QString deviceText(const std::optional<Json>& device, std::string_view key)
{
    if (!device || !device->is_object())
        return {};
    // A null value reads as empty text, the same as a device record that is absent or not an
    // object.
    const Json& value = json::field(*device, key);
    return value.is_null() ? QString() : json::valueText(value);
}

} // namespace

QString DataService::branch() const
{
    return deviceText(deviceData, "branch");
}

QString DataService::esirNr() const
{
    return deviceText(deviceData, "posId");
}

QString DataService::serialNumber() const
{
    return deviceText(deviceData, "serialNumber");
}

QString DataService::model() const
{
    const QString info = deviceText(deviceData, "info");
    const QLatin1String marker("Model:");
    const qsizetype start = info.indexOf(marker);
    // Without the marker the whole info text serves as the model. "Model: X1, Rev 2" gives "X1":
    // the text after the marker up to the next comma, trimmed. With no comma, length -1 takes the
    // rest.
    if (start < 0)
        return info;
    const qsizetype from = start + marker.size();
    const qsizetype comma = info.indexOf(QLatin1Char(','), from);
    return info.mid(from, comma < 0 ? -1 : comma - from).trimmed();
}

int DataService::versionCode() const
{
    if (!deviceData || !deviceData->is_object())
        return 1;
    const Json& value = json::field(*deviceData, "versionCode");
    if (value.is_number_integer())
        return value.get<int>();
    bool ok = false;
    // Text such as "12" is converted to 12; "12a", or a value of another type, leaves ok false and
    // gives 1.
    const int code = value.is_string() ? json::valueText(value).toInt(&ok) : 0;
    return ok ? code : 1;
}

void DataService::setTabLength()
{
    const auto may = [this](const char* right) {
        return cashier && cashier->hasRights(QStringLiteral("transactions"), QString::fromLatin1(right));
    };
    // Both rights give 3, only eInvoiceOverview 2, only invoiceOverview 1, and neither 0. Without
    // a cashier both checks fail, so the result is 0.
    int tabs = 3;
    if (!may("invoiceOverview"))
        tabs -= 1;
    if (!may("eInvoiceOverview"))
        tabs -= 2;
    tabLength = tabs;
}
