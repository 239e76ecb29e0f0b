#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class QLabel;
class QToolButton;

// The grey box of the keypad entry: either the echo of the last line added (a heading, the
// article and its values) or the values waiting for the next article. Each line is a caption and
// a value; empty values are left out.
class LegacyValueBox : public QFrame {
    Q_OBJECT
public:
    struct Line {
        QString caption;
        QString value;
    };

    explicit LegacyValueBox(QWidget* parent = nullptr);

    // `heading` and `article` are left out when empty; at most three lines show.
    void setContent(const QString& heading, const QString& article, const QList<Line>& lines);

    QString heading() const;
    QString article() const;
    // The lines as shown: "caption: value".
    QStringList lines() const;
    QToolButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

private:
    QLabel* m_heading;
    QLabel* m_article;
    QList<QLabel*> m_lines;
    QToolButton* m_close;
};
