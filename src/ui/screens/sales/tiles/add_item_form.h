#pragma once

#include "models/catalogue/article.h"
#include "models/catalogue/shortcut.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class ActionButtons;
class MainInput;
class MyColorPicker;
class QCheckBox;
class TextController;

// `AddItemForm`: sets up an article tile: the quantity one tap adds (or a variable quantity,
// weighed or typed at the tap) and the tile colour. It sends nothing: OK hands the answer to
// `onSave`, whose caller composes the tile and closes the sheet; cancel closes the sheet.
class AddItemForm : public QWidget {
    Q_OBJECT
public:
    struct Answer {
        QString uuid;
        QString quantity; // as typed, in the quantity format; "0,000" (or "") is a variable quantity
        std::optional<QString> color;
    };

    AddItemForm(Article article, std::optional<Shortcut> shortcut, std::function<void(const Answer&)> onSave,
        QWidget* parent = nullptr);

    QString quantityText() const;
    bool variableQuantity() const { return m_variable; }
    std::optional<QColor> color() const { return m_color; }

    MainInput* quantityInput() const { return m_quantityInput; }
    QCheckBox* variableBox() const { return m_variableBox; }
    MyColorPicker* colorPicker() const { return m_picker; }
    ActionButtons* actionButtons() const { return m_actions; }

    void setVariableQuantity(bool on);
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setQuantityText(const QString& text);

    Article m_article;
    std::function<void(const Answer&)> m_onSave;
    std::optional<QColor> m_color;
    bool m_variable = false;
    TextController* m_quantity;
    MainInput* m_quantityInput;
    QCheckBox* m_variableBox;
    MyColorPicker* m_picker;
    ActionButtons* m_actions;
};
