#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QSlider;
class QToolButton;

// The edit mode of every tile grid and edit bar created next; the bar's edit and done buttons set
// it, so the positions screen and the shortcut grid share it. False when the process starts.
inline bool shortcutsEditMode = false;

// The edit bar above a grid of tiles, aligned to the right. Normal mode: the category auto-fill
// button (when asked for) and the edit button. Edit mode: the tile-size slider between two
// picture-in-picture icons, and the done button. The bar keeps no size itself: its caller does.
class ShortcutSizeSlider : public QWidget {
    Q_OBJECT
public:
    struct Options {
        double minSize = 75;
        double maxSize = 160;
        double maxWidth = 400; // the width of the grid below
        double size = 90;
        std::function<void(double)> onChanged;
        std::function<void()> onReload; // after category tiles were added or deleted
        bool showCategoryButton = false;
        std::function<void(bool)> onEditModeChanged;
    };

    explicit ShortcutSizeSlider(Options options, QWidget* parent = nullptr);

    bool editMode() const { return m_editMode; }
    double value() const { return m_value; }
    // The slider's box: maxWidth − 90, at most 250 (and never below 60).
    static int sliderWidth(double maxWidth);
    void setMaxWidth(double maxWidth);
    // A move of the slider to `value` (in tile-size units).
    void slideTo(double value);

    QToolButton* categoryButton() const { return m_category; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* doneButton() const { return m_done; }
    QSlider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_valueLabel; }

    // The auto-fill: counts, then the dialog with its three actions.
    QCoro::Task<void> showAutoAddDialog();
    QCoro::Task<void> addCategories(bool missingOnly);
    QCoro::Task<void> deleteAllCategories();
    void confirmDeleteAll();

Q_SIGNALS:
    // The auto-fill ended (added, deleted, failed or refused); tests wait on it.
    void autoFillFinished();

private:
    void setEditMode(bool on);
    void closeDialog();

    Options m_options;
    bool m_editMode;
    double m_value;
    QToolButton* m_category = nullptr;
    QToolButton* m_edit;
    QToolButton* m_done;
    QSlider* m_slider;
    QLabel* m_valueLabel;
    QWidget* m_small;
    QWidget* m_large;
    QPointer<QWidget> m_dialog;
};
