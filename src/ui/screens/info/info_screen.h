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
// Its widgets are made once; on the state service's changed() it sets texts and shows or hides
// them. The panel follows the width: in the column below the wide layout, in the pane on it.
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
    // Each of these is none while it is not shown.
    QPushButton* logoutButton() const;
    QPushButton* changePinButton() const;
    AlertCards* alertCards() const;
    GeneralInfo* generalInfo() const;
    QWidget* navigationBar() const { return m_navigation; }

    // Starts the three reads; run once, when the screen is made.
    void _getInternalStatus();

public Q_SLOTS:
    // Sets the column from the state service and what was read.
    void redraw();

private:
    // The wide layout came or went: the panel moves between the column and the pane.
    void followWidth();
    void putPanelInPane();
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
    QLabel* m_name;
    QWidget* m_buttons;
    QPushButton* m_logout;
    QPushButton* m_changePin;
    AlertCards* m_alerts;
    GeneralInfo* m_general;
    QWidget* m_navigation = nullptr;
    // The fiscal read (status and settings) has finished: the pane may show the panel.
    bool m_fiscalRead = false;
    QPointer<GeneralInfo> m_paneCopy;
};
