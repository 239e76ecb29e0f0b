#pragma once

#include "utils/route_registry.h"

#include <QWidget>

#include <QCoroTask>

class ProgressRing;
class QVariantAnimation;

// The route "loading": behind a turning ring it reads the middleware's settings, logs in the
// automatic cashier when automatic login is on, reads the fiscal status, and replaces itself with
// the next screen: the card-PIN screen when the processor waits for its PIN, the home layout when
// the cashier may issue invoices, else the settings entry of the home layout.
class Loader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 300;
    static constexpr int kSettingsMenu = 4;

    explicit Loader(QWidget* parent = nullptr);

    ProgressRing* ring() const { return m_ring; }

    // Where the loader goes once the status is read (no "1500" among its codes): home when the
    // logged-in cashier holds the "invoice" right, else the settings entry.
    static RouteArguments mainScreenArguments();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCoro::Task<void> initializeData();
    // Steps that touch no member: they run to their end even when the screen has gone meanwhile.
    static QCoro::Task<void> setDeviceSettings();
    static QCoro::Task<void> autoLogin();
    QCoro::Task<void> checkPin();
    QCoro::Task<void> goToSettingsScreenOnError(QString details);
    void replaceWith(const QString& route, const RouteArguments& arguments = {});

    ProgressRing* m_ring;
    QVariantAnimation* m_animation;
};
