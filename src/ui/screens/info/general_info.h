#pragma once

#include "models/internal/internal_status.h"
#include "screens/info/info_source.h"
#include "utils/json.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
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
// copy it was given.
class GeneralInfo : public QWidget {
    Q_OBJECT
public:
    GeneralInfo(GeneralInfoData data, InfoSource source, QWidget* parent = nullptr);

    const GeneralInfoData& data() const { return m_data; }
    void setData(GeneralInfoData data);

    bool _isVpfrEnabled() const;
    // The texts of every heading, line and button, in order (what a person reads).
    QStringList texts() const;

public Q_SLOTS:
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString screenLine() const;
    void addHeading(const QString& text);
    QWidget* addCard();
    void addLine(QWidget* card, const QString& text, const QColor& color = Qt::black);
    void addEmptyLine(QWidget* card);
    void addPackagesLine(
        QWidget* card, const QString& text, const QString& listTitle, const QList<Json>& packages);
    void addPinBlock(QWidget* card, const QString& buttonText);
    void addLocalProcessorCard();
    void addVirtualProcessorCard();
    void addEsirCard();
    void addDeviceCard();
    void _showPackages(const QString& title, const QList<Json>& packages);

    GeneralInfoData m_data;
    InfoSource m_source;
    QVBoxLayout* m_column;
    QPointer<QLabel> m_screen; // follows the window's size
    QPointer<QWidget> m_watchedWindow;
};
