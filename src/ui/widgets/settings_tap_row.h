#pragma once

#include <QFrame>
#include <QString>

class QHBoxLayout;
class QLabel;

// A list row that does something when tapped (the settings lists, the reports list): its title
// (and an optional second line), and at the right an optional control and an arrow or expand
// mark. It takes keyboard focus; Enter and Space tap it.
class SettingsTapRow : public QFrame {
    Q_OBJECT
public:
    enum class Mark { none, arrow, expand, collapse };

    explicit SettingsTapRow(QWidget* parent = nullptr);

    void setTitle(const QString& text);
    void setSubtitle(const QString& text); // empty: no second line
    void setMark(Mark mark);
    void setLeading(QWidget* widget); // taken over; shown before the title
    void setLargeTitle(bool large);
    // Adds a control before the mark (it keeps its own clicks); one that takes the keyboard is
    // named after the title.
    void addTrailing(QWidget* widget);
    // Off: Enter passes on to the parent (a form that Enter confirms); Space still taps.
    void setEnterTaps(bool taps) { m_enterTaps = taps; }

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    Mark mark() const { return m_markKind; }

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(class QMouseEvent* event) override;
    void keyPressEvent(class QKeyEvent* event) override;
    void paintEvent(class QPaintEvent* event) override;

private:
    // Reports the tap; the keyboard stays on the row, or goes to the page the tap opened over it.
    void tap();

    QHBoxLayout* m_row;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_mark;
    Mark m_markKind = Mark::none;
    int m_trailingAt;
    bool m_enterTaps = true;
};
