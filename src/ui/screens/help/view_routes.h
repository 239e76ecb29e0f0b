#pragma once

// Registers the routes "info" and "help", the info screen as the body of main menu 3, and the
// help icon of the modal sheets. Called once at start, before the first page opens.
void registerViewRoutes();
