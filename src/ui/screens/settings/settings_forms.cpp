/*
 * Maps form names to the functions that build them, so a form can be opened by name, with a
 * placeholder page for an unregistered name.
 */
#include "screens/settings/settings_forms.h"

#include "widgets/placeholder_page.h"

#include <QHash>

namespace {

// Built on first use, so factories can also be registered while other static objects are being
// initialised.
QHash<QString, SettingsForms::Factory>& factories()
{
    static QHash<QString, SettingsForms::Factory> map;
    return map;
}

} // namespace

void SettingsForms::setFactory(const QString& name, Factory factory)
{
    // An empty factory unregisters the name, so build() never calls an empty function.
    if (factory)
        factories()[name] = std::move(factory);
    else
        factories().remove(name);
}

bool SettingsForms::has(const QString& name)
{
    return factories().contains(name);
}

QWidget* SettingsForms::build(const QString& name, const QVariantMap& arguments)
{
    const auto it = factories().constFind(name);
    if (it == factories().constEnd())
        return new PlaceholderPage(name, QString());
    return (*it)(arguments);
}

void SettingsForms::restoreDefaults()
{
    factories().clear();
}
