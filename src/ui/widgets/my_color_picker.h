#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

// Round colour swatches in a scrolling grid 100 high; the picked one wears a white check mark.
// The picked colour is the picker's own after the start: a later change by the caller is not
// taken over. The grid is one Tab stop: the arrow keys move the pick along the grid as a tap does,
// Space picks the swatch under the ring, and a ring marks that swatch while the grid has the keys.
class MyColorPicker : public QWidget {
    Q_OBJECT
public:
    MyColorPicker(std::function<void(const QColor&)> onChanged, QList<QColor> colors,
        std::optional<QColor> pickedColor = std::nullopt, double size = 42, QWidget* parent = nullptr);

    const QList<QColor>& colors() const { return m_colors; }
    std::optional<QColor> pickedColor() const { return m_picked; }
    // The index of the swatch that shows the check mark, -1 for none.
    int checkedIndex() const;
    // The swatch the keys start from: the picked one, else the first; -1 without colours.
    int currentIndex() const { return m_current; }
    // In the coordinates of the scrolled grid (scrollArea()->widget()).
    QRect swatchRect(int index) const;
    QScrollArea* scrollArea() const { return m_scroll; }
    void pick(int index);

    // A swatch's name for a screen reader: its colour as "#RRGGBB".
    static QString colorName(const QColor& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int columns() const;
    void layoutGrid();
    void paintGrid(QWidget* canvas);
    void showCurrent();

    std::function<void(const QColor&)> m_onChanged;
    QList<QColor> m_colors;
    std::optional<QColor> m_picked;
    int m_current = -1;
    int m_size;
    QScrollArea* m_scroll;
    QWidget* m_canvas;
    QWidget* m_ring;
};
