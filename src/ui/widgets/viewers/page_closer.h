#pragma once

class QWidget;

// Closes `page` the way it was opened: removed from its Navigator when it is a page there, the
// newest page of the secondary pane when it is in the pane's history, else simply deleted.
void closeOwnPage(QWidget* page);

// Closes whatever route holds `widget`: the overlay (sheet, dialog) it lies in, else the page of the
// secondary pane or of its Navigator that contains it. The last page of a Navigator stays; without
// a route around it nothing happens.
void closeEnclosingRoute(QWidget* widget);
