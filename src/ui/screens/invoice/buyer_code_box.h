#pragma once

#include <QComboBox>
#include <QList>

#include <optional>

// The type-code menu before a buyer id or cost-centre number: closed it shows the chosen code and
// ":" ("-" when none), open it lists every code with its label ("10: Buyer tax ID"). A code that is
// not in the table (one that came with a client number) is listed by its number alone.
class BuyerCodeBox : public QComboBox {
    Q_OBJECT
public:
    // `labelPrefix`: "buyerId" or "buyerCostCenterId"; a code's label key is the prefix and the code.
    BuyerCodeBox(const QList<int>& codes, const QString& labelPrefix, QWidget* parent = nullptr);

    std::optional<int> code() const;
    // Shows `code` (none: "-") without emitting codeChosen.
    void setCode(std::optional<int> code);

Q_SIGNALS:
    // The cashier chose an entry.
    void codeChosen(int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QString shortText() const;

    int m_tableSize;
};
