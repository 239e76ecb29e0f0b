#pragma once

#include "support/fake_translator.h"
#include "support/sim_harness.h"
#include "utils/json.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

class QWidget;

// What the shell's suites share: the theme applied, translations shown as keys, fresh state, route
// and status services, the preferences in a temporary folder, and the simulator on a free port for
// the status channel (so that the badges can be fed real frames).
class ShellFixture {
public:
    ShellFixture();
    ~ShellFixture();

    // A cashier holding the sections named (each with every right the test needs), or none.
    static void loginCashier(const QStringList& sections, bool eInvoiceOverview = false);
    static void logout();
    // Pushes a status frame after the channel's own start-up answers; the caller waits for its effect.
    bool pushStatus(const QString& type, const Json& data);
    // Opens the status channel and waits until the simulator sees it.
    bool connectStatusChannel();

    SimHarness& sim() { return *m_sim; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SimHarness> m_sim;
    FakeTranslator::Scope m_translator;
};

// Where the screenshots of the suites go: "screenshots/shell" beside the test executables.
QString shellScreenshotDir();
