#pragma once

#include "utils/input_formatter.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class TextController;

struct MainInputOptions {
    TextController* controller = nullptr; // owned by the caller
    // Enter runs this, once per press (see FormReturn); without it Enter moves the focus on to
    // the next field.
    std::function<void()> onSubmitted;
    std::function<void()> onClear;
    QString hintText;
    QString labelText;
    QString icon; // Material icon name of the prefix
    double width = 300;
    QList<InputFormatter> inputFormatters;
    bool numeric = false;
    bool readOnly = false;
};

// The labelled one-line field of the bill and item screens, with a prefix icon and a clear
// button. The text lives in the caller's controller.
class MainInput : public QWidget {
    Q_OBJECT
public:
    explicit MainInput(MainInputOptions options, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QAction* clearAction() const { return m_clear; }
    QLabel* label() const { return m_label; }
    // Empties the field as the clear icon does.
    void clear();

private:
    void applyFormatters(const QString& edited);
    void focusNextInChain();

    MainInputOptions m_options;
    QLineEdit* m_edit;
    QLabel* m_label = nullptr;
    QAction* m_clear;
    TextEditValue m_beforeEdit; // the field's text as the formatters see it before an edit
};
