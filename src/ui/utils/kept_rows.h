#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>

class QAbstractItemView;

// Keeps a list's place across a reload (a reset of its view's model): the current row and the
// chosen rows (the fill of the item whose page is open) are found again by what `identityRole`
// gives, not by their index, and the keyboard stays on the list. A current item that is gone
// leaves the current row at the same place; a chosen item that is gone is chosen no more. A
// reload that empties the list forgets nothing, so that the next one finds the rows again. A row
// opened by Enter is chosen as a tapped one is, also when the keyboard reached it without moving
// along the rows (as Tab leaves it).
class KeptRows : public QObject {
    Q_OBJECT
public:
    // Set up after the view has its model; owned by the view.
    KeptRows(QAbstractItemView* view, int identityRole);

private:
    void remember();
    void restore();
    int rowOf(const QVariant& identity) const;

    QPointer<QAbstractItemView> m_view;
    int m_role;
    int m_currentRow = -1;
    QVariant m_current;
    QVariantList m_chosen;
    bool m_hadFocus = false;
};
