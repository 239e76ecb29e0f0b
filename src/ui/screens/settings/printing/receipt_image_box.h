#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

// One receipt image of the texts form: its caption, a box 100 high that shows the image whole,
// and beside it a clear button (active while there is an image, an empty one included) and an
// upload button. The bytes are kept as picked, never converted; a file that is no readable image
// shows an empty box and is kept all the same.
class ReceiptImageBox : public QWidget {
    Q_OBJECT
public:
    ReceiptImageBox(const QString& name, const QString& caption, QWidget* parent = nullptr);

    const std::optional<QByteArray>& image() const { return m_image; }
    void setImage(std::optional<QByteArray> image);
    // Whether the box shows a picture (false for none and for bytes that are no image).
    bool showsPicture() const { return m_shows; }

    QToolButton* clearButton() const { return m_clear; }
    QToolButton* uploadButton() const { return m_upload; }

    void upload();

Q_SIGNALS:
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> pick();
    void showPicture();

    std::optional<QByteArray> m_image;
    QImage m_picture; // decoded once per image
    bool m_shows = false;
    QLabel* m_box;
    QToolButton* m_clear;
    QToolButton* m_upload;
};
