#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class ActionButtons;
class QComboBox;
class SettingsChoice;
class QLabel;
class QLineEdit;
class TextController;

// The local fiscal processor form: the smart-card reader, the processor's external storage folder
// and the address at which the middleware reaches the processor. A new address stays only when the
// processor answers at it; otherwise the address stored before is put back. After a change the
// processor's status becomes the last known one, and a secure element waiting for its PIN sends the
// cashier to the card-PIN screen. The reader choice goes into the settings map at once and reaches
// the middleware with the next save.
class LpfrUrl : public QWidget {
    Q_OBJECT
public:
    explicit LpfrUrl(QWidget* parent = nullptr);

    QComboBox* readerBox() const;
    QLineEdit* folderEdit() const { return m_folderEdit; }
    QLineEdit* urlEdit() const { return m_urlEdit; }
    ActionButtons* buttons() const { return m_buttons; }
    // The address a failed change puts back; none until the settings were read.
    const std::optional<QString>& storedAddress() const { return m_stored; }
    bool isSaving() const { return m_saving; }

    // OK: one save at a time; a press while a save waits is ignored, so that a later save can never
    // be undone by an earlier one putting its stored address back.
    void save();
    // Cancel: empties the address field only.
    void cleanForm();

Q_SIGNALS:
    // The first read of the settings has answered (either way).
    void loaded();
    // A save has come to its end (either way).
    void saveFinished();

private:
    QCoro::Task<void> initData();
    QCoro::Task<void> refreshDeviceSettings();
    QCoro::Task<void> setData();
    QCoro::Task<void> restore(QString address);
    void redraw();
    void setSaving(bool saving);

    TextController* m_folder;
    TextController* m_url;
    SettingsChoice* m_reader;
    QLineEdit* m_folderEdit = nullptr;
    QLineEdit* m_urlEdit = nullptr;
    QLabel* m_help = nullptr;
    ActionButtons* m_buttons = nullptr;
    std::optional<QString> m_stored;
    bool m_saving = false;
};
