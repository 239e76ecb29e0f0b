#pragma once

#include "models/auth/cashier.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class NumericKeyboard;
class PinDots;
class QComboBox;
class TextController;

// The route "login": the cashier picks a name and types the PIN on the keypad; the PIN is checked
// on the terminal against the middleware's cashier list. In PIN-only mode the PIN alone picks the
// cashier. On success the cashier is logged in and the loader takes over.
class Login : public QWidget {
    Q_OBJECT
public:
    explicit Login(QWidget* parent = nullptr);
    ~Login() override;

    const QList<Cashier>& cashiers() const { return m_cashiers; }
    const std::optional<Cashier>& selectedCashier() const { return m_selectedCashier; }
    int expectedPinLength() const { return m_expectedPinLength; }
    bool pinOnly() const { return m_pinOnly; }
    QString attemptMessage() const { return m_attemptMessage; }
    // True once the cashier list has arrived (or failed).
    bool cashiersLoaded() const { return m_loaded; }

    QComboBox* chooser() const { return m_chooser; }
    PinDots* pinDots() const { return m_pinDots; }
    NumericKeyboard* keyboard() const { return m_keyboard; }
    TextController* pinController() const { return m_pinController; }

    // Checks `pin` and logs the cashier in, or shows why not.
    void submitPin(const QString& pin);
    // Chooses the first cashier named `name`.
    void chooseCashier(const QString& name);

Q_SIGNALS:
    void cashiersLoadedChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The open list of names as wide as its longest name, within the window.
    void fitChooserList();
    QCoro::Task<void> getCashiers();
    void redraw();
    void showRefusal(const QString& message);

    QList<Cashier> m_cashiers;
    std::optional<Cashier> m_selectedCashier;
    int m_expectedPinLength = 4;
    bool m_pinOnly = false;
    bool m_loaded = false;
    QString m_attemptMessage;

    TextController* m_pinController;
    QComboBox* m_chooser;
    PinDots* m_pinDots;
    NumericKeyboard* m_keyboard;
};
