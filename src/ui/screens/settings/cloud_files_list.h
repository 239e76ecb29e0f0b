#pragma once

#include "models/internal/cloud_file_info.h"

#include <QList>
#include <QStyledItemDelegate>
#include <QWidget>

class CloudFilesModel;
class QListView;

// The sheet of the cloud backups: heading, description, one card per backup (name; time on the
// left and size on the right beneath it). A click or Enter on a card chooses it.
class CloudFilesList : public QWidget {
    Q_OBJECT
public:
    explicit CloudFilesList(QList<CloudFileInfo> files, QWidget* parent = nullptr);

    CloudFilesModel* model() const { return m_model; }
    QListView* view() const { return m_view; }

Q_SIGNALS:
    void chosen(const CloudFileInfo& file);

private:
    CloudFilesModel* m_model;
    QListView* m_view;
};

class CloudFileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
