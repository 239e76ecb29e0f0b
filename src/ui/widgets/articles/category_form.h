#pragma once

#include "models/catalogue/category.h"
#include "models/catalogue/category_path_map.h"

#include <QColor>
#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class ActionButtons;
class MyColorPicker;
class QPushButton;
class SettingsField;
class TextController;

// The form of one article category: its parent's path, name, position among its siblings, external
// identifier (shown only) and colour. It does not store the record: OK hands it to `onSave`, whose
// owner sends it and closes the form (closeForm) or reports the refusal (saveFailed). A stored
// category is deleted by the form itself, after a confirmation.
//
// `category`: none for a new root category; a record without uuid (holding the parent) for a new
// subcategory; a stored record to edit.
class CategoryForm : public QWidget {
    Q_OBJECT
public:
    using OnSave = std::function<void(QWidget* form, const Category& record)>;

    explicit CategoryForm(
        OnSave onSave, std::optional<Category> category = std::nullopt, QWidget* parent = nullptr);

    SettingsField* parentField() const { return m_parentField; }
    SettingsField* nameField() const { return m_nameField; }
    SettingsField* positionField() const { return m_positionField; }
    SettingsField* externalIdField() const { return m_externalIdField; }
    MyColorPicker* colorPicker() const { return m_picker; }
    QPushButton* okButton() const;
    // "delete" for a stored category, "cancel" (clear the form) for a new one.
    QPushButton* secondButton() const;
    std::optional<QColor> pickedColor() const { return m_color; }
    bool isStored() const;

    // OK: builds the record and hands it on.
    void setData();
    // The second button of a new category: name, colour and parent go.
    void cleanForm();
    // The second button of a stored category: asks, then deletes.
    void askDelete();
    QCoro::Task<void> deleteCategory();

    // The record OK would hand on now.
    Category record() const;

    // The save's owner: the middleware refused (the form takes input again), or it stored the
    // record (the form closes: its sheet, or its page of the wide layout's pane).
    void saveFailed();
    void closeForm();

Q_SIGNALS:
    // The categories were read (or failed to be) and the form is filled (tests).
    void opened();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<void> initData();
    void refreshParent();

    OnSave m_onSave;
    std::optional<Category> m_category;
    std::optional<QColor> m_color;
    CategoryPathMap m_paths;
    QString m_parentUuid;
    QString m_parentPath;
    bool m_busy = false;

    TextController* m_parent;
    TextController* m_name;
    TextController* m_position;
    TextController* m_externalId;
    SettingsField* m_parentField;
    SettingsField* m_nameField;
    SettingsField* m_positionField;
    SettingsField* m_externalIdField;
    MyColorPicker* m_picker = nullptr;
    ActionButtons* m_buttons = nullptr;
};
