#pragma once

#include "models/catalogue/category.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// The category auto-fill of the edit bar, without its dialog: top-level category tiles for every
// category, or for those without one, and removing them again. A tile list that cannot be read is
// a failure here, never "no tiles": it would otherwise fill positions that are taken and add
// tiles that already exist.
namespace category_auto_fill {

struct Counts {
    int all = 0;
    int missing = 0;
};

struct Outcome {
    int done = 0; // tiles really created or deleted
    int failed = 0; // requests the middleware refused
    bool aborted = false; // a list could not be read; nothing further was tried
};

// The number of categories and of those without a top-level tile; none when either list could
// not be read.
QCoro::Task<std::optional<Counts>> counts();
// The categories without a top-level tile, in the categories' order; none on a failed read.
QCoro::Task<std::optional<QList<Category>>> missingCategories();

// Creates a top-level tile for each category of the list (all categories, or the missing ones),
// at the positions after the last top-level tile.
QCoro::Task<Outcome> addAll();
QCoro::Task<Outcome> addMissing();
// Deletes the top-level tiles whose article uuid is a category's uuid.
QCoro::Task<Outcome> deleteAll();

} // namespace category_auto_fill
