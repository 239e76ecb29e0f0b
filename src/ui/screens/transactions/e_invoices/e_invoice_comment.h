#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class ActionButtons;
class QLabel;
class QPlainTextEdit;
class QToolButton;

// The comment of a status change (accept, reject, storno, cancel). OK hands the trimmed comment
// on and the form stays open until the change is done; an empty comment is refused except for
// accept. Cancel empties the field. Enter confirms (Shift+Enter starts a new line), Escape asks to
// be closed.
class EInvoiceComment : public QWidget {
    Q_OBJECT
public:
    EInvoiceComment(QString commentLabel, QString action, std::function<void(const QString&)> onSubmit,
                    QWidget* parent = nullptr);

    const QString& action() const { return m_action; }
    QPlainTextEdit* field() const { return m_field; }
    QLabel* errorLabel() const { return m_error; }
    ActionButtons* buttons() const { return m_buttons; }
    QString comment() const;

    void submit();

Q_SIGNALS:
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_action;
    std::function<void(const QString&)> m_onSubmit;
    QPlainTextEdit* m_field;
    QToolButton* m_clear;
    QLabel* m_error;
    ActionButtons* m_buttons;
};
