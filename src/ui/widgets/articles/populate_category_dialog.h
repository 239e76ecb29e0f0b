#pragma once

#include "widgets/primitives/corner_close_card.h"

#include <QStringList>

#include <functional>

class QPushButton;

struct PopulateCategoryOptions {
    int allCount = 0; // every category
    int missingCount = 0; // the categories that no tile refers to yet
    std::function<void()> onAddAll;
    std::function<void()> onAddMissing; // none: the second button is disabled
    std::function<void()> onDeleteAll; // none: the third button is disabled
};

// The small dialog with which the tile grid's edit bar offers to fill the grid with category
// tiles: add a tile for every category, add the missing ones, or delete all category tiles. It
// counts nothing and does nothing itself: a button runs its callback, which closes the dialog and
// does the work. The close control, Escape and a click outside close it without running anything.
class PopulateCategoryDialog : public CornerCloseCard {
    Q_OBJECT
public:
    explicit PopulateCategoryDialog(PopulateCategoryOptions options, QWidget* parent = nullptr);

    // Shows `dialog` over the window of `context`.
    static void open(QWidget* context, PopulateCategoryDialog* dialog);

    QPushButton* addAllButton() const { return m_buttons.value(0); }
    QPushButton* addMissingButton() const { return m_buttons.value(1); }
    QPushButton* deleteAllButton() const { return m_buttons.value(2); }
    // The whole label of a button, which the button may show cut.
    QString fullText(QPushButton* button) const;

    // The box width for a window `windowWidth` wide: 80 %, kept within 280 and 400.
    static double boxWidth(double windowWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* addButton(
        const QString& text, const QString& icon, std::function<void()> action, bool enabled);
    void fitWidth();
    void closeSelf();

    PopulateCategoryOptions m_options;
    QList<QPushButton*> m_buttons;
    QStringList m_texts;
};
