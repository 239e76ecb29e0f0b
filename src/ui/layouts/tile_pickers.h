#pragma once

#include "models/catalogue/article.h"
#include "models/catalogue/category.h"

#include <QWidget>

#include <functional>

// The pickers and dialogs of other areas that the shortcut tiles open: the article list as a
// picker, the catalogue's category list in select mode and the category auto-fill dialog. Each
// area installs its own when it exists; until then the article picker is the plain catalogue
// article list and the other two are placeholders with their names.
class TilePickers {
public:
    using ArticleCallback = std::function<void(const Article&)>;
    using CategoryCallback = std::function<void(const Category&)>;

    struct Factories {
        // A tap on a row runs `onSelect`; an article made with the list's add button runs
        // `onCreated` (none: no add button).
        std::function<QWidget*(ArticleCallback onSelect, ArticleCallback onCreated)> articlePicker;
        // A tap on a row runs `onSelect`; the list does not close itself.
        std::function<QWidget*(CategoryCallback onSelect)> categoryPicker;
        // The auto-fill dialog: a null action is shown disabled; the buttons do not close it.
        std::function<QWidget*(int allCount, int missingCount, std::function<void()> onAddAll,
            std::function<void()> onAddMissing, std::function<void()> onDeleteAll)>
            populateCategoryDialog;
    };

    static Factories& factories();
    static void restoreDefaults();
};
