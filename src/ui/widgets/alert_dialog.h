#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The alert card: a title, a scrollable message with optional details in grey below it, and one
// "OK" button. It is shown as an overlay of the Navigator and emits finished() once, when the
// cashier closes it or, at the latest, when it is destroyed.
class AlertDialog : public QFrame {
    Q_OBJECT
public:
    AlertDialog(const QString& title, const QString& message, const QString& details = {}, QWidget* parent = nullptr);
    ~AlertDialog() override;

    QString title() const;
    QString message() const;
    QString details() const;
    QPushButton* okButton() const { return m_ok; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void finished();

private:
    void finish();

    QLabel* m_title;
    QLabel* m_message;
    QLabel* m_details;
    QWidget* m_body;
    QPushButton* m_ok;
    bool m_finished = false;
};
