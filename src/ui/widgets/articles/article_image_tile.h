#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// The 120 by 120 picture tile of the article form: a progress ring while loading, else the
// picture scaled to cover, else an image icon over "articleNoImage"; a round camera badge at the
// lower right corner. A click, Enter or Space runs `onActivate`.
class ArticleImageTile : public QWidget {
    Q_OBJECT
public:
    explicit ArticleImageTile(std::function<void()> onActivate, QWidget* parent = nullptr);

    static constexpr double kSide = 120;

    void setImage(const QImage& image) { m_image = image; update(); }
    void setLoading(bool loading);
    QImage image() const { return m_image; }
    bool loading() const { return m_loading; }
    bool isTurning() const { return m_spinTimer != 0; }
    // What a turn of the loading ring repaints: the ring with its pen, not the tile.
    QRect ringRect() const;

    QSize sizeHint() const override;

    // What a click, Enter or Space does (also a screen reader's press).
    void activate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QRectF ringPath() const;
    void updateTurning(bool shown);

    std::function<void()> m_onActivate;
    QImage m_image;
    bool m_loading = false;
    int m_spinTimer = 0;
    int m_angle = 0;
};
