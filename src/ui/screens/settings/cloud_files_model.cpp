/*
 * Keeps the cloud backups it was constructed with and turns each record into display texts. The
 * static text functions format size and time, and data() uses them both for the painted roles and,
 * through spokenDetails, for the accessible description, so that what is seen and what is read
 * aloud agree.
 */
#include "screens/settings/cloud_files_model.h"

#include "services/translator.h"

CloudFilesModel::CloudFilesModel(QList<CloudFileInfo> files, QObject* parent)
    : QAbstractListModel(parent)
    , m_files(std::move(files))
{
}

int CloudFilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant CloudFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_files.size())
        return {};
    const CloudFileInfo& file = m_files.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return file.name.value_or(QString());
    case TimeRole:
        return timeText(file.createdAt);
    case SizeRole:
        return sizeText(file.size);
    case Qt::AccessibleDescriptionRole:
        return spokenDetails(file);
    default:
        return {};
    }
}

QString CloudFilesModel::sizeText(std::optional<qint64> bytes)
{
    if (!bytes)
        return {};
    // 1048576 is 1024 * 1024, so 1572864 bytes give "1.50MB". A known size of 0 gives "0.00MB",
    // unlike an absent one, which gives an empty text.
    return QString::number(double(*bytes) / 1048576.0, 'f', 2) + QStringLiteral("MB");
}

QString CloudFilesModel::timeText(const std::optional<QDateTime>& createdAt)
{
    if (!createdAt || !createdAt->isValid())
        return {};
    return createdAt->toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString CloudFilesModel::spokenDetails(const CloudFileInfo& file)
{
    // A missing part is left out together with its label, so the description has no label without
    // a value and no stray comma.
    QStringList parts;
    if (const QString time = timeText(file.createdAt); !time.isEmpty())
        parts << translate(QStringLiteral("createdAt")) + QStringLiteral(": ") + time;
    if (const QString size = sizeText(file.size); !size.isEmpty())
        parts << translate(QStringLiteral("size")) + QStringLiteral(": ") + size;
    return parts.join(QStringLiteral(", "));
}
