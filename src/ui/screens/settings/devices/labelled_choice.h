#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;

// A label line over a full-width dropdown whose hint is the same translation key: the choice
// fields of the device forms. The dropdown's entries and the shown entry are set from outside on
// every redraw; only a change rebuilds the list, so an open popup and the focus survive redraws.
class LabelledChoice : public QWidget {
    Q_OBJECT
public:
    explicit LabelledChoice(const QString& labelKey, QWidget* parent = nullptr);

    void setEntries(const QStringList& texts);
    // -1 shows the hint.
    void setCurrent(int index);
    void setLabelShown(bool shown);

    QStringList entries() const { return m_entries; }
    int current() const;
    QString currentText() const;
    QComboBox* combo() const { return m_combo; }
    QLabel* label() const { return m_label; }

Q_SIGNALS:
    // The cashier picked the entry at `index` (also when it was already shown).
    void chosen(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString m_labelKey;
    QLabel* m_label;
    QComboBox* m_combo;
    QStringList m_entries;
};
