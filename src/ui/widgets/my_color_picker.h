#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

// Round colour swatches in a scrolling grid 100 high; the picked one wears a white check mark.
// The picked colour is the picker's own after the start: a later change by the caller is not
// taken over.
class MyColorPicker : public QWidget {
    Q_OBJECT
public:
    MyColorPicker(std::function<void(const QColor&)> onChanged, QList<QColor> colors,
                  std::optional<QColor> pickedColor = std::nullopt, double size = 42, QWidget* parent = nullptr);

    std::optional<QColor> pickedColor() const { return m_picked; }
    // The index of the swatch that shows the check mark, -1 for none.
    int checkedIndex() const;
    QRect swatchRect(int index) const;
    QScrollArea* scrollArea() const { return m_scroll; }
    void pick(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutGrid();
    void paintGrid(QWidget* canvas);

    std::function<void(const QColor&)> m_onChanged;
    QList<QColor> m_colors;
    std::optional<QColor> m_picked;
    int m_size;
    QScrollArea* m_scroll;
    QWidget* m_canvas;
};
