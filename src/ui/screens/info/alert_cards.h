#pragma once

#include "screens/info/info_source.h"

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

// The alerts that the middleware last pushed: one card each for criticals, warnings and
// informations while its count is above 0, each entry translated on a line of its own.
// Follows the status channel live.
class AlertCards : public QWidget {
    Q_OBJECT
public:
    explicit AlertCards(InfoSource source, QWidget* parent = nullptr);

    enum class Kind { criticals, warnings, informations };
    // One card: icon and title in the kind's colour, then the entries.
    QWidget* buildErrorCard(Kind kind, const QStringList& entryKeys);

    // The titles of the cards shown, in order.
    QStringList cardTitles() const;
    // The entry lines of all cards, in order.
    QStringList entryTexts() const;

public Q_SLOTS:
    void refresh();

private:
    InfoSource m_source;
    QVBoxLayout* m_column;
};
