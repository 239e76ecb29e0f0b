#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;

// A caption over a dropdown, for the print forms. It keeps no value of its own: the form sets the
// items and the value it holds, and hears the cashier's choice. A value that is not among the items
// shows no selection, only the hint. Locked, it accepts no choice.
class PrintChoice : public QWidget {
    Q_OBJECT
public:
    // Each item: the value and the text shown for it.
    using Items = QList<QPair<QString, QString>>;

    explicit PrintChoice(const QString& name, QWidget* parent = nullptr);

    void setCaption(const QString& text);
    void setHint(const QString& text);
    void setItems(const Items& items);
    void setValue(const QString& value);
    void setLocked(bool locked);

    QString value() const;
    QComboBox* combo() const { return m_combo; }
    QLabel* caption() const { return m_caption; }

Q_SIGNALS:
    void chosen(const QString& value);

private:
    QLabel* m_caption;
    QComboBox* m_combo;
};
