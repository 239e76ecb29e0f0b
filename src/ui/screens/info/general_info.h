#pragma once

#include "models/internal/internal_status.h"
#include "screens/info/info_source.h"
#include "utils/json.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// What the panel shows besides the live values: the settings map, the processor's internal
// state and the device record, as the info screen read them.
struct GeneralInfoData {
    std::optional<Json> settings;
    std::optional<InternalStatus> internalStatus;
    std::optional<Json> device;
};

// The state of the fiscal processor (local or virtual), of this terminal's registration and of
// the device, one card per section. It follows the status channel's values live; the rest is the
// copy it was given. Its widgets are made once; a refresh sets their texts and shows or hides
// them.
class GeneralInfo : public QWidget {
    Q_OBJECT
public:
    GeneralInfo(GeneralInfoData data, InfoSource source, QWidget* parent = nullptr);

    const GeneralInfoData& data() const { return m_data; }
    void setData(GeneralInfoData data);

    bool _isVpfrEnabled() const;
    // The texts of every heading, line and button shown, in order (what a person reads).
    QStringList texts() const;

public Q_SLOTS:
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A line with a search icon after it that opens a list of packages.
    struct PackagesLine {
        QWidget* row = nullptr;
        QLabel* text = nullptr;
        QToolButton* search = nullptr;
        QList<Json> packages;
        QString listTitle;
    };

    QString screenLine() const;
    QLabel* addHeading();
    QFrame* addCard();
    QLabel* addLine(QFrame* card);
    PackagesLine addPackagesLine(QFrame* card);
    QPushButton* addPinButton(QFrame* card);
    void refreshLocalProcessorCard(bool shown, const WsStatusValues& ws);
    void refreshVirtualProcessorCard(bool shown);
    void refreshEsirCard(const WsStatusValues& ws);
    void refreshDeviceCard();
    static void setLine(QLabel* label, const QString& text, bool shown = true);
    static void setPackagesLine(PackagesLine& line, const QString& text, const QString& listTitle,
        const QList<Json>& packages, bool shown);
    void _showPackages(const QString& title, const QList<Json>& packages);

    GeneralInfoData m_data;
    InfoSource m_source;
    QVBoxLayout* m_column;

    QLabel* m_fiscalHeading;
    QProgressBar* m_progress;

    QFrame* m_localCard;
    QLabel* m_lpfrVersion;
    QLabel* m_localGap1;
    QLabel* m_secureElement;
    QLabel* m_localGap2;
    PackagesLine m_outgoing;
    PackagesLine m_failed;
    QLabel* m_amountSum;
    QLabel* m_localPinGap1;
    QPushButton* m_localPin;
    QLabel* m_localPinGap2;

    QFrame* m_virtualCard;
    QLabel* m_certificate;
    QLabel* m_virtualPinGap1;
    QPushButton* m_virtualPin;
    QLabel* m_virtualPinGap2;

    QLabel* m_esirHeading;
    QFrame* m_esirCard;
    QLabel* m_esirVersion;
    QLabel* m_esirNr;
    QLabel* m_esirGap;
    QLabel* m_syncQueueSize;

    QLabel* m_deviceHeading;
    QLabel* m_deviceName;
    QLabel* m_deviceModel;
    QLabel* m_serialNumber;
    QLabel* m_deviceInfo;
    QLabel* m_screen; // follows the window's size

    QPointer<QWidget> m_watchedWindow;
};
