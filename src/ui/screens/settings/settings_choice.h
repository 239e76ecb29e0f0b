#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;

// A caption over a full-width dropdown: the choice fields of the settings forms. It keeps no value
// of its own: the form sets the items and the shown one on every redraw, and hears the cashier's
// choice. Only a change of the values rebuilds the list, so an open popup and the focus survive
// redraws. A value that is not among the items shows no selection, only the hint. Locked (or
// disabled), it accepts no choice.
class SettingsChoice : public QWidget {
    Q_OBJECT
public:
    // Each item: the value and the text shown for it.
    using Items = QList<QPair<QString, QString>>;

    // Named "settingsRow_" + name, as the settings rows are, so that a form finds it by its key.
    explicit SettingsChoice(const QString& name, QWidget* parent = nullptr);

    // Caption and hint both read the translation of `key`, also after a change of language.
    void setCaptionKey(const QString& key);
    void setCaption(const QString& text);
    void setHint(const QString& text);
    void setCaptionShown(bool shown);
    void setLocked(bool locked);

    void setItems(const Items& items);
    void setValue(const QString& value);
    QString value() const;

    // Lists whose texts are their values, chosen by position.
    void setEntries(const QStringList& texts);
    // -1 shows the hint.
    void setCurrent(int index);
    QStringList entries() const;
    int current() const;
    QString currentText() const;

    QComboBox* combo() const { return m_combo; }
    QLabel* caption() const { return m_caption; }

Q_SIGNALS:
    // The cashier picked the entry at `index` (also when it was already shown).
    void chosen(int index);
    // The same pick, by the entry's value.
    void valueChosen(const QString& value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_caption;
    QComboBox* m_combo;
    QString m_captionKey;
};
