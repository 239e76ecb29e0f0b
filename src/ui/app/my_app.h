#pragma once

#include "utils/json.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <memory>
#include <optional>

class Localization;
class MainWindow;

// The root component: writes the first-run preference defaults, fetches the device record and
// token while the intro shows, switches to the device's language, and builds the frame (title,
// theme, scale, start route "intro"). The frame is built afresh from the intro whenever the model
// test changes: the P8 terminal draws everything 1.2 times larger.
class MyApp : public QObject {
    Q_OBJECT
public:
    static constexpr double kP8Scale = 1.2;

    explicit MyApp(Localization& localization, QObject* parent = nullptr);
    ~MyApp() override;

    // Builds and shows the frame, then starts the device fetch and the preference defaults
    // without waiting for either.
    void start();

    MainWindow* window() const { return m_window.get(); }

    // The environment value TITLE, or "Malvo ESIR".
    static QString title();
    // The environment value THEME, or "orange".
    static QString themeKey();
    // The device record's "info" names the model P8 ("Model: P8," and nothing longer).
    static bool isP8Model(const std::optional<Json>& deviceData);

    QCoro::Task<void> initPrefs();
    QCoro::Task<void> authData();
    // Redraws the frame; builds it afresh from the intro when the model test changed.
    void build();

Q_SIGNALS:
    // A new frame was built (at start, or after the model test changed).
    void frameBuilt();
    // The device fetch of the start ended (whatever its outcome).
    void authDataDone();

private:
    void applyDeviceLanguage();

    Localization& m_localization;
    std::unique_ptr<MainWindow> m_window;
    std::optional<bool> m_frameKey; // the model test of the frame on show
};
