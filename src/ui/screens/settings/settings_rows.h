#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QComboBox;
class QVBoxLayout;
class SettingsTapRow;
class ToggleSwitch;

// The rows of one settings section, as both renderings show them: the body of a section's tile on
// the narrow layouts and the page that its row opens on the wide layout. Rows are built once; each
// reads its stored value, its texts and whether it shows every time the rows refresh, which they do
// after every settings change, every change of the state service and every change of language.
class SettingsRows : public QWidget {
    Q_OBJECT
public:
    using Test = std::function<bool()>;

    struct SwitchSpec {
        QString titleKey;
        std::function<bool()> read;
        // Runs with the value the cashier asks for; the switch then shows what is stored.
        std::function<void(bool)> write;
        Test enabled; // none: always
        Test visible; // none: always
        std::function<QString()> icon; // Material icon name; none: no icon
    };
    struct ChoiceSpec {
        QString titleKey;
        // The values in order, each with the translation key of its label (empty: the value
        // itself is the label).
        QList<QPair<QVariant, QString>> options;
        // The stored value; an invalid QVariant selects nothing.
        std::function<QVariant()> read;
        std::function<void(const QVariant&)> write;
        Test visible;
    };

    explicit SettingsRows(QWidget* parent = nullptr);

    ToggleSwitch* addSwitch(SwitchSpec spec);
    SettingsTapRow* addLink(const QString& titleKey, std::function<void()> onTap, Test visible = {},
        std::function<QString()> subtitle = {});
    QComboBox* addChoice(ChoiceSpec spec);
    // Any other row; `refresh` runs with every refresh.
    void addRow(QWidget* row, std::function<void()> refresh = {}, Test visible = {});

    // The row titled `titleKey` (its object name is "settingsRow_" + key), or nullptr.
    QWidget* row(const QString& titleKey) const;
    // Its switch or choice, or nullptr.
    ToggleSwitch* switchOf(const QString& titleKey) const;
    QComboBox* choiceOf(const QString& titleKey) const;
    // The keys of the rows now shown, in order.
    QStringList shownKeys() const;

public Q_SLOTS:
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Entry {
        QWidget* row;
        std::function<void()> refresh;
        Test visible;
    };
    QVBoxLayout* m_column;
    QList<Entry> m_entries;
};
