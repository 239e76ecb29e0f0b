#pragma once

#include "models/catalogue/company_search.h"

#include <QAbstractListModel>
#include <QList>

// The hits of the company-register search, one row each, in the order of the answer.
class CompaniesListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        LinesRole = Qt::UserRole + 1, // QStringList: the row's text lines
    };

    explicit CompaniesListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCompanies(QList<CompanySearch> companies);
    // Rows with an add button.
    void setShowAdd(bool show);
    bool showAdd() const { return m_showAdd; }

    const QList<CompanySearch>& companies() const { return m_companies; }
    const CompanySearch& company(int row) const { return m_companies.at(row); }

    // The lines of a hit: the name; the address and city when either is there; tax and
    // registration numbers; the budget number and the bank account when they are there.
    static QStringList lines(const CompanySearch& company);

private:
    QList<CompanySearch> m_companies;
    bool m_showAdd = false;
};
