#include "support/keyboard_rest_watch.h"

#include "keyboard/focus_guard.h"
#include "support/focus_walk.h"
#include "utils/navigator.h"

#include <QApplication>
#include <QTest>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace esir_test::keyboard_rest {

namespace {

constexpr char kWatchedProperty[] = "esirKeyboardRestWatched";

class Watch : public QObject {
public:
    explicit Watch(QObject* parent)
        : QObject(parent)
    {
        m_settle.setSingleShot(true);
        m_settle.setInterval(100);
        connect(&m_settle, &QTimer::timeout, this, &Watch::check);
        connect(qApp, &QApplication::focusChanged, this, &Watch::queueCheck);
        qApp->installEventFilter(this);
    }

    QStringList faults;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType())
            queueCheck();
        return false;
    }

private:
    // Once events settle: a while after the last move, when the window's own guard and whatever
    // closes or opens have had their turns.
    void queueCheck()
    {
        m_settle.start();
    }

    void check()
    {
        QWidget* window = QApplication::activeWindow();
        // The demo shop's window, and every window that shows pages the application's way: one that
        // shows nothing yet (a fixture's bare navigator) has nothing to rest on.
        if (!window)
            return;
        auto* navigator = qobject_cast<Navigator*>(window);
        if (!navigator)
            navigator = window->findChild<Navigator*>();
        const bool showsPages = navigator && (navigator->currentPage() || navigator->overlayCount() > 0);
        if (!window->property(kWatchedProperty).toBool() && !showsPages)
            return;
        QWidget* focused = QApplication::focusWidget();
        // Nothing, or a container a screen reader cannot name: that is what the watch refuses.
        if (focused && (focus_guard::isRest(focused) || focus_walk::faultsOf(focused).isEmpty()
                           || !focus_walk::isBareContainer(focused)))
            return;
        QString test = QString::fromLatin1(QTest::currentTestFunction());
        if (const char* tag = QTest::currentDataTag())
            test += QStringLiteral("(%1)").arg(QString::fromUtf8(tag));
        const QString fault = QStringLiteral("%1: the keyboard rests on %2").arg(test, focus_walk::describe(focused));
        if (!faults.contains(fault))
            faults << fault;
    }

    QTimer m_settle;
};

QPointer<Watch>& current()
{
    static QPointer<Watch> watch;
    return watch;
}

} // namespace

void watchWindow(QWidget* window)
{
    window->setProperty(kWatchedProperty, true);
}

void start()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && !current())
        current() = new Watch(qApp);
}

int verdict(int result)
{
    if (!current() || current()->faults.isEmpty())
        return result;
    std::fprintf(stderr, "FAIL: the keyboard rested on nothing or on a nameless container:\n");
    for (const QString& fault : std::as_const(current()->faults))
        std::fprintf(stderr, "  %s\n", qPrintable(fault));
    return result ? result : 1;
}

} // namespace esir_test::keyboard_rest
