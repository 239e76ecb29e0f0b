#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

// The title bar of a page: the leading control (the pane's back or close button on the wide
// layout, else a back arrow that closes the page), the title, and the page's buttons at the
// right, 25 from the edge. Escape on the page, where nothing inside took it, works the leading
// control, as a cashier without a mouse expects.
class ViewerAppBar : public QWidget {
    Q_OBJECT
public:
    // automatic: the pane's button on the wide layout, else a back arrow that closes `page`;
    // custom: a back arrow that runs `onBack`; none: no leading control.
    enum class Leading { automatic, custom, none };

    ViewerAppBar(QWidget* page, const QString& title, Leading leading = Leading::automatic,
        QWidget* parent = nullptr, std::function<void()> onBack = {});

    static constexpr double kHeight = 56;

    QLabel* titleLabel() const { return m_title; }
    QWidget* leadingControl() const { return m_leading; }
    // Adds `widget` at the right end, after the ones already added.
    void addTrailing(QWidget* widget);
    void addTrailingSpacing(double logical);

private:
    QLabel* m_title;
    QWidget* m_leading = nullptr;
    QHBoxLayout* m_trailing;
};
