#pragma once

#include <QList>
#include <QWidget>

class ActionButtons;
class MainInput;
class QPushButton;
class QToolButton;
class TextController;

// `DiscountDialog`: one discount percent for the whole bill, typed, stepped with + and − or taken
// from a preset. OK (or Enter) applies it to every line; cancel puts the field back to 0,00. Escape
// closes the sheet without applying anything.
class DiscountDialog : public QWidget {
    Q_OBJECT
public:
    explicit DiscountDialog(QWidget* parent = nullptr);

    static const QList<int>& presets();

    TextController* controller() const { return m_percent; }
    MainInput* input() const { return m_input; }
    QToolButton* plusButton() const { return m_plus; }
    QToolButton* minusButton() const { return m_minus; }
    QList<QPushButton*> presetButtons() const { return m_presetButtons; }
    ActionButtons* actionButtons() const { return m_actions; }

    // OK and Enter: the checks, then the bill discount and the sheet closes.
    void setData();
    // Cancel: the field back to 0,00; the dialog stays.
    void cleanForm();
    void plus();
    void minus();

private:
    void closeSheet();
    void cursorToEnd();

    TextController* m_percent;
    MainInput* m_input;
    QToolButton* m_plus;
    QToolButton* m_minus;
    QList<QPushButton*> m_presetButtons;
    ActionButtons* m_actions;
};
