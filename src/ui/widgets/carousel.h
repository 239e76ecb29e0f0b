#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <optional>

class QTimer;
class QVariantAnimation;

// A row of full-height slides that wraps around (after the last comes the first). Each page is
// `viewportFraction` of the width, the current one centred; each slide covers its page. With more
// than one slide and auto-play on it moves on by itself; it can also be dragged with the pointer.
class Carousel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAutoPlayMs = 4000;
    static constexpr int kAnimationMs = 800;

    explicit Carousel(QWidget* parent = nullptr);

    // A null pixmap stands for a slide whose image is missing: its page stays dark.
    void setSlides(const QList<QPixmap>& slides);
    int count() const { return static_cast<int>(m_slides.size()); }
    int currentIndex() const;

    void setViewportFraction(double fraction);
    double viewportFraction() const { return m_fraction; }

    void setAutoPlay(bool on);
    // Auto-play is asked for and there is more than one slide.
    bool isAutoPlaying() const;

public Q_SLOTS:
    void next();
    void previous();

Q_SIGNALS:
    // The slide on show changed; `index` counts from 0.
    void pageChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double pageWidth() const;
    void setPosition(double position);
    void animateTo(double target);
    void restartTimer();

    QList<QPixmap> m_slides;
    double m_position = 0; // in pages; whole numbers are resting positions
    double m_fraction = 1.0;
    bool m_autoPlay = true;
    int m_reportedIndex = 0;
    QTimer* m_timer;
    QVariantAnimation* m_animation;
    std::optional<double> m_dragStartX;
    double m_dragStartPosition = 0;
};
