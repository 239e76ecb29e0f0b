#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The user documentation: web pages outside the system, opened in the system browser.

// The address for `target`: a text beginning with "http://" or "https://" is a full address and
// is used unchanged; any other text is an anchor of the documentation, whose base address (with
// its closing "/") is the environment value MW_DOC_URL: base + "index.html#" + anchor. None when
// no valid web address results (a malformed address, no MW_DOC_URL, a base that is not a web or
// file address), so that nothing but http and https links from the middleware is ever opened.
std::optional<QUrl> helpAddress(const QString& target);

// Opens the address of `target` in the system browser and completes when the launcher has
// answered. A failure only writes "Can't open help url!" to the debug output.
QCoro::Task<void> helpNavigation(QString target);

// Opens a web address in the system browser; true when it was handed over. Replaceable for tests.
using UrlLauncher = std::function<QCoro::Task<bool>(QUrl url)>;
void setUrlLauncher(UrlLauncher launcher);
// Back to the system browser.
void resetUrlLauncher();
