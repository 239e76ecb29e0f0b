#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace esir_test {

// A client of the accessibility bus that follows the focus, as a screen reader, a magnifier or an
// on-screen keyboard does: it asks the registry for "object:state-changed:focused". The
// application's bridge then reports every focus change and, from then on, takes each key the
// platform sends and hands it on only once the registry has answered for it. Suites run this way
// under tests/support/a11y_session.sh, which sets ESIR_FOCUS_LISTENER.
class FocusListener {
public:
    static bool isWanted() { return qEnvironmentVariableIsSet("ESIR_FOCUS_LISTENER"); }

    // Registers the client and waits until the bridge passes keys through the registry; false, with
    // `why`, when it could not.
    bool listen(QString& why)
    {
        const QDBusReply<QString> address = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
            QStringLiteral("GetAddress")));
        if (!address.isValid() || address.value().isEmpty()) {
            why = QStringLiteral("no accessibility bus: %1").arg(address.error().message());
            return false;
        }
        // A connection of its own, as another process would have; it stays open while the suite runs.
        m_bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("esir-focus-listener"));
        QDBusMessage registration = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"),
            QStringLiteral("/org/a11y/atspi/registry"), QStringLiteral("org.a11y.atspi.Registry"),
            QStringLiteral("RegisterEvent"));
        registration << QStringLiteral("object:state-changed:focused");
        const QDBusMessage reply = m_bus.call(registration);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            why = QStringLiteral("the registry refused the listener: %1").arg(reply.errorMessage());
            return false;
        }
        if (!QTest::qWaitFor([] { return bridgeHoldsKeys(); }, 10000)) {
            why = QStringLiteral("the accessibility bridge does not pass keys through the registry");
            return false;
        }
        return true;
    }

    // Waits until the bridge has handed on every key it held back. Qt drops a held key whose
    // window has gone, and never frees it: a suite lets the keys through before it closes a window.
    static bool waitForHeldKeys()
    {
        // The bridge hands keys on in the order it took them: the probe's release comes last.
        KeyProbe probe;
        QTest::keyPress(&probe, Qt::Key_F35);
        QTest::keyRelease(&probe, Qt::Key_F35);
        return QTest::qWaitFor([&probe] { return probe.releases > 0; }, 5000);
    }

private:
    // Counts the keys sent to it as the platform sends them.
    class KeyProbe : public QWidget {
    public:
        int presses = 0;
        int releases = 0;

    protected:
        void keyPressEvent(QKeyEvent*) override { ++presses; }
        void keyReleaseEvent(QKeyEvent*) override { ++releases; }
    };

    // The bridge takes a key the platform sent and delivers it later: a press sent as the platform
    // does reaches its widget only after the registry answered.
    static bool bridgeHoldsKeys()
    {
        KeyProbe probe;
        QTest::keyPress(&probe, Qt::Key_F35);
        const bool held = probe.presses == 0;
        QTest::keyRelease(&probe, Qt::Key_F35);
        // The probe lives until its keys are through: a held key whose widget has gone is lost.
        (void)QTest::qWaitFor([&probe] { return probe.releases > 0; }, 5000);
        return held;
    }

    QDBusConnection m_bus { QString() };
};

} // namespace esir_test
