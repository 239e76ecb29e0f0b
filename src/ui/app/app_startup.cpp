/*
 * Runs the start-up steps in sequence as one coroutine and reports the first failure that must
 * stop the program. A failed environment load or a refused cloud login ends it with a message and
 * its own exit code, while a certificate that cannot be added is only logged. The environment
 * comes first because the middleware address is read from it.
 */
#include "app/app_startup.h"

#include "localization/localization.h"
#include "services/data_service.h"
#include "services/html_utils.h"
#include "services/state_middleware.h"
#include "utils/env.h"
#include "utils/large_route.h"
#include "utils/pos_mw_utils.h"
#include "utils/ws_utils.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace {

Q_LOGGING_CATEGORY(lcStartup, "esir.startup")

} // namespace

std::optional<QString> AppStartup::addCertificateAuthority(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    // One PEM file may hold several certificates, and all that parse are added together.
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (certificates.isEmpty())
        return QStringLiteral("no certificate in %1").arg(path);
    // This is a copy: nothing changes until it is set back as the default, and sockets that
    // already exist keep their old trust.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return std::nullopt;
}

QCoro::Task<std::optional<StartupFailure>> AppStartup::prepare(Localization& localization)
{
    DataService& data = DataService::instance();
    AdaptiveLayoutRoute::instance();
    WsUtils::instance();

    // The environment holds the API key: it is read from outside the program, never built in.
    if (const auto error = Env::load()) {
        // Both texts go through one arg() call, so a percent sign inside the error text is not
        // taken for a place marker.
        co_return StartupFailure { QStringLiteral("The application cannot start: %1 Copy assets/env.example to %2, "
                                                  "or point ESIR_ENV at an environment file.")
                                       .arg(*error, Env::filePath()),
                                   kEnvMissingExit };
    }

    co_await data.checkExternalApps();

    if (const auto error = addCertificateAuthority(QString::fromLatin1(kCertificateAuthorityFile)))
        qCWarning(lcStartup).noquote() << *error;

    data.mwApiUrl = Env::value(QStringLiteral("MW_API_URL"), QString());
    // The lambda reads the address at each call, so a later change of mwApiUrl is picked up.
    PosMwUtils::setApiUrlSource([] { return DataService::instance().mwApiUrl; });
    data.setMiddleware(StateMiddleware::fromMiddleware());

    if (data.isCloud()) {
        const HtmlUtils::LoginResult login = co_await HtmlUtils::instance().login();
        if (!login)
            co_return StartupFailure { QStringLiteral("The cloud login was refused: %1").arg(login.reason),
                                       kCloudLoginExit };
    }

    data.ensureInitialized();
    localization.initialize();
    co_return std::nullopt;
}
