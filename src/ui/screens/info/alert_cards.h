#pragma once

#include "screens/info/info_source.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QLabel;
class QVBoxLayout;

// The alerts that the middleware last pushed: one card each for criticals, warnings and
// informations while its count is above 0, each entry translated on a line of its own.
// Follows the status channel live: the three cards are made once and shown, hidden and filled in
// place.
class AlertCards : public QWidget {
    Q_OBJECT
public:
    explicit AlertCards(InfoSource source, QWidget* parent = nullptr);

    enum class Kind { criticals, warnings, informations };

    // The card of one kind (hidden while its count is 0).
    QWidget* card(Kind kind) const;
    // The titles of the cards shown, in order.
    QStringList cardTitles() const;
    // The entry lines of all cards shown, in order.
    QStringList entryTexts() const;

public Q_SLOTS:
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Card {
        QWidget* frame = nullptr;
        QLabel* title = nullptr;
        QLabel* entries = nullptr; // one line per entry
    };
    Card buildErrorCard(Kind kind);

    InfoSource m_source;
    QVBoxLayout* m_column;
    std::array<Card, 3> m_cards;
};
