#pragma once

// Installs the catalogue's screens: the routes "articles" and "articleForm" (with the bare form as
// the page of the wide layout's secondary pane), and the client screens and pickers.
void installCatalogueScreens();
