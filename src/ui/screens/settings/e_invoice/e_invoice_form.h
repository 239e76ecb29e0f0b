#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class ActionButtons;
class QLineEdit;
class SettingsField;
class TextController;

// The e-invoice form: the eFaktura API key that the middleware keeps (sent only when it changed,
// typed into a hidden field and never logged) and the terminal's own defaults for new e-invoices,
// the payment term in days and the number prefix and suffix. The days must be a whole number before
// anything is sent; a refused key stores nothing.
class EInvoiceForm : public QWidget {
    Q_OBJECT
public:
    explicit EInvoiceForm(QWidget* parent = nullptr);

    QLineEdit* keyEdit() const { return m_keyEdit; }
    QLineEdit* daysEdit() const { return m_daysEdit; }
    QLineEdit* prefixEdit() const { return m_prefixEdit; }
    QLineEdit* suffixEdit() const { return m_suffixEdit; }
    SettingsField* daysField() const { return m_daysField; }
    ActionButtons* buttons() const { return m_buttons; }

    // The days as the form stores them: a whole number from 0; none for any other text.
    static std::optional<int> daysFrom(const QString& text);

    void save();
    void cleanForm();

Q_SIGNALS:
    void loaded();
    void saveFinished();

private:
    QCoro::Task<void> initData();
    QCoro::Task<void> setData();

    TextController* m_key;
    TextController* m_days;
    TextController* m_prefix;
    TextController* m_suffix;
    QString m_loadedKey;
    QLineEdit* m_keyEdit = nullptr;
    QLineEdit* m_daysEdit = nullptr;
    QLineEdit* m_prefixEdit = nullptr;
    QLineEdit* m_suffixEdit = nullptr;
    SettingsField* m_daysField = nullptr;
    ActionButtons* m_buttons = nullptr;
};
