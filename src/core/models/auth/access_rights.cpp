/*
 * Builds a fresh JSON table by walking the constant one, so a right added there appears here
 * without further change.
 */
#include "models/auth/access_rights.h"

#include <string>

namespace accessRights {

Json defaultTable()
{
    Json table = Json::object();
    for (const AccessRightsSection& section : kDefaultAccessRights) {
        Json rights = Json::object();
        for (const std::string_view right : section.rights)
            rights[std::string(right)] = section.defaultValue;
        table[std::string(section.name)] = std::move(rights);
    }
    return table;
}

} // namespace accessRights
