#pragma once

// Puts the built screens into the route registry in place of their placeholders. Called once at
// start, before the first route opens.
void registerScreenRoutes();
