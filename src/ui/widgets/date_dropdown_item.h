#pragma once

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class TextController;

// A read-only field holding a date or a date range ("dd.MM.yyyy" or "dd.MM.yyyy-dd.MM.yyyy"),
// filled from a menu of preset ranges or from the range picker. Presets count from Clock::today().
// The menu checks the entry that gives the days shown (the picker's for any other range).
// A choice is written into `rangeController`: callers pass `controller` there too, so that the
// field shows the range the form reads and sends.
class DateDropdownItem : public QWidget {
    Q_OBJECT
public:
    DateDropdownItem(TextController* controller, TextController* rangeController,
                     std::function<void(const QString&)> onChanged = {}, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QMenu* menu() const { return m_menu; }
    QToolButton* menuButton() const { return m_menuButton; }
    QAction* clearAction() const { return m_clear; }
    QAction* calendarAction() const { return m_calendar; }

    // Applies a menu entry by its key ("today" ... "select").
    QCoro::Task<void> choose(QString key);
    void openMenu();
    // The form check: the message when the field is empty, none otherwise.
    std::optional<QString> validate() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliver(const QString& range);
    // The key of the menu entry that gives the days shown; none while the field is empty.
    QString presetShown() const;

    TextController* m_controller;
    TextController* m_rangeController;
    std::function<void(const QString&)> m_onChanged;
    QLineEdit* m_field;
    QAction* m_calendar;
    QAction* m_clear;
    QToolButton* m_menuButton;
    QMenu* m_menu;
};
