#pragma once

// The sale screen of the demo shop as the home suites drive it: the till opened by the PIN, keys
// sent to the window as the keyboard and a barcode reader send them, Бурек added by its number.

#include "screens/sales/input_bill.h"
#include "services/data_service.h"
#include "support/demo_shop_window.h"
#include "utils/first_start_preferences.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "widgets/home/main_input.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace sales_road {

// A key as the keyboard sends it: to the window, which hands it to whatever holds the keyboard.
inline void keyToWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// A barcode reader: the digits, then Enter, each to the window.
inline void scan(QWidget* window, const QString& code)
{
    for (const QChar digit : code)
        QTest::keyClick(window->windowHandle(), digit.toLatin1());
    keyToWindow(window, Qt::Key_Return);
}

inline QWidget* shownNamed(QWidget* window, const QString& name)
{
    QWidget* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* candidate : window->findChildren<QWidget*>(name))
                found = candidate->isVisible() && candidate->isEnabled() ? candidate : found;
            return found != nullptr;
        },
        10000);
    return found;
}

// The demo shop as it starts for the administrator, with a printer: the code field has the keyboard.
inline InputBill* openTill(DemoShopWindow& road)
{
    if (!road.loginByKeyboard(QStringLiteral("1234")))
        return nullptr;
    // The home screen may be laid out anew as the window settles: the entry that has the keyboard.
    InputBill* bill = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            bill = road.waitForShown<InputBill>(0);
            return bill && road.window->focusWidget() == bill->codeInput()->lineEdit();
        },
        5000);

    return bill && road.window->focusWidget() == bill->codeInput()->lineEdit() ? bill : nullptr;
}

inline void setUpTill()
{
    writeFirstStartPreferences(*DataService::instance().prefs, false);
    DataService::instance().prefs->set(pref::prefPrintEnabled, true);
}

// Бурек by its number, added by the number pad's Enter through the form's fields (a second one
// joins its line).
inline bool addBurek(QWidget* window)
{
    const double before = DataService::instance().currentSum();
    const auto added = [before] { return DataService::instance().currentSum() == before + 180; };
    QTest::keyClick(window->windowHandle(), '4');
    for (int field = 0; field < 3 && !added(); ++field) {
        QWidget* at = QApplication::focusWidget();
        keyToWindow(window, Qt::Key_Enter, Qt::KeypadModifier);
        if (!QTest::qWaitFor([at, &added] { return QApplication::focusWidget() != at || added(); }, 15000))
            return false;
    }
    return QTest::qWaitFor(added, 15000);
}

} // namespace sales_road
