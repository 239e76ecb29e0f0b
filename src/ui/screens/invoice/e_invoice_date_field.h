#pragma once

#include <QDate>
#include <QWidget>

class QToolButton;
class SettingsField;
class TextController;

// A required date of the e-invoice form: the text "dd.MM.yyyy", typed or chosen in a calendar
// (1 January 2021 to 1 January 2100) that opens on the field's date, else today.
class EInvoiceDateField : public QWidget {
    Q_OBJECT
public:
    EInvoiceDateField(TextController* controller, const QString& label, QWidget* parent = nullptr);

    SettingsField* field() const { return m_field; }
    QToolButton* calendarButton() const { return m_calendar; }
    // The calendar over the window; choosing a day (click or Enter) fills the field and closes it.
    void openCalendar();

private:
    TextController* m_controller;
    SettingsField* m_field;
    QToolButton* m_calendar;
};
