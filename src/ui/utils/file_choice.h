#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QFileDialog;

// Choosing a file in the system's dialog, without a nested event loop.

// A file dialog over the window of `context` (a top-level one without it) that deletes itself
// when it closes.
QFileDialog* newFileDialog(QWidget* context);

// Shows `dialog` with open() and waits until it closes and the keyboard is back on the window
// that opened it (or on what a key typed meanwhile opened over it): the chosen file; none when
// the cashier cancelled or the dialog went away.
QCoro::Task<std::optional<QString>> chosenFile(QFileDialog* dialog);

// An existing file, chosen in a dialog that lists `nameFilter` (all files when empty) and starts
// in `folder` (the dialog's own choice when empty).
QCoro::Task<std::optional<QString>> chooseExistingFile(
    QPointer<QWidget> context, QString nameFilter = {}, QString folder = {});
