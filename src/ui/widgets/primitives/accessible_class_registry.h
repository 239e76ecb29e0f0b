#pragma once

#include <QAccessible>
#include <QHash>
#include <QString>
#include <QWidget>

#include <utility>

// Widget classes announced by an accessible interface of our own, each registered by its class
// name with the hooks the interface asks it through. One registry per kind of interface
// (`Interface`, built from a widget and its class's hooks); its factory is installed with the
// first class registered.
template <class Interface, class Hooks>
class AccessibleClassRegistry {
public:
    static void expose(const char* className, Hooks hooks)
    {
        QHash<QString, Hooks>& registered = classes();
        const QString key = QString::fromLatin1(className);
        if (registered.contains(key))
            return;
        if (registered.isEmpty())
            QAccessible::installFactory(&create);
        registered.insert(key, std::move(hooks));
    }

private:
    static QHash<QString, Hooks>& classes()
    {
        static QHash<QString, Hooks> registered;
        return registered;
    }

    static QAccessibleInterface* create(const QString& key, QObject* object)
    {
        auto* widget = qobject_cast<QWidget*>(object);
        const auto found = classes().constFind(key);
        if (!widget || found == classes().constEnd())
            return nullptr;
        return new Interface(widget, *found);
    }
};
