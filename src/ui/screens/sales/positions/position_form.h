#pragma once

#include "models/catalogue/position.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class ActionButtons;
class MyColorPicker;
class QLineEdit;

// The name and colour of a hospitality position, new or stored. OK hands both to `onSave` (the
// colour as eight hexadecimal digits, alpha first); Enter confirms, Escape cancels.
class PositionForm : public QWidget {
    Q_OBJECT
public:
    using OnSave = std::function<void(const QString& name, const QString& color)>;

    PositionForm(std::optional<Position> position, OnSave onSave, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    MyColorPicker* colorPicker() const { return m_picker; }
    ActionButtons* buttons() const { return m_buttons; }
    void save();
    // Closes the sheet (or the wide layout's page) the form is shown in.
    void close();

    static QString colorText(const QColor& color);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    OnSave m_onSave;
    QLineEdit* m_name;
    MyColorPicker* m_picker;
    ActionButtons* m_buttons;
    QColor m_color;
    bool m_saved = false;
};
