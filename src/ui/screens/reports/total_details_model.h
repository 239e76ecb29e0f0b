#pragma once

#include "models/internal/summary_status.h"

#include <QAbstractListModel>
#include <QList>

// The rows of the totals breakdown: four section headings, each followed by one card per total
// (title and subtitle).
class TotalDetailsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { SubtitleRole = Qt::UserRole + 1, IsHeadingRole };

    explicit TotalDetailsModel(const SummaryStatus& summary, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QString title;
        QString subtitle;
        bool heading = false;
    };
    QList<Row> m_rows;
};
