#pragma once

namespace mwsim {

class SimContext;

// The data a fresh simulator starts with.
class DemoSeed
{
public:
    // What every start needs: the settings map, the device record, the tax rates, the administrator.
    static void seedBase(SimContext& ctx);
    // A small Serbian shop: articles, categories, tiles, cashiers, clients, the company register,
    // tables, some receipts and e-invoices of both kinds.
    static void seedDemoShop(SimContext& ctx);
    // Generated articles numbered after the existing ones, for large-catalogue runs (fast: one
    // transaction, one prepared statement).
    static void seedArticles(SimContext& ctx, int alreadyGenerated, int total);
};

} // namespace mwsim
