#pragma once

#include "screens/invoice/print_road_seams.h"

// The print road's e-mail step: the e-mail dialog in the modal sheet over `context`. A confirmed
// address goes to `send` (the rest of the road), which the step waits for. Below the wide layout
// the sheet closes before the road runs; on the wide layout it stays up until the road has
// closed it. Completes when the sheet has closed and the road, if started, has ended.
QCoro::Task<void> openEmailSheetForRoad(QPointer<QWidget> context, PrintRoadSeams::Send send);
