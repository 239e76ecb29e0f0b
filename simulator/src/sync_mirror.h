#pragma once

#include <QString>

namespace mwsim {

class SimContext;
class SimStore;

// The remote server with which the middleware exchanges articles, categories and clients
// ("articles", "articles/categories", "clients"). The server holds the copy it was last given:
// the seeded data, then whatever the terminal pushes. A pull takes the server's records into the
// terminal's copy: all of them, or only those that differ from the terminal's or that it lacks.
class SyncMirror
{
public:
    // `kind` is "articles", "categories" or "clients".
    static void push(SimStore& store, const QString& kind);
    // The number of records taken over.
    static int pull(SimContext& ctx, const QString& kind, bool changedOnly);
};

} // namespace mwsim
