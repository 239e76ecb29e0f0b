#pragma once

#include "models/auth/cashier.h"
#include "screens/info/general_info.h"
#include "screens/info/info_source.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AlertCards;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ViewerAppBar;

// The information screen: who is logged in, with log-out and change-PIN; the alerts the
// middleware last pushed; and the state of the fiscal processor, this terminal and the device
// (GeneralInfo, which the wide layout shows in its secondary pane instead). It reads once, when
// made; the live values then follow the status channel. Going back replaces it with the home
// layout. `showNavigation` adds the bottom navigation bar (the route "info"; false in the shell).
class Info : public QWidget {
    Q_OBJECT
public:
    explicit Info(
        bool showNavigation, InfoSource source = InfoSource::middleware(), QWidget* parent = nullptr);

    // The form that changes the logged-in cashier's PIN, given the record to edit in place.
    using CashierFormFactory = std::function<QWidget*(Cashier& cashier)>;
    static void setCashierFormFactory(CashierFormFactory factory);

    bool showNavigation() const { return m_showNavigation; }
    const GeneralInfoData& state() const { return m_data; }
    const std::optional<Json>& debugInfo() const { return m_debugInfo; }

    ViewerAppBar* appBar() const { return m_bar; }
    QLabel* nameLabel() const { return m_name; }
    QPushButton* logoutButton() const { return m_logout; }
    QPushButton* changePinButton() const { return m_changePin; }
    AlertCards* alertCards() const { return m_alerts; }
    GeneralInfo* generalInfo() const { return m_general; }
    QWidget* navigationBar() const { return m_navigation; }

    // Starts the three reads; run once, when the screen is made.
    void _getInternalStatus();

public Q_SLOTS:
    // Rebuilds the column from the state service and what was read.
    void redraw();

private:
    QCoro::Task<void> readDevice();
    QCoro::Task<void> readDebugInfo();
    QCoro::Task<void> readFiscalStatus();
    void logout();
    void changePin();
    void goHome();

    bool m_showNavigation;
    InfoSource m_source;
    GeneralInfoData m_data;
    std::optional<Json> m_debugInfo;

    ViewerAppBar* m_bar;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QLabel* m_name = nullptr;
    QPushButton* m_logout = nullptr;
    QPushButton* m_changePin = nullptr;
    AlertCards* m_alerts = nullptr;
    GeneralInfo* m_general = nullptr;
    QWidget* m_navigation = nullptr;
};
