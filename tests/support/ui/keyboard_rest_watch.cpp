#include "support/keyboard_rest_watch.h"

#include "support/focus_walk.h"
#include "utils/focus_guard.h"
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
    // Two turns later: the window's own guard has had its turn to put things right.
    void queueCheck()
    {
        if (m_queued)
            return;
        m_queued = true;
        QTimer::singleShot(0, this, [this] {
            QTimer::singleShot(0, this, [this] {
                m_queued = false;
                check();
            });
        });
    }

    void check()
    {
        QWidget* window = QApplication::activeWindow();
        if (!window || !window->property(kWatchedProperty).toBool())
            return;
        QWidget* focused = QApplication::focusWidget();
        if (focused && focus_guard::isRest(focused))
            return;
        const QString fault = QStringLiteral("%1: the keyboard rests on %2")
                                  .arg(QString::fromLatin1(QTest::currentTestFunction()), focus_walk::describe(focused));
        if (!faults.contains(fault))
            faults << fault;
    }

    bool m_queued = false;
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
