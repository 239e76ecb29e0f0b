#pragma once

#include "screens/sales/bill_entry.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BufferLine;
class KeyboardButton;
class LegacyValueBox;
class NumericKeyboard;
class QToolButton;
class TextController;

struct LegacyInputBillOptions {
    double buttonWidth = 80;
    double buttonHeight = 42;
    // Looks the code up and adds the line; none when the entry was refused or nothing was added.
    std::function<QCoro::Task<std::optional<KeypadEntryResult>>(KeypadEntry)> onSubmit;
    bool hasCamera = true;
    bool openDrawer = false;
    bool scaleEnabled = false; // "prefScaleEnabled"
};

// The cash-register face of the bill entry: digits go into a buffer; X, the price key and % turn
// the buffer into the next line's quantity, price or discount; PLU sends the buffer as the article
// code with those values. The values waiting and the echo of the last line live in the state
// service (legacyInputData), which the other entry paths share.
//
// It holds the keyboard while its page is on top, taking it back whenever it loses it, unless the
// state service's legacyInputFocus is off (the article search has the keyboard).
class LegacyInputBill : public QWidget {
    Q_OBJECT
public:
    explicit LegacyInputBill(LegacyInputBillOptions options, QWidget* parent = nullptr);

    void setKeySize(double width, double height);
    void setHasCamera(bool hasCamera);

    QString buffer() const;
    BufferLine* bufferLine() const { return m_line; }
    LegacyValueBox* valueBox() const { return m_box; }
    NumericKeyboard* keypad() const { return m_keypad; }
    KeyboardButton* quantityKey() const { return m_functionKeys.value(0); }
    KeyboardButton* priceKey() const { return m_functionKeys.value(1); }
    KeyboardButton* discountKey() const { return m_functionKeys.value(2); }
    KeyboardButton* backspaceKey() const { return m_backspace; }
    QToolButton* cameraButton() const { return m_camera; }

    void quantityPressed();
    void pricePressed();
    void discountPressed();
    void commaPressed();
    void backspacePressed();
    QCoro::Task<void> pluPressed();
    QCoro::Task<void> setScale();

    // A pending value as the box shows it: "" for none, the quantity format for 3 decimals, the
    // price format otherwise.
    static QString getFormated(std::optional<double> value, int decimals);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void appendDigit(int digit, bool notify);
    void refresh();
    void onStateChanged();
    void claimFocus();
    bool mayHoldFocus() const;
    void toast(const QString& key, int durationMs);
    void closeBox();
    void showQRCodeScanner();
    void setCode(const QString& code);
    bool horecaInKeyRow() const;

    LegacyInputBillOptions m_options;
    TextController* m_buffer;
    BufferLine* m_line;
    QToolButton* m_camera;
    LegacyValueBox* m_box;
    QWidget* m_sideButtons;
    NumericKeyboard* m_keypad;
    QList<KeyboardButton*> m_functionKeys; // X, price, %
    KeyboardButton* m_backspace;
    QPointer<QWidget> m_horecaKey; // the positions button in the key row
    QPointer<QWidget> m_horecaNamed; // the positions button with the name, top right on the wide layout
    QPointer<QWidget> m_horecaLabel; // the position's name, top right otherwise
    bool m_isHoreca = false;
};
