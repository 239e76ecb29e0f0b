#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>

// Where the sales-entry screens meet the page stack.
namespace sales_navigation {

// The widget's page is the current one and no dialog or sheet lies over it (true outside a page
// stack).
bool isOnTop(const QWidget* widget);

// Opens the camera scanner page with an empty title; `onScanned` gets the code read.
void openScanner(QWidget* from, std::function<void(const QString&)> onScanned);

// Opens the cash drawer; a refusal is told by a toast while `context` is still shown.
QCoro::Task<void> openCashDrawer(QPointer<QWidget> context);

} // namespace sales_navigation
