#pragma once

#include <QWidget>

#include <QCoroTask>

#include <optional>

class ActionButtons;
class BuyerCodeBox;
class IpsQrSection;
class MainInput;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TextController;

// `DetailsDialog`: the header data of the current invoice that the fiscal processor receives
// besides lines and payments: the reference document (looked up by its number), the buyer id and
// cost centre with their type codes, the issue time of an advance, the note and, for a Proforma
// sale with IPS QR data switched on, the IPS section. OK checks everything first and then writes
// the invoice in one step, notifies and closes; a refused OK writes nothing. The second button
// only clears the fields.
class DetailsDialog : public QWidget {
    Q_OBJECT
public:
    explicit DetailsDialog(QWidget* parent = nullptr);

    // Whether the IPS section belongs to the current invoice: a Proforma sale with the preference
    // "ipsQrEnabled" on.
    static bool isIpsQrEnabled();

    TextController* referenceNumber() const { return m_refNumber; }
    TextController* referenceTime() const { return m_refTime; }
    TextController* buyerNumber() const { return m_buyerNumber; }
    TextController* costCenterNumber() const { return m_costNumber; }
    TextController* issueTime() const { return m_issueTime; }
    QPlainTextEdit* note() const { return m_note; }
    BuyerCodeBox* buyerCode() const { return m_buyerCode; }
    BuyerCodeBox* costCenterCode() const { return m_costCode; }
    MainInput* buyerInput() const { return m_buyerInput; }
    QToolButton* searchButton() const { return m_search; }
    QToolButton* clientSearchButton() const { return m_clientSearch; }
    QPushButton* removeTaxButton() const { return m_removeTax; }
    QWidget* issueRow() const { return m_issueRow; }
    IpsQrSection* ipsSection() const { return m_ips; }
    ActionButtons* actionButtons() const { return m_actions; }
    // The prefix of reference numbers; empty until the middleware answered.
    QString prefix() const { return m_prefix; }
    bool isNumberReady() const { return m_numberReady; }

    // A buyer id text ("<code>:<number>", or the number) shown in the code menu and number field.
    void setBuyerId(const QString& text);
    // Code 10 and a company's tax id.
    void setBuyerIdCompany(const std::optional<QString>& taxId);
    // The search icon: the reference number looked up as a receipt.
    QCoro::Task<void> findAndPopulate();
    // Whether a line carries the label of a current rate above 0 %.
    static bool hasArticlesWithTax();
    // The second button: every text empty, the codes and the IPS section kept.
    void cleanForm();
    // OK: the checks, then the invoice is written at once and the sheet closes.
    void setData();

Q_SIGNALS:
    // The reference number got its prefix (or the invoice's reference) from the middleware.
    void numberReady();

private:
    void buildLayout();
    QCoro::Task<void> setRefDocNrInvoice();
    QCoro::Task<void> pickDateTime(TextController* controller);
    QCoro::Task<void> clientsModal();
    void askRemoveTax();
    QCoro::Task<void> removeTax();
    void showCode(BuyerCodeBox* box, TextController* number, const QString& text, const std::optional<QString>& fallback);
    void updateBuyerLabel();
    void updateCostLabel();
    void updateRemoveTax();
    void adjustNoteHeight();
    void closeSheet();

    bool m_readOnly = false;
    bool m_ipsShown = false;
    bool m_numberReady = false;
    QString m_prefix;
    TextController* m_refNumber;
    TextController* m_refTime;
    TextController* m_buyerNumber;
    TextController* m_costNumber;
    TextController* m_issueTime;
    QPlainTextEdit* m_note = nullptr;
    BuyerCodeBox* m_buyerCode = nullptr;
    BuyerCodeBox* m_costCode = nullptr;
    MainInput* m_refInput = nullptr;
    MainInput* m_refTimeInput = nullptr;
    MainInput* m_buyerInput = nullptr;
    MainInput* m_costInput = nullptr;
    MainInput* m_issueInput = nullptr;
    QToolButton* m_search = nullptr;
    QToolButton* m_refClock = nullptr;
    QToolButton* m_issueClock = nullptr;
    QToolButton* m_clientSearch = nullptr;
    QToolButton* m_noteClear = nullptr;
    QPushButton* m_removeTax = nullptr;
    QWidget* m_issueRow = nullptr;
    IpsQrSection* m_ips = nullptr;
    ActionButtons* m_actions = nullptr;
};
