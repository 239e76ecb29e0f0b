#pragma once

#include <QString>

#include <QCoroTask>

// Lets `task` run on without anyone waiting for it. A failure is written to the log with `what`
// and goes no further: nothing may escape into the event loop.
void startDetached(QCoro::Task<void> task, QString what);
