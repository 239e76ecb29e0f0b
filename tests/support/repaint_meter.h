#pragma once

// What a window repaints: each repaint pass of the window (its update request) counts as one
// frame, and the pixels of that frame are those of the window that some widget painted in it (the
// union of the paint regions of its widgets, in window coordinates, so that stacked widgets count
// once). Header-only, for the widget suites and the benchmarks.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

class RepaintMeter : public QObject {
public:
    // Paints of at most `caretPixels` at a time (a text caret that blinks) leave the window quiet.
    explicit RepaintMeter(QWidget* window, qint64 caretPixels = 0)
        : m_window(window)
        , m_caretPixels(caretPixels)
    {
        QCoreApplication::instance()->installEventFilter(this);
        m_sincePaint.start();
    }
    ~RepaintMeter() override { QCoreApplication::instance()->removeEventFilter(this); }

    RepaintMeter(const RepaintMeter&) = delete;
    RepaintMeter& operator=(const RepaintMeter&) = delete;

    void reset()
    {
        m_frame = {};
        m_frames = 0;
        m_pixels = 0;
        m_painted = {};
    }

    int frames() const { return m_frames + (m_frame.isEmpty() ? 0 : 1); }
    qint64 pixels() const { return m_pixels + areaOf(m_frame); }
    double pixelsPerFrame() const { return frames() ? double(pixels()) / frames() : 0.0; }
    // Every pixel painted since the last reset, in window coordinates.
    QRegion painted() const { return m_painted; }
    // Nothing but a caret was painted for `ms` (since the meter was made, at first).
    bool quietFor(int ms) const { return m_sincePaint.hasExpired(ms); }

    static qint64 areaOf(const QRegion& region)
    {
        qint64 area = 0;
        for (const QRect& rect : region)
            area += qint64(rect.width()) * rect.height();
        return area;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == m_window) {
            closeFrame();
        } else if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && m_window && widget->window() == m_window) {
                const QRegion region = static_cast<QPaintEvent*>(event)->region().translated(
                    widget->mapTo(m_window.data(), QPoint(0, 0)));
                m_frame += region;
                m_painted += region;
                if (areaOf(region) > m_caretPixels)
                    m_sincePaint.start();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void closeFrame()
    {
        if (m_frame.isEmpty())
            return;
        ++m_frames;
        m_pixels += areaOf(m_frame);
        m_frame = {};
    }

    QPointer<QWidget> m_window;
    qint64 m_caretPixels;
    QRegion m_frame;
    int m_frames = 0;
    qint64 m_pixels = 0;
    QRegion m_painted;
    QElapsedTimer m_sincePaint;
};
