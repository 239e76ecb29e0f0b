#pragma once

class QListView;

// Sets `list` up as the painted row lists of the catalogue are: rows of one height that light up
// under the mouse, one row selectable, smooth scrolling down and never sideways, rows laid out
// again when the width changes, no frame.
void setUpRowList(QListView* list);
