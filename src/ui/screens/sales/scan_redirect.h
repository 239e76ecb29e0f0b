#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class Navigator;

// A barcode reader types digits and Enter into whatever holds the keyboard. While a control of the
// sale screen that takes no text holds it (a button, the bill's lines, the total), the digits go
// into the bill entry instead, and the keyboard with them, so that the Enter that follows adds the
// article rather than pressing that control. The bill sheet of the small layout counts as the
// sale screen: it closes, as the cashier goes on selling. Text fields and dialogs keep their keys.
class ScanRedirect : public QObject {
    Q_OBJECT
public:
    // `entry` takes the digits through its focus proxy while it is shown; it owns the redirect.
    explicit ScanRedirect(QWidget* entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The sheet `control` lies in when that is the bill sheet on top of the entry's page, else null.
    QWidget* billSheetOf(const QWidget* control, const Navigator& navigator) const;
    bool onSaleScreen(const QWidget* control, const Navigator& navigator) const;

    QPointer<QWidget> m_entry;
};
