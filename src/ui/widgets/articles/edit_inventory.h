#pragma once

#include "models/catalogue/article.h"
#include "widgets/articles/inventory_rules.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class MainInput;
class NumericKeyboard;
class QLabel;
class QPushButton;
class QLineEdit;
class QToolButton;
class QuantityItem;
class TextController;

// Corrects the stock of articles one after the other: the cashier names the article by its number,
// its barcode or a scale barcode (typed, from a hand scanner or the camera), types the quantity,
// may change the price, and confirms. The quantity becomes the stock ("set"), is added to it
// ("add") or taken from it ("sub"). Each save writes the price and the stock, sends a log line
// over the status channel and empties the form for the next article.
class EditInventory : public QWidget {
    Q_OBJECT
public:
    using Mode = inventory_rules::Mode;
    enum class Target { code, price, quantity };
    // How a look-up ended.
    enum class Lookup { empty, found, scaleUnmatched, notFound, failed };

    explicit EditInventory(Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    TextController* code() const { return m_code; }
    TextController* price() const { return m_price; }
    TextController* quantity() const { return m_quantity; }
    MainInput* codeInput() const { return m_codeInput; }
    MainInput* priceInput() const { return m_priceInput; }
    QuantityItem* quantityInput() const { return m_quantityInput; }
    QToolButton* cameraButton() const { return m_camera; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    NumericKeyboard* keypad() const { return m_keypad; }
    QLabel* currentLabel() const { return m_currentValue; }
    QLabel* resultLabel() const { return m_resultValue; }

    const std::optional<Article>& foundArticle() const { return m_found; }
    double currentQuantity() const { return m_current; }
    double resultQuantity() const { return m_result; }
    Target keypadTarget() const { return m_target; }
    // Whether the code text names the found article.
    bool codeNamesFound() const;

    // The confirm step: save when the code names the found article, else look the code up.
    QCoro::Task<void> findOrAdd();
    // Enter in the code input.
    QCoro::Task<void> submitCode();
    QCoro::Task<Lookup> lookUp();
    QCoro::Task<void> submitArticle();
    void clearForm();
    // A key of the on-screen keypad changed its text to `text`.
    void keypadChanged(const QString& text);
    void openScanner();

    // The keypad's key size for an area `width` × `height` (logical pixels).
    static QSizeF keySize(double width, double height, bool maxSize);

Q_SIGNALS:
    // A look-up or a save has ended (tests).
    void stepFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillForm(const Article& article);
    void changeQuantity();
    void setTarget(Target target);
    void syncKeypad();
    TextController* targetController() const;
    QLineEdit* targetEdit() const;
    void refresh();
    QCoro::Task<void> readCamera();
    void showError(const QString& message);

    Mode m_mode;
    std::optional<Article> m_found;
    double m_current = 0;
    double m_result = 0;
    Target m_target = Target::code;
    bool m_digitsOnlyQuantity = false;
    bool m_saving = false;
    bool m_syncingKeypad = false;
    quint64 m_lookups = 0;

    TextController* m_code;
    TextController* m_price;
    TextController* m_quantity;
    TextController* m_keypadText;
    QLabel* m_title;
    MainInput* m_codeInput;
    QToolButton* m_camera;
    MainInput* m_priceInput;
    QuantityItem* m_quantityInput;
    QLabel* m_currentValue;
    QLabel* m_resultValue;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
    NumericKeyboard* m_keypad;
};
