#pragma once

#include "screens/sales/bill_entry.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class LegacyInputBill;
class Navigator;
class MainInput;
class NumericKeyboard;
class QLineEdit;
class QPushButton;
class QToolButton;
class QuantityItem;
class TextController;

// The home screen's bill-entry panel. Its face is chosen once, from the preference
// "billInputType": the typed form (code, price and quantity with an on-screen keypad) or, for any
// value other than "standard", the cash-register keypad, which hands its entries to this panel.
// Digits typed on the sale screen's buttons and lists come here too (ScanRedirect).
class InputBill : public QWidget {
    Q_OBJECT
public:
    explicit InputBill(QWidget* parent = nullptr);

    bool isStandardInput() const { return m_isStandardInput; }
    BillEntry* entry() const { return m_entry; }
    // The field the on-screen keypad edits.
    BillField activeField() const { return m_activeField; }
    bool hasCamera() const { return m_hasCamera; }

    // The typed form's parts; null on the keypad face.
    MainInput* codeInput() const { return m_codeInput; }
    MainInput* priceInput() const { return m_priceInput; }
    QuantityItem* quantityItem() const { return m_quantityItem; }
    NumericKeyboard* keypad() const { return m_keypad; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QToolButton* cameraButton() const { return m_camera; }
    QToolButton* drawerButton() const { return m_drawer; }
    // The keypad face; null on the typed form.
    LegacyInputBill* legacyInput() const { return m_legacy; }

    // A code from the camera scanner.
    void setCode(const QString& code);
    // Digits typed on another control of the sale screen are coming: they start a new code
    // instead of extending what the code field still holds (a code that found nothing). The
    // values filled in for an article found before go too: they are not the new code's.
    void startNewCode();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void buildKeypadFace();
    QCoro::Task<void> readCamera();
    QCoro::Task<void> codeEnter();
    QCoro::Task<void> quantityEnter();
    QCoro::Task<void> confirm();
    void showQRCodeScanner();
    void redraw();
    void applySizes();
    void onStateChanged();
    void onStackChanged();
    // Follows the page stack the panel shows in: what closes there may hand the keyboard back.
    void watchStack();
    void onFocusChange(QWidget* now);
    void onKeypadChanged(const QString& text);
    void syncKeypadText();
    void focusField(BillField field);
    void showToastText(const QString& message, int durationMs);
    bool isOnTop() const;
    bool showHorecaButton() const;
    QLineEdit* editOf(BillField field) const;
    TextController* textOf(BillField field) const;
    bool handleCodeKey(int key);
    bool handlePriceKey(int key);
    bool handleQuantityKey(int key);

    BillEntry* m_entry;
    bool m_isStandardInput = true;
    bool m_hasCamera = true;
    bool m_openDrawer = false;
    bool m_isHoreca = false;
    bool m_shownOnce = false;
    bool m_changedUnderCover = false;
    QPointer<Navigator> m_navigator;
    BillField m_activeField = BillField::code;

    MainInput* m_codeInput = nullptr;
    MainInput* m_priceInput = nullptr;
    QuantityItem* m_quantityItem = nullptr;
    NumericKeyboard* m_keypad = nullptr;
    TextController* m_keypadText = nullptr; // the active field's text as the keypad edits it
    bool m_syncingKeypad = false;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    QToolButton* m_camera = nullptr;
    QToolButton* m_drawer = nullptr;
    QPointer<QWidget> m_horecaButton;
    QPointer<QWidget> m_horecaLabel;
    LegacyInputBill* m_legacy = nullptr;
};
