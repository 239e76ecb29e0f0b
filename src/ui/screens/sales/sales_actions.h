#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// What both faces of the bill entry do outside themselves: the page stack, the scanner and the
// cash drawer.
namespace sales_actions {

// The widget's page is the current one and no dialog or sheet lies over it (true outside a page
// stack).
bool isOnTop(const QWidget* widget);

// Opens the camera scanner page with an empty title; `onScanned` gets the code read.
void openScanner(QWidget* from, std::function<void(const QString&)> onScanned);

// Opens the cash drawer; a refusal is told by a toast while `context` is still shown.
QCoro::Task<void> openCashDrawer(QPointer<QWidget> context);

} // namespace sales_actions
