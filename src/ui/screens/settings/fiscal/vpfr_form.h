#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

class ActionButtons;
class QLineEdit;
class QPushButton;
class SwitchRow;
class TextController;
class ToggleSwitch;

// The virtual fiscal processor form: whether the virtual processor signs instead of the local one,
// its client certificate (a file the cashier chooses), the certificate's password and the PAC. A
// save always sends the mode and otherwise only what changed: the certificate only while a chosen
// file is held, the password and PAC only when they differ from what was loaded. Secrets are typed
// into hidden fields and never logged. The cloud variant always uses the virtual processor and has
// no switch.
class VpfrForm : public QWidget {
    Q_OBJECT
public:
    explicit VpfrForm(QWidget* parent = nullptr);

    bool mode() const { return m_mode; }
    QString chosenFileName() const { return m_fileName; }
    SwitchRow* modeRow() const { return m_modeRow; }
    ToggleSwitch* modeSwitch() const { return m_modeSwitch; }
    QPushButton* certificateButton() const { return m_certificate; }
    QLineEdit* passwordEdit() const { return m_passwordEdit; }
    QLineEdit* pacEdit() const { return m_pacEdit; }
    ActionButtons* buttons() const { return m_buttons; }

    void save();
    void cleanForm();
    // The certificate button: choose a file, or drop the chosen one.
    void certificateTapped();

Q_SIGNALS:
    void loaded();
    void saveFinished();

private:
    QCoro::Task<void> initData();
    QCoro::Task<void> getCertFromFile();
    QCoro::Task<void> setData();
    void redraw();

    bool m_mode;
    bool m_chosen = false;
    QString m_certificateBase64;
    QString m_fileName;
    QString m_loadedPassword;
    QString m_loadedPac;
    TextController* m_password;
    TextController* m_pac;
    SwitchRow* m_modeRow = nullptr;
    ToggleSwitch* m_modeSwitch = nullptr;
    class QLabel* m_modeIcon = nullptr;
    QPushButton* m_certificate = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QLineEdit* m_pacEdit = nullptr;
    ActionButtons* m_buttons = nullptr;
};
