#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

// A list row of fixed height: a square leading picture, the body 20 pixels from it, an arrow
// button unless hidden, and an optional extra button at the end. A click on the row runs
// `onTap` 100 ms later (after the press has shown); the arrow runs it at once.
class CustomListItemTwo : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::function<void()> onTap;
        bool hideArrow = false;
        double height = 90;
        QToolButton* trailing = nullptr; // keeps its own action
    };

    CustomListItemTwo(QWidget* thumbnail, QWidget* body, Options options, QWidget* parent = nullptr);

    static constexpr int kTapDelayMs = 100;

    QWidget* thumbnail() const { return m_thumbnail; }
    QWidget* body() const { return m_body; }
    QToolButton* arrowButton() const { return m_arrow; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_thumbnail;
    QWidget* m_body;
    QToolButton* m_arrow = nullptr;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};
