#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class Carousel;
class PageDots;
class ProgressRing;
class QLabel;
class QPushButton;
class TermsOfUseDialog;

// The start route "intro": the product slides with the device's branch, serial number and version,
// the terms of use on the first start, the outcome of the device-token fetch, and the way on to the
// login screen (or straight to the loader with automatic login).
class IntroPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTermsDelayMs = 500;

    explicit IntroPage(QWidget* parent = nullptr);

    bool termsAccepted() const { return m_termsAccepted; }
    int slideIndex() const { return m_slideIndex; }
    QString slidePrefix() const { return m_slidePrefix; }
    int slideCount() const { return m_slideCount; }

    // The resource names of the slides, in order.
    QStringList slidePaths() const;

    Carousel* carousel() const { return m_carousel; }
    PageDots* dots() const { return m_dots; }
    QPushButton* loginButton() const { return m_loginButton; }
    ProgressRing* loginSpinner() const { return m_spinner; }
    QWidget* errorCard() const { return m_errorCard; }
    QLabel* errorText() const { return m_errorText; }
    // The bottom bar: branch, serial number, version.
    QList<QLabel*> deviceLabels() const { return { m_branch, m_serial, m_version }; }
    TermsOfUseDialog* termsDialog() const;

    // What the login button and the Enter and Space keys do.
    void login();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void placeChildren();
    // The fraction of the width one slide takes: half on wide windows.
    double viewportFraction() const;
    void showTermsOfUse();
    QCoro::Task<void> acceptTerms();
    QCoro::Task<void> fetchToken();

    bool m_termsAccepted = false;
    int m_slideIndex = 0;
    QString m_slidePrefix;
    int m_slideCount = 3;
    bool m_fetching = false; // a token fetch started here is running
    bool m_shownOnce = false;

    Carousel* m_carousel;
    PageDots* m_dots;
    QWidget* m_topBand;
    QLabel* m_logo;
    QWidget* m_bottomBar;
    QLabel* m_branch;
    QLabel* m_serial;
    QLabel* m_version;
    QWidget* m_errorCard;
    QLabel* m_errorText;
    QPushButton* m_loginButton;
    ProgressRing* m_spinner;
    QPointer<TermsOfUseDialog> m_termsDialog;
};
