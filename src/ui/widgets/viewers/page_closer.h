#pragma once

class QWidget;

// Closes `page` the way it was opened: removed from its Navigator when it is a page there, the
// newest page of the secondary pane when it is in the pane's history, else simply deleted.
void closeOwnPage(QWidget* page);
