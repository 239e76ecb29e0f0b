#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

class Localization;

// Why the process does not start, for the log and the person who started it.
struct StartupFailure {
    QString message;
    int exitCode = 1;
};

// What runs before the first screen exists, in this order: the environment file, the external
// apps, the certificate authority added to the TLS trust, the middleware address, the cloud login
// of the cloud variant, the preferences and the translations.
class AppStartup {
public:
    static constexpr const char* kCertificateAuthorityFile = ":/assets/ca/lets-encrypt-r3.pem";
    static constexpr int kEnvMissingExit = 2;
    static constexpr int kCloudLoginExit = 3;

    // Runs the steps; the first failure that stops start-up comes back, or none.
    static QCoro::Task<std::optional<StartupFailure>> prepare(Localization& localization);

    // Adds the certificates of the PEM file at `path` to the process-wide TLS trust. The error
    // text when the file cannot be read or holds no certificate; the trust is then unchanged.
    static std::optional<QString> addCertificateAuthority(const QString& path);
};
