#pragma once

#include <QWidget>

// A text of at most `maxLines` wrapped lines; what does not fit ends in an ellipsis.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text, int maxLines = 1, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    int maxLines() const { return m_maxLines; }
    // The lines as drawn at the current width, the last one elided when the text is longer.
    QStringList visibleLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList layoutLines(int width) const;

    QString m_text;
    int m_maxLines;
};
