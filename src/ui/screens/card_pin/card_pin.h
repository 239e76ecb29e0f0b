#pragma once

#include "models/internal/internal_status.h"
#include "utils/json.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

struct CardPinInfo;
class NumericKeyboard;
class PakField;
class PinDots;
class QLabel;
class QToolButton;
class TextController;

// The route "cardPin": unlocks the fiscal processor's secure element. A local processor takes the
// smart card's PIN of 4 digits on the keypad; the virtual one the PAK of 6 characters in a row of
// cells. An accepted code hands over to the loader, which reads the status again.
class CardPin : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kAcceptedCode = "0100";

    explicit CardPin(QWidget* parent = nullptr);
    ~CardPin() override;

    bool isVpfr() const { return m_isVpfr; }
    int codeLength() const { return m_codeLength; }
    bool showCode() const { return m_showCode; }
    std::optional<QString> pinMessage() const { return m_pinMessage; }
    std::optional<qint64> pinAttemptsLeft() const { return m_pinAttemptsLeft; }
    std::optional<QString> pinStatusWord() const { return m_pinStatusWord; }
    // True once the certificate and the internal status have been asked for.
    bool dataLoaded() const { return m_dataLoaded; }
    bool isSubmitting() const { return m_submitting; }

    // The text of the header dialog.
    QString informationText() const;

    TextController* pinController() const { return m_pinController; }
    NumericKeyboard* keyboard() const { return m_keyboard; }
    PakField* pakField() const { return m_pakField; }
    PinDots* pinDots() const { return m_pinDots; }
    QLabel* promptLabel() const { return m_prompt; }
    QLabel* statusLabel() const { return m_statusLine; }
    QToolButton* eyeButton() const { return m_eye; }
    QToolButton* headerButton() const { return m_header; }
    QToolButton* closeButton() const { return m_close; }

    // Checks the length, then asks the processor; see the class comment.
    void submitPin(const QString& code);
    void toggleShowCode();
    void showInformation();

Q_SIGNALS:
    void dataLoadedChanged();
    // A code was checked and refused (the screen stays).
    void refused();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardPinInfo info() const;
    QCoro::Task<void> getData();
    QCoro::Task<void> verify(QString code);
    void redraw();
    void refuse();

    bool m_isVpfr = false;
    int m_codeLength = 4;
    bool m_showCode = false;
    bool m_dataLoaded = false;
    bool m_submitting = false;
    std::optional<Json> m_certificate;
    std::optional<InternalStatus> m_internalStatus;
    std::optional<QString> m_pinMessage;
    std::optional<qint64> m_pinAttemptsLeft;
    std::optional<QString> m_pinStatusWord;

    TextController* m_pinController;
    QToolButton* m_header;
    QLabel* m_prompt;
    QLabel* m_statusLine;
    QToolButton* m_eye;
    QToolButton* m_close;
    PinDots* m_pinDots = nullptr;
    NumericKeyboard* m_keyboard = nullptr;
    PakField* m_pakField = nullptr;
};
