#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>

#include <dlfcn.h>

// What a screen reader is told, under any platform: Qt's accessibility switched on as a reader
// that starts listening does, and the events Qt then sends recorded in order.
namespace screen_reader {

struct Told {
    QAccessible::Event type;
    QPointer<QObject> object;
    // The name of what the event is about: the item, for an event on an item of a view.
    QString name;
};

inline QList<Told>& told()
{
    static QList<Told> events;
    return events;
}

inline void record(QAccessibleEvent* event)
{
    QAccessibleInterface* face = event->accessibleInterface();
    told() << Told { event->type(), event->object(), face ? face->text(QAccessible::Name) : QString() };
}

// The names told as focused, in order.
inline QStringList focusNames()
{
    QStringList names;
    for (const Told& event : std::as_const(told())) {
        if (event.type == QAccessible::Focus)
            names << event.name;
    }
    return names;
}

// Switches Qt's accessibility on or off, as a screen reader that starts or stops listening does:
// until then Qt tells the update handler nothing. The offscreen platform keeps Qt's default switch,
// reached through Qt's platform interface, which has no public header.
inline bool setListening(bool listening)
{
    using Accessibility = void* (*)(const void* integration);
    using SetActive = void (*)(void* accessibility, bool active);
    const auto accessibility
        = reinterpret_cast<Accessibility>(dlsym(RTLD_DEFAULT, "_ZNK20QPlatformIntegration13accessibilityEv"));
    const auto setActive = reinterpret_cast<SetActive>(dlsym(RTLD_DEFAULT, "_ZN22QPlatformAccessibility9setActiveEb"));
    auto* const* integration
        = static_cast<void* const*>(dlsym(RTLD_DEFAULT, "_ZN22QGuiApplicationPrivate20platform_integrationE"));
    if (!accessibility || !setActive || !integration || !*integration)
        return false;
    if (void* switchboard = accessibility(*integration))
        setActive(switchboard, listening);
    return QAccessible::isActive() == listening;
}

// Records what a screen reader is told while it lives.
class Recorder {
public:
    Recorder()
        : m_previous(QAccessible::installUpdateHandler(&record))
        , m_listening(setListening(true))
    {
        told().clear();
    }
    ~Recorder()
    {
        setListening(false);
        QAccessible::installUpdateHandler(m_previous);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool listening() const { return m_listening; }

private:
    QAccessible::UpdateHandler m_previous;
    bool m_listening;
};

} // namespace screen_reader
