#pragma once

#include "models/invoice/transaction_response.h"

#include <QWidget>

class QLabel;
class QToolButton;

// A stored receipt: its image below a menu of the actions offered for it.
class TransactionPreview : public QWidget {
    Q_OBJECT
public:
    explicit TransactionPreview(TransactionResponse transaction, QWidget* parent = nullptr);

    const TransactionResponse& transaction() const { return m_transaction; }
    QToolButton* menuButton() const { return m_menu; }
    QLabel* image() const { return m_image; }

private:
    TransactionResponse m_transaction;
    QToolButton* m_menu;
    QLabel* m_image;
};
