#pragma once

#include <QCoroTask>

#include <functional>

class PrintRoad;
class YesNoDialog;

// The card terminal's step of the print road: while the middleware drives the terminal (up to
// 190 s with a terminal named in the settings, 70 s otherwise), a progress dialog that cannot be
// dismissed says so and offers the cancel, which stops the payment on the terminal.
class CardTerminal {
public:
    // The print road's cardTerminal seam: puts the progress dialog up over the road's panel.
    static void showProgress(PrintRoad& road);
    // The progress dialog itself; its one button runs `askCancel`.
    static YesNoDialog* progressDialog(std::function<void()> askCancel);

private:
    static QCoro::Task<void> cancelOnTerminal();
};
