#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;

// An extra button of a YesNoDialog, between confirm and back.
struct YesNoAction {
    QString text;
    QString icon = QStringLiteral("check");
    std::function<void()> action;
};

struct YesNoOptions {
    std::optional<QString> text; // the translation of "areYouSure" when none
    std::optional<QString> confirmText; // "confirm"
    std::optional<QString> backText; // "back"
    std::function<void()> onConfirm;
    std::function<void()> onBack;
    QString confirmIcon = QStringLiteral("check");
    double buttonWidth = 220;
    QWidget* header = nullptr; // taken over by the dialog
    QWidget* content = nullptr; // taken over by the dialog
    QList<YesNoAction> actions;
    bool hideBack = false;
    // False: Escape leaves the dialog open; only a button closes it.
    bool dismissible = true;
    // Confirm leaves the dialog open (buttons disabled); the caller closes it.
    bool keepOpen = false;
    Qt::Alignment textAlign = Qt::AlignCenter;
};

// The yes/no question card. It accepts one press only: the first press of any button disables
// them all, so a double click never runs an action twice. Callers show it as a Navigator overlay;
// closing removes that overlay (and so deletes the dialog).
class YesNoDialog : public QFrame {
    Q_OBJECT
public:
    explicit YesNoDialog(YesNoOptions options = {}, QWidget* parent = nullptr);

    bool isPressed() const { return m_pressed; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* backButton() const { return m_back; }
    QList<QPushButton*> buttons() const { return m_buttons; }
    QString text() const;

Q_SIGNALS:
    // Emitted when the dialog closes itself (confirm without keepOpen, back).
    void closed();

private:
    QPushButton* addButton(const QString& text, const QString& icon, std::function<void()> onPress);
    bool press();
    void closeSelf();

    YesNoOptions m_options;
    QList<QPushButton*> m_buttons;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_back = nullptr;
    class QLabel* m_text = nullptr;
    bool m_pressed = false;
};
