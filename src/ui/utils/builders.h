#pragma once

#include "services/notifier.h"
#include "utils/toast_presenter.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

// How screens and services tell the cashier something outside their own layout: toasts and alerts.

constexpr int kDefaultToastMs = 3000;

// The margin of a toast unless the caller gives one: it floats well above the bottom edge.
QMargins defaultToastMargin();

// The colour of a toast kind; red for none.
QColor getToastColorByType(std::optional<ToastType> type = std::nullopt);

// The toast's bar, not yet shown: `durationMs` 3000 and the default margin unless given.
SnackBarSpec prepareSnackBar(const QString& message, std::optional<int> durationMs = std::nullopt,
                             std::optional<ToastType> type = std::nullopt,
                             std::optional<QMargins> margin = std::nullopt);

struct ToastOptions {
    // The screen whose message area shows the toast; none means the root of the window, where
    // the duration is always 3000 ms and the margin the default one.
    QPointer<QWidget> context;
    std::optional<int> durationMs;
    std::optional<QMargins> margin;
    std::optional<ToastType> type;

    // Chainable setters: showToast(text, ToastOptions().inContext(this).withType(ToastType::info)).
    ToastOptions& inContext(QWidget* widget) { context = widget; return *this; }
    ToastOptions& withDuration(int ms) { durationMs = ms; return *this; }
    ToastOptions& withMargin(const QMargins& value) { margin = value; return *this; }
    ToastOptions& withType(ToastType value) { type = value; return *this; }
};

// Shows (or queues) a toast and returns at once. Without a window to show it in, nothing happens.
void showToast(const QString& message, const ToastOptions& options = {});

struct AlertOptions {
    // Where the alert opens; the root of the window when it is none or already gone.
    QPointer<QWidget> context;
    std::optional<QString> details;
    // The translation of "error" when none is given.
    std::optional<QString> title;

    AlertOptions& inContext(QWidget* widget) { context = widget; return *this; }
    AlertOptions& withDetails(const QString& value) { details = value; return *this; }
    AlertOptions& withTitle(const QString& value) { title = value; return *this; }
};

// Shows an alert that only its "OK" button closes; completes when it is closed.
QCoro::Task<void> showAlertDialog(QString message, AlertOptions options = {});
QCoro::Task<void> showMyDialog(QPointer<QWidget> context, QString message, QString title);
