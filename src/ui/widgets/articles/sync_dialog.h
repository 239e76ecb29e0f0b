#pragma once

#include "widgets/primitives/corner_close_card.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

// What one synchronisation dialog exchanges with the middleware's remote server: its kind of
// record, the calls for it and the message keys of its alerts.
struct SyncFamily {
    QString name; // "articles", "categories", "clients": the dialog's object name suffix
    std::function<QCoro::Task<qint64>(bool changedOnly)> pull;
    std::function<QCoro::Task<void>()> deleteAll;
    std::function<QCoro::Task<void>()> push;
    QString pullKey; // alert text after a pull that took records over ({p}: the count)
    QString pushKey; // alert text after a push
    // Runs after a failed pull, before the lists are told (the category list reloads).
    std::function<void()> onPullFailed;
};

// The synchronisation dialog of one kind of record: pull the changed or all records from the
// remote server, delete the terminal's copy (after a confirmation) or push the whole copy. Each
// operation blocks the window with the spinner while it runs, closes the dialog when the
// middleware has answered, and reports in an alert. Shown with open().
class SyncDialog : public CornerCloseCard {
    Q_OBJECT
public:
    enum class Operation { pullChanged, pullAll, deleteAll, push };

    explicit SyncDialog(SyncFamily family, QWidget* parent = nullptr);

    // The three families. `onRefresh` of the categories runs after a failed pull.
    static SyncDialog* articles();
    static SyncDialog* categories(std::function<void()> onRefresh = {});
    static SyncDialog* clients();

    // Shows `dialog` over the window of `context`; the dialog closes itself.
    static void open(QWidget* context, SyncDialog* dialog);

    QPushButton* button(Operation operation) const;
    bool isRunning() const { return m_running; }

    QCoro::Task<void> pull(bool changedOnly);
    // Asks first; the deletion runs on "yes".
    void askDelete();
    QCoro::Task<void> deleteAll();
    QCoro::Task<void> push();

Q_SIGNALS:
    // An operation has ended, whatever its outcome (tests).
    void operationFinished();

private:
    QPushButton* addButton(const QString& key, const QString& icon);
    void closeSelf();

    SyncFamily m_family;
    QList<QPushButton*> m_buttons;
    bool m_running = false;
};
