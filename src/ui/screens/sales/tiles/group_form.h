#pragma once

#include "models/catalogue/position.h"
#include "models/catalogue/shortcut.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class ActionButtons;
class CommonGroupCard;
class MainInput;
class MyColorPicker;
class TextController;

// `GroupForm`: names and colours a group tile or a hospitality position, and changes the colour
// of a category tile (whose name stays locked). OK hands the answer to `onSave`; the caller sends
// it and closes the sheet. Cancel (or Escape) closes the sheet.
class GroupForm : public QWidget {
    Q_OBJECT
public:
    // What the form edits: a tile or a position, or nothing for a new group.
    struct Item {
        std::optional<qint64> id;
        std::optional<QString> name;
        std::optional<QString> color;
        bool nameLocked = false;

        static Item of(const Shortcut& tile);
        static Item of(const Position& position);
    };
    struct Answer {
        QString name; // trimmed
        std::optional<QString> color; // none when no colour was picked
        std::optional<qint64> posId; // the edited item's id
    };
    struct Options {
        std::function<void(const Answer&)> onSave;
        std::optional<Item> item;
        QString icon = QStringLiteral("folder");
        QString label; // the translation of "groupName" when empty
    };

    explicit GroupForm(Options options, QWidget* parent = nullptr);

    QString name() const;
    std::optional<QColor> color() const { return m_color; }
    bool nameLocked() const { return m_nameLocked; }

    MainInput* nameInput() const { return m_nameInput; }
    CommonGroupCard* preview() const { return m_preview; }
    MyColorPicker* colorPicker() const { return m_picker; }
    ActionButtons* actionButtons() const { return m_actions; }

    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updatePreview();

    Options m_options;
    std::optional<QColor> m_color;
    bool m_nameLocked = false;
    TextController* m_name;
    CommonGroupCard* m_preview;
    MainInput* m_nameInput;
    MyColorPicker* m_picker;
    ActionButtons* m_actions;
};
