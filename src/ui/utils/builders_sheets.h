#pragma once

#include "models/catalogue/select_item.h"
#include "models/invoice/transaction_response.h"
#include "models/lpfr/status.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class TextController;

// Sheets and dialogs that open over the current screen, and the helpers of the date dialog.

struct ModalOptions {
    QString anchor; // help anchor; empty: no help icon
    bool asModalOnLarge = false;
    std::optional<QColor> backgroundColor;
    bool fullPage = false;
    std::function<void()> onClose; // runs when the sheet closes (never on the pane path)
};

// On the large layout with a menu other than home selected (and not asModalOnLarge) the content
// becomes the newest page of the secondary pane and the task is complete at once. Otherwise it
// opens in a bottom sheet and the task completes when the sheet closes.
QCoro::Task<void> myModal(QPointer<QWidget> context, QWidget* content, ModalOptions options = {});

// The width of the pick-list and date dialogs: 500, or 0.8 of the window below the tablet width.
int dialogWidthFor(const QWidget* context);
inline constexpr double kTabletWidth = 600;

// The pick list: one row per item; a click runs `onSelect` with the item and closes the dialog.
// Completes when the dialog closes, also by a click outside it.
QCoro::Task<void> showSelectDialog(QPointer<QWidget> context, QList<SelectItem> items,
                                   std::function<void(const SelectItem&)> onSelect, QString selectedKey,
                                   QString title);

// The date-and-time dialog's content, sized for `context`: the wheel selector starting at the
// controller's date (or now). A chosen moment runs `onSelected` and then closes the dialog the
// content is shown in.
QWidget* buildDateTimeAlertDialog(QWidget* context, TextController* controller,
                                  std::function<void(const QDateTime&)> onSelected);

// Shows buildDateTimeAlertDialog as an overlay and completes with the chosen moment, or none when
// it was closed without one.
QCoro::Task<std::optional<QDateTime>> showDateTimeDialog(QPointer<QWidget> context, TextController* controller,
                                                         std::function<void(const QDateTime&)> onSelected = {});

// The controller's text read as "dd.MM.yyyy HH:mm:ss" or "dd.MM.yyyy. HH:mm:ss"; none when empty
// or unreadable.
std::optional<QDateTime> checkDateFormat(const TextController& controller);

// The first two parts of the last receipt's number ("A-B-"), or else the unit identifier of the
// fiscal status twice ("uid-uid-"), or else the empty text.
QString getRefNrPrefix(const std::optional<TransactionResponse>& transaction, const std::optional<Status>& lpfrStatus);

// getRefNrPrefix of the middleware's last receipt and the fiscal status held then; an answer that
// cannot be read counts as no last receipt.
QCoro::Task<QString> lastRefNrPrefix();
