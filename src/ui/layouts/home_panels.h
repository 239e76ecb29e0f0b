#pragma once

#include "models/catalogue/article.h"
#include "models/invoice/item.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The panels of the sales-entry and invoice screens that the home layouts place, and the help icon of
// their top corner. Each screen installs its own factory when it exists; until then the layouts show
// a plain placeholder with the panel's name, so the shell can be built and tried on its own.
class HomePanels {
public:
    using ArticleCallback = std::function<void(const Article&)>;
    // Puts a catalogue article on the bill: article, discount percent (none), price, quantity.
    using AddArticle = std::function<void(const Article&, std::optional<double>, double, double)>;

    struct Factories {
        std::function<QWidget*(bool embedded)> currentInvoice;
        std::function<QWidget*()> inputBill;
        std::function<QWidget*()> mostCommon;
        std::function<QWidget*(bool addToBill, ArticleCallback onCreated)> articlesList;
        std::function<QWidget*()> horecaPositions;
        std::function<QWidget*(double width)> mainButton;
        std::function<QWidget*(double height, std::optional<double> width, bool showName)> horecaButton;
        // The selected position's name, shown by the bill entry with hospitality on.
        std::function<QWidget*()> horecaLabel;
        std::function<QWidget*(const QString& anchor)> helpIcon;
        // Adds an article created from the article list to the bill (the billing helper; tests record).
        AddArticle addArticle;
        // Opens the line dialog of the invoice area over `context` for `item`: `update` when it is a
        // line of the invoice, `eInvoice` while the invoice is made as an e-invoice. Until the
        // invoice area installs it, nothing opens.
        std::function<void(QWidget* context, const Item& item, bool update, bool eInvoice)> openItemQuantity;
    };

    static Factories& factories();
    // Every factory back to its placeholder (tests).
    static void restoreDefaults();

    static QWidget* currentInvoice(bool embedded);
    static QWidget* inputBill();
    static QWidget* mostCommon();
    static QWidget* articlesList(bool addToBill, ArticleCallback onCreated);
    static QWidget* horecaPositions();
    static QWidget* mainButton(double width);
    static QWidget* horecaButton(double height, std::optional<double> width, bool showName);
    static QWidget* horecaLabel();
    static QWidget* helpIcon(const QString& anchor);

    // An article the cashier created from the article list goes on the bill at once, with what the
    // keypad entry has typed ahead: its price or else the article's, its quantity or else 1, its
    // discount or none.
    static void addCreatedArticle(const Article& article);
};
