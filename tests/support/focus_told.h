#pragma once

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

// The controls a screen reader is told have the keyboard, in order, while the reader listens (Qt's
// accessibility is on): what the platform's bridge receives, to which every event goes on as
// before. Made before the application's keyboard is installed, the watch sits behind what the
// application does with Qt's news of the keyboard, and hears what the bridge hears. One at a time.
namespace focus_told {

struct Told {
    QPointer<QObject> object;
    QString name;
    qint64 atMs = 0; // on the watch's clock
    bool inPopup = false; // told of a menu's or a list's entry
};

// How long the keyboard stays on a control for the cashier to have stopped there: what opens
// later (a page once its document came) is news of its own.
constexpr qint64 kRestedMs = 150;

class Watch {
public:
    Watch()
    {
        m_clock.start();
        self() = this;
        previous() = QAccessible::installUpdateHandler(&handle);
    }
    // Whatever handles events in front of it then passes them on to the bridge directly.
    ~Watch() { self() = nullptr; }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Only a reader that listens is told anything.
    static bool listening() { return QAccessible::isActive(); }

    // Forgets what was told so far.
    void start() { m_told.clear(); }
    const QList<Told>& told() const { return m_told; }

    // Empty when the first control told since start() is the one with the keyboard now (or the
    // view whose item is told), or one the keyboard stayed on before it moved on; else what a
    // reader heard first, for a fault. The entries of the pop-up chosen from, told late on a slow
    // machine, are where the keyboard was before the choice: they come before what it told.
    QString firstIsResting() const
    {
        QWidget* rest = QApplication::focusWidget();
        if (!rest)
            return QString();
        const QList<Told> told = afterClosedPopups();
        if (told.isEmpty())
            return QStringLiteral("nothing is told");
        const Told& first = told.constFirst();
        if (first.object == rest || (told.size() > 1 && told.at(1).atMs - first.atMs >= kRestedMs))
            return QString();
        QStringList names;
        for (const Told& event : m_told) // all that was heard, the closed pop-ups' news too
            names << QStringLiteral("\"%1\" at %2 ms").arg(event.name).arg(event.atMs - first.atMs);
        return QStringLiteral("told \"%1\" first (all: %2)").arg(first.name, names.join(QStringLiteral(", ")));
    }

private:
    // What was told since start(), less the news of pop-ups closed since that came first.
    QList<Told> afterClosedPopups() const
    {
        QList<Told> told = m_told;
        const auto ofClosedPopup = [](const Told& event) {
            const auto* widget = qobject_cast<const QWidget*>(event.object.data());
            return event.inPopup && (!widget || !widget->window()->isVisible());
        };
        while (!told.isEmpty() && ofClosedPopup(told.constFirst()))
            told.removeFirst();
        return told;
    }

    static Watch*& self()
    {
        static Watch* watch = nullptr;
        return watch;
    }

    static QAccessible::UpdateHandler& previous()
    {
        static QAccessible::UpdateHandler handler = nullptr;
        return handler;
    }

public:
    static Watch* current() { return self(); }

private:

    static void handle(QAccessibleEvent* event)
    {
        Watch* watch = self();
        if (watch && event->type() == QAccessible::Focus) {
            QAccessibleInterface* face = event->accessibleInterface();
            const auto* widget = qobject_cast<const QWidget*>(event->object());
            watch->m_told << Told { event->object(), face ? face->text(QAccessible::Name) : QString(),
                watch->m_clock.elapsed(), widget && widget->window()->windowType() == Qt::Popup };
        }
        // On to the bridge (or whatever handled events before), this watch out of the way meanwhile.
        const QAccessible::UpdateHandler mine = QAccessible::installUpdateHandler(previous());
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(mine);
    }

    QList<Told> m_told;
    QElapsedTimer m_clock;
};

} // namespace focus_told
