#pragma once

#include "utils/json.h"

#include <QStringList>

// The working copy of a cashier's access rights as the rights editor shows and saves it.
namespace cashier_rights {

// The five sections the editor shows, in order.
QStringList shownSections();

// The default table with the stored rights laid over it: each shown section holds its default
// rights overlaid right by right with the stored ones (unknown stored rights stay, after the known
// ones); sections the table does not know are kept as stored. A null or non-object `stored` gives
// the defaults. The at-least-one rule is applied.
Json workingCopy(const Json& stored);

// At least one invoice type ("Normal" when none) and one transaction type ("Sale" when neither)
// stay on in the "invoice" section.
void applyAtLeastOne(Json& rights);

} // namespace cashier_rights
