#pragma once

#include "models/catalogue/article.h"
#include "models/catalogue/category_path_map.h"
#include "models/e_invoice/vat_exemption_reason.h"
#include "models/lpfr/tax_rate.h"
#include "utils/input_formatter.h"
#include "widgets/articles/article_form_input.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ActionButtons;
class ArticleImageSection;
class MyColorPicker;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SelectField;
class SettingsField;
class TextController;

// The form that creates, edits and deletes one article of the middleware's catalogue. It fills its
// fields from the article (none: a new one), reads the categories, the next article number, the
// preference defaults, the exemption reasons and the stored picture as it opens, checks the input
// and the duplicates on OK, and writes the whole article back in one call, then the picture.
//
// With `onSaved` it lives in a modal sheet, hands the saved article to it and closes the sheet;
// otherwise it closes through the route service (its route page, or its page of the wide
// layout's secondary pane).
class ArticleForm : public QWidget {
    Q_OBJECT
public:
    using OnSaved = std::function<void(const Article&)>;

    explicit ArticleForm(std::optional<Article> article = std::nullopt, OnSaved onSaved = {},
                         QWidget* parent = nullptr);
    ~ArticleForm() override;

    // How long OK waits before it saves.
    static constexpr int kSaveDelayMs = 300;

    enum class Field { category, name, uom, price, quantity, articleId, barcode, externalId, taxLabel, taxCategory };
    QLineEdit* lineEdit(Field field) const;
    SettingsField* field(Field field) const;

    ArticleImageSection* imageSection() const { return m_image; }
    QCheckBox* priceLockBox() const { return m_priceLock; }
    QToolButton* scanButton() const { return m_scan; }
    SelectField* reasonField() const { return m_reasonField; }
    QWidget* categoryRow() const;
    MyColorPicker* colorPicker() const { return m_colorPicker; }
    QPushButton* okButton() const;
    // "cancel" for a new article, "delete" for a stored one.
    QPushButton* secondButton() const;

    bool isSaving() const { return m_saving; }
    QStringList taxLabels() const { return m_taxLabels; }
    QString taxReason() const { return m_taxReason; }
    QString categoryUuid() const { return m_categoryUuid; }
    std::optional<QColor> color() const { return m_color; }
    const QList<VatExemptionReason>& exemptionReasons() const { return m_exemptionReasons; }
    // The form's fields as the save reads them.
    ArticleFormInput input() const;

    // The choices, as their pick lists run them.
    void chooseCategory(const QString& path, const QString& uuid);
    void chooseTaxLabel(const QString& label);
    QCoro::Task<void> chooseTaxCategory(QString code);
    void chooseReason(const QString& key);

    // OK: waits kSaveDelayMs, checks and saves. Does nothing while a save runs.
    QCoro::Task<void> save();
    // The second button of a stored article: asks, then deletes.
    void askDelete();

Q_SIGNALS:
    // The reads started by the opening have all answered (tests).
    void openingReadsFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SettingsField* addField(Field field, const QString& key, const QString& icon, int maxLength,
                            InputFormatter formatter = {}, bool tapToChoose = false);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QCoro::Task<void> setCategories();
    QCoro::Task<void> getNextId();
    QCoro::Task<void> initPrefs();
    QCoro::Task<void> loadImage();
    void readFinished();
    QCoro::Task<QList<VatExemptionReason>> readReasons(QString code);

    void openChoice(Field field);
    void showCategoryChoice();
    void showTaxLabelChoice();
    void showTaxCategoryChoice();
    void scanBarcode();
    void refreshReasons();
    void refreshCategoryRow();
    void setTaxField(const std::optional<TaxRate>& rate);
    QCoro::Task<void> deleteArticle();
    // The control of `input`, where the keyboard goes when a check of it fails.
    QWidget* inputWidget(article_form::Input input) const;
    void showError(const QString& message);
    // Closes the form the way it was opened: its modal sheet, or one step back of the route service.
    void closeForm();
    static QString taxCategoryKey(const QString& code);

    std::optional<Article> m_article;
    OnSaved m_onSaved;
    std::optional<QList<TaxRate>> m_offeredRates;
    QStringList m_taxLabels;
    QList<TaxRate> m_taxRates;
    QString m_taxReason;
    QList<VatExemptionReason> m_exemptionReasons;
    CategoryPathMap m_categories;
    QString m_categoryUuid;
    std::optional<QColor> m_color;
    bool m_hasCamera = true;
    bool m_saving = false;
    bool m_deleting = false;
    int m_readsRunning = 0;

    QMap<Field, TextController*> m_controllers;
    QMap<Field, SettingsField*> m_fields;
    ArticleImageSection* m_image = nullptr;
    QCheckBox* m_priceLock = nullptr;
    QToolButton* m_scan = nullptr;
    QWidget* m_reasonRow = nullptr;
    SelectField* m_reasonField = nullptr;
    MyColorPicker* m_colorPicker = nullptr;
    ActionButtons* m_buttons = nullptr;
};
