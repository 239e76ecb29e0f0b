#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class Navigator;

// A barcode reader types digits and Enter into whatever holds the keyboard. While a control of the
// sale screen that takes no text holds it (a button, the bill's lines, the total), the digits go
// into the bill entry instead, and the keyboard with them, so that the Enter that follows adds the
// article rather than pressing that control. The bill sheet of the small layout counts as the
// sale screen: it closes, as the cashier goes on selling. Text fields and dialogs keep their keys.
// Digits sent on this way start a new code in the bill entry.
class ScanRedirect : public QObject {
    Q_OBJECT
public:
    // Gives the widget that takes the digits through its focus proxy, bringing it into view first
    // where the screen hides it; null where this redirect has nothing to give.
    using EntryOf = std::function<QWidget*()>;

    // `entry` takes the digits through its focus proxy while it is shown; it owns the redirect.
    explicit ScanRedirect(QWidget* entry);
    // The controls of `screen` (which owns the redirect) hand their digits to what `entry` gives:
    // the small layout's tiles and article list, whose panel takes the place of the bill entry.
    ScanRedirect(QWidget* screen, EntryOf entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The sheet `control` lies in when that is the bill sheet on top of the entry's page, else null.
    QWidget* billSheetOf(const QWidget* control, const Navigator& navigator) const;
    bool onSaleScreen(const QWidget* control, const Navigator& navigator) const;

    // The widget whose page counts as the sale screen, and which the keys are left to.
    QPointer<QWidget> m_screen;
    EntryOf m_entry;
};
