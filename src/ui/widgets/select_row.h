#pragma once

#include "models/catalogue/select_item.h"

#include <QFrame>

// One option of a pick list: its title over an optional second line. It takes the focus; the list
// outlines the chosen one. A screen reader hears a radio button named after the title, checked on
// the chosen option, with the second line as its description.
class SelectRow : public QFrame {
    Q_OBJECT
public:
    SelectRow(const SelectItem& item, bool chosen, QWidget* parent = nullptr);

    static QString titleOf(const SelectItem& item);

    const QString& title() const { return m_title; }
    bool isChosen() const { return m_chosen; }

Q_SIGNALS:
    // The press action of a screen reader: the list chooses this option, as on a click.
    void pressed();

private:
    QString m_title;
    bool m_chosen;
};
