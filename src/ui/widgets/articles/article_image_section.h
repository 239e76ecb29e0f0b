#pragma once

#include "widgets/articles/article_platform.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class ArticleImageTile;

// The picture section at the top of the article form: the stored picture of the edited article,
// a new one from the camera or a file (shrunk to a 300-pixel JPEG here), or its removal. Nothing is
// sent while the form is open; after the article is saved, pendingChange() tells what to send.
class ArticleImageSection : public QWidget {
    Q_OBJECT
public:
    // `uuid` and `imageLastModified` of the edited article; both empty for a new one.
    ArticleImageSection(QString uuid, std::optional<QString> imageLastModified, QWidget* parent = nullptr);

    // What the save must send for the picture.
    struct Change {
        enum class Kind { none, upload, remove };
        Kind kind = Kind::none;
        QByteArray jpeg; // for upload
    };
    Change pendingChange() const;

    // Sends `change` for the article `uuid` that the middleware returned. A failure is logged and
    // shown as a toast; it never stops the save. Runs to its end even when the form has gone.
    static QCoro::Task<void> sendChange(QString uuid, Change change);

    void setHasCamera(bool hasCamera);
    bool hasCamera() const { return m_hasCamera; }

    // Reads the stored picture (only for an article with a stored picture).
    QCoro::Task<void> loadArticleImage();
    // Picks, processes and takes a new picture.
    QCoro::Task<void> pickImage(ImageSource source);
    // Marks the picture for removal.
    void deleteImage();

    std::optional<QByteArray> image() const { return m_image; }
    bool imageChanged() const { return m_imageChanged; }
    bool imageDeleted() const { return m_imageDeleted; }
    bool imageLoading() const { return m_imageLoading; }

    QWidget* tile() const;
    QPushButton* cameraButton() const { return m_camera; }
    QPushButton* fileButton() const { return m_file; }
    QPushButton* deleteButton() const { return m_delete; }

private:
    void refresh();

    QString m_uuid;
    std::optional<QString> m_imageLastModified;
    std::optional<QByteArray> m_image;
    bool m_imageChanged = false;
    bool m_imageDeleted = false;
    bool m_imageLoading = false;
    bool m_hasCamera = true;
    // The cashier picked or removed a picture: a stored one that arrives later is dropped.
    bool m_choiceMade = false;

    ArticleImageTile* m_tile;
    QPushButton* m_camera;
    QPushButton* m_file;
    QPushButton* m_delete;
};
