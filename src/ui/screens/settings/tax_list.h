#pragma once

#include <QWidget>

class QListView;
class TaxRatesModel;

// The default VAT label that a new article starts with: one checkable row for every rate of the
// last fiscal status; empty without a status.
class TaxList : public QWidget {
    Q_OBJECT
public:
    explicit TaxList(QWidget* parent = nullptr);

    TaxRatesModel* model() const { return m_model; }
    QListView* view() const { return m_view; }

private:
    TaxRatesModel* m_model;
    QListView* m_view;
};
