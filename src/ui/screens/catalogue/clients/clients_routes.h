#pragma once

// Installs the client screens: the routes "clients" (the bare list on the wide layout's pane) and
// "clientsForm" (the bare form there), and the client pickers of the invoice dialogs.
void installClientScreens();
