#pragma once

#include "widgets/viewers/viewer_menus.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>

class EInvoiceComment;
class ETransactionItem;
struct EInvoice;

// The action menu of an open e-invoice and what each entry does: e-mail, system print, accept,
// reject, storno (and cancel, which no menu offers) through the comment form and a confirmation,
// and the import of an incoming e-invoice into stock. `page` is the PDF page the entry was chosen
// on; a status change ends with the row reloaded from the e-invoice system.
class EInvoiceActions {
public:
    // The entries for the list type and the e-invoice's status, one {value: label} each.
    static ViewerMenuItems getMenuItems(const QString& type, const EInvoice& invoice);

    static void onSelected(std::shared_ptr<ETransactionItem> item, const QString& value, const QByteArray& pdf,
                           QPointer<QWidget> page);

    // The comment form of `action` ("accept", "reject", "storno", "cancel") in a sheet.
    static EInvoiceComment* openCommentForm(std::shared_ptr<ETransactionItem> item, const QString& action,
                                            QPointer<QWidget> page);
    // Asks, sends the change and reloads the row; see the comment form for what stays open.
    static QCoro::Task<void> changeStatus(std::shared_ptr<ETransactionItem> item, QPointer<EInvoiceComment> form,
                                          QString comment, QString action);
    // The system print dialog for PDF bytes.
    static QCoro::Task<void> printSystem(QPointer<QWidget> context, QByteArray pdf);
    static void sendMail(std::shared_ptr<ETransactionItem> item, QPointer<QWidget> page);
    static QCoro::Task<void> sendMailTo(std::shared_ptr<ETransactionItem> item, QPointer<QWidget> page, QString address);
    static void importInvoice(std::shared_ptr<ETransactionItem> item, QPointer<QWidget> page);

    static constexpr int kReloadAfterImportMs = 500;
};
