#pragma once

// What the crawl's "one press, one action" checks did, for one summary line per crawl: the forms
// and text fields met, the single presses of Return and keypad Enter with the requests each sent,
// the keys held, and the faults found.

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace keyboard_crawl {

struct OnePressTally {
    QSet<QString> forms; // the frames whose text fields were pressed, by path
    int fields = 0;
    int presses = 0; // single presses of Return and keypad Enter in the fields
    QMap<int, int> pressesBySent; // requests one press sent -> presses that sent that many
    int heldInFields = 0; // Return and keypad Enter held in the fields
    QMap<QString, int> heldEscapes; // Escape held on an inner layer, by the layer's kind
    int faults = 0;
    qint64 ms = 0; // spent on these checks, outside the crawl's own budget

    QString summary(int width) const
    {
        QStringList sent;
        for (auto it = pressesBySent.cbegin(); it != pressesBySent.cend(); ++it)
            sent << QStringLiteral("%1 sent by %2").arg(it.key()).arg(it.value());
        QStringList escapes;
        int held = heldInFields;
        for (auto it = heldEscapes.cbegin(); it != heldEscapes.cend(); ++it) {
            escapes << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
            held += it.value();
        }
        return QStringLiteral("%1 one press, one action: %2 forms, %3 text fields, %4 presses of Return and keypad "
                              "Enter (requests per press: %5), %6 keys held (%7 in the fields; Escape on %8); "
                              "%9 faults; in %10 s")
            .arg(width)
            .arg(forms.size())
            .arg(fields)
            .arg(presses)
            .arg(sent.isEmpty() ? QStringLiteral("none") : sent.join(QStringLiteral(", ")))
            .arg(held)
            .arg(heldInFields)
            .arg(escapes.isEmpty() ? QStringLiteral("nothing") : escapes.join(QStringLiteral(", ")))
            .arg(faults)
            .arg(ms / 1000);
    }
};

} // namespace keyboard_crawl
