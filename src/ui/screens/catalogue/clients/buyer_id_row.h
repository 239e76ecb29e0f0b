#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

// The buyer identification of the client form in one row: the type selector (the code and ":",
// or "-"), the number with the code standing before it, and the company-register search button.
// The clear button empties both the number and the type. Read-only (while the invoice is), the
// selector does not open and the number can neither be typed nor cleared; the search still works.
class BuyerIdRow : public QWidget {
    Q_OBJECT
public:
    explicit BuyerIdRow(QWidget* parent = nullptr);

    std::optional<int> code() const { return m_code; }
    QString number() const;
    void setCode(std::optional<int> code);
    void setNumber(const QString& number);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Checks the number; shows the message under the row; true when it passes.
    bool validate();
    QString errorText() const;

    QToolButton* typeButton() const { return m_type; }
    QMenu* typeMenu() const { return m_menu; }
    QLineEdit* numberEdit() const { return m_number; }
    QAction* clearAction() const { return m_clear; }
    QToolButton* searchButton() const { return m_search; }
    QLabel* caption() const { return m_caption; }
    QLabel* prefix() const { return m_prefix; }

    // Opens the type menu under the selector (not while read-only).
    void openTypeMenu();

Q_SIGNALS:
    void searchRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void placePrefix();

    std::optional<int> m_code;
    bool m_readOnly = false;
    QLabel* m_caption;
    QToolButton* m_type;
    QMenu* m_menu;
    QLineEdit* m_number;
    QLabel* m_prefix;
    QAction* m_clear;
    QToolButton* m_search;
    QLabel* m_error;
};
