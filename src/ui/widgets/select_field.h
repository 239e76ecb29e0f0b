#pragma once

#include "models/catalogue/select_item.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// A button that opens the pick list over `items`, with the selected key beside it. It keeps no
// choice of its own: the caller stores it and sets the new key.
class SelectField : public QWidget {
    Q_OBJECT
public:
    SelectField(QList<SelectItem> items, std::function<void(const SelectItem&)> onSelect,
                std::optional<QString> selectedKey, QString title, QString addText, QString editText,
                QWidget* parent = nullptr);

    void setSelectedKey(const std::optional<QString>& key);
    // The items the pick list offers from now on.
    void setItems(QList<SelectItem> items) { m_items = std::move(items); }
    const QList<SelectItem>& items() const { return m_items; }
    QPushButton* button() const { return m_button; }
    QLabel* keyLabel() const { return m_key; }

private:
    QList<SelectItem> m_items;
    std::function<void(const SelectItem&)> m_onSelect;
    std::optional<QString> m_selectedKey;
    QString m_title;
    QString m_addText;
    QString m_editText;
    QPushButton* m_button;
    QLabel* m_key;
};
