#pragma once

#include <QCoroTask>
#include <QWidget>

class ActionButtons;
class SettingsField;
class TextController;

// `PosNameForm`: the name of this point of sale, kept in the middleware settings ("posName"); the
// report requests carry it. It reads the name when it opens; OK sends a name that is not blank and
// closes once the middleware took it; cancel empties the field.
class PosNameForm : public QWidget {
    Q_OBJECT
public:
    explicit PosNameForm(QWidget* parent = nullptr);

    TextController* name() const { return m_name; }
    SettingsField* field() const { return m_field; }
    ActionButtons* actionButtons() const { return m_actions; }

    QCoro::Task<void> setData();
    void cleanForm();

Q_SIGNALS:
    // The settings were read (or refused) when the form opened.
    void loaded();

private:
    QCoro::Task<void> initData();

    TextController* m_name;
    SettingsField* m_field = nullptr;
    ActionButtons* m_actions = nullptr;
};
