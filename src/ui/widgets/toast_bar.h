#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

// The floating message bar of a toast: the message in white on the colour of its kind, and a
// close button.
class ToastBar : public QFrame {
    Q_OBJECT
public:
    ToastBar(const QString& message, const QColor& color, QWidget* parent = nullptr);

    QString message() const;
    QColor color() const { return m_color; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QLabel* m_label;
};
