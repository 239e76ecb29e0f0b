#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The terms-of-use card of the first start: the text, a link to the full terms, and the accept
// button. Accepting is the caller's business (it asks the middleware first); the card only reports
// the press. While the caller waits, the button is disabled, so one press sends one request.
class TermsOfUseDialog : public QFrame {
    Q_OBJECT
public:
    explicit TermsOfUseDialog(QWidget* parent = nullptr);

    QPushButton* acceptButton() const { return m_accept; }
    QLabel* textLabel() const { return m_text; }
    void setBusy(bool busy);

    // The page of the terms under the documentation address; empty without one.
    static QString termsAddress();

Q_SIGNALS:
    void acceptRequested();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void openTerms();

    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_accept;
};
