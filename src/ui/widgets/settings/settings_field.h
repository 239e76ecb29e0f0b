#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class TextController;

// The labelled field of the settings forms: label (also the hint), prefix icon, clear icon, an
// optional validator run when the form validates. The text lives in the caller's controller.
class SettingsField : public QWidget {
    Q_OBJECT
public:
    enum class KeyboardType { text, number, email, phone };
    using Validator = std::function<std::optional<QString>(const QString&)>;

    SettingsField(TextController* controller, const QString& label, const QString& icon = {},
                  KeyboardType keyboardType = KeyboardType::text, Validator validator = {},
                  bool obscureText = false, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QAction* clearAction() const { return m_clear; }
    // Runs the validator and shows its message under the field; true when there is none.
    bool validate();
    QString errorText() const;

private:
    TextController* m_controller;
    Validator m_validator;
    QLineEdit* m_edit;
    QAction* m_clear;
    QLabel* m_error;
};
