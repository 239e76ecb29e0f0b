#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QToolButton;

// A labelled text field of several lines for the receipt texts: a leading icon, the label also as
// the hint, a clear mark, and a height that grows with the text. Tab moves on; Enter adds a line.
class MultiLineField : public QWidget {
    Q_OBJECT
public:
    MultiLineField(const QString& name, const QString& label, const QString& icon, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QPlainTextEdit* edit() const { return m_edit; }
    QToolButton* clearButton() const { return m_clear; }

protected:
    void resizeEvent(class QResizeEvent* event) override;

private:
    void fitHeight();

    QPlainTextEdit* m_edit;
    QToolButton* m_clear;
};
