#pragma once

#include "models/catalogue/article.h"
#include "models/invoice/item.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class TextController;

// The fields of the typed bill entry; the numbers are the on-screen keypad's "active field".
enum class BillField { code = 1, price = 2, quantity = 3 };

// What the keypad entry hands over: the texts it collected ("" for a value not given).
struct KeypadEntry {
    QString plu;
    QString quantity; // quantity format, "2,000"
    QString price; // price format, "150,00"
    QString discount; // percent in the price format
};

// What the entry used, for the keypad's echo of the line.
struct KeypadEntryResult {
    QString quantity;
    QString price;
    QString discount;
    QString plu;
    std::optional<Article> article;
};

// How a look-up ended: `result` 1 found by number (form filled), 2 by barcode, 3 as a weight or
// price barcode, 0 after an add attempt or when nothing was found, -1 when there was nothing to
// look up. `placed`: a line really went on the bill.
struct LookupOutcome {
    int result = -1;
    bool placed = false;
};

// The typed bill entry without its widgets: the code, price and quantity texts, the article last
// found, the look-up order (article number, barcode, weight barcode) and the hand-over of the line
// to the state service. Both faces of the panel drive it: the form's fields bind to its texts, the
// cash-register keypad calls keypadEntry(). What it wants shown (toasts, focus, a redraw) goes out
// as signals, so it works as well with the form hidden.
class BillEntry : public QObject {
    Q_OBJECT
public:
    explicit BillEntry(QObject* parent = nullptr);
    ~BillEntry() override;

    TextController* code() const { return m_code; }
    TextController* price() const { return m_price; }
    TextController* quantity() const { return m_quantity; }
    // Only the keypad entry fills it.
    TextController* discount() const { return m_discount; }

    const std::optional<Article>& article() const { return m_article; }
    // The code text names the loaded article (its barcode, or its number as a whole number).
    bool codeMatchesArticle() const;
    // The loaded article's price may not be typed.
    bool priceLocked() const { return m_article && m_article->priceLocked; }
    // "disableQuantityDecimals": quantities are whole numbers.
    static bool wholeQuantities();

    // Whether messages may show (the panel is on screen); true when unset.
    void setShownCheck(std::function<bool()> isShown) { m_isShown = std::move(isShown); }

    QCoro::Task<LookupOutcome> findOrAdd(bool showError, bool submit);
    void fillForm(bool keepTyped);
    // Checks the texts and puts the line on the bill; the form is emptied whether or not the state
    // service takes the line. True when the line was placed.
    QCoro::Task<bool> submitArticle();
    void clearForm();
    // The keypad's check key: finds an article typed by number and adds it in one press.
    QCoro::Task<void> checkKey();
    // The entry of the cash-register keypad: the code with its pending values. None when the entry
    // was refused or no line was placed.
    QCoro::Task<std::optional<KeypadEntryResult>> keypadEntry(KeypadEntry entry);

    // A typed text read as a number: points group thousands, the comma marks decimals.
    static std::optional<double> readNumber(const QString& text);
    // The article's price as the price field shows it ("1.234,50"); "0,00" when it cannot be written.
    static QString priceText(double price);

Q_SIGNALS:
    void changed();
    void focusRequested(BillField field);
    // The code field's whole text selected, with the focus.
    void codeSelectionRequested();
    void toastRequested(const QString& message, int durationMs);

private:
    QCoro::Task<std::optional<Article>> byArticleId(qint64 number);
    QCoro::Task<std::optional<Article>> byGtin(QString gtin);
    QCoro::Task<LookupOutcome> weightBarcode(QString code, bool submit);
    void toast(const QString& key, int durationMs);
    bool isShown() const { return !m_isShown || m_isShown(); }
    Item lineToAdd() const;

    TextController* m_code;
    TextController* m_price;
    TextController* m_quantity;
    TextController* m_discount;
    std::optional<Article> m_article;
    std::function<bool()> m_isShown;
};
