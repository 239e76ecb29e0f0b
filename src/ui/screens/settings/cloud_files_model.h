#pragma once

#include "models/internal/cloud_file_info.h"

#include <QAbstractListModel>
#include <QList>

// The cloud backups, in the order received. Display: the name (empty when absent); TimeRole: the
// creation time in local time, "dd.MM.yyyy HH:mm:ss"; SizeRole: the size in MiB with two decimals
// and "MB". A missing time or size shows as an empty text. The delegate paints the time and size,
// so they reach a screen reader as the row's accessible description ("Created: …, Size: …").
class CloudFilesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TimeRole = Qt::UserRole + 1, SizeRole };

    explicit CloudFilesModel(QList<CloudFileInfo> files, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    const QList<CloudFileInfo>& files() const { return m_files; }

    static QString sizeText(std::optional<qint64> bytes);
    static QString timeText(const std::optional<QDateTime>& createdAt);
    static QString spokenDetails(const CloudFileInfo& file);

private:
    QList<CloudFileInfo> m_files;
};
