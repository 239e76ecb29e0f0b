#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>

// The forms of other areas that settings rows open (the category list, the stock correction, the
// cashier list, the device forms), reached by name so that the settings never include another
// area's screens. An area installs its form's factory; until then a placeholder page stands in.
//   "categoriesList"  the category list in its managing mode
//   "editInventory"   the stock correction; argument "mode": "add", "sub" or "set"
//   "ipsQRSettings"   the IPS QR payee of proforma invoices (a whole page with its heading)
//   "posName"         the name of the point of sale (a whole page with its heading)
class SettingsForms {
public:
    using Factory = std::function<QWidget*(const QVariantMap& arguments)>;

    static void setFactory(const QString& name, Factory factory);
    static bool has(const QString& name);
    static QWidget* build(const QString& name, const QVariantMap& arguments = {});
    static void restoreDefaults();
};
