#pragma once

#include "models/auth/device_data.h"

#include <QCoroTask>
#include <QLabel>
#include <QWidget>

#include <optional>

class MultiLineField;
class QPushButton;
class ReceiptImageBox;

// The receipt texts and images that the middleware prints: the memorandum, header and footer
// images, the header and footer lines and the discount text. The form reads them when it opens and
// can be saved only once that read has succeeded (or a download has filled it), so that a form
// that never got the stored values cannot overwrite them with its empty fields. OK waits for the
// middleware: a refused save keeps the form open with its values; a second OK while a save runs
// does nothing. "downloadFromServer" takes the values from the device data and stores them at once.
// Cancel empties the header and footer texts and keeps the form open.
class InvoicePrintData : public QWidget {
    Q_OBJECT
public:
    explicit InvoicePrintData(QWidget* parent = nullptr);

    enum class ReadState { reading, read, failed };
    ReadState readState() const { return m_readState; }
    bool canSave() const { return m_filled && !m_saving; }

    MultiLineField* headerText() const { return m_header; }
    MultiLineField* footerText() const { return m_footer; }
    MultiLineField* discountText() const { return m_discount; }
    ReceiptImageBox* memoImage() const { return m_memo; }
    ReceiptImageBox* headerImage() const { return m_headerImage; }
    ReceiptImageBox* footerImage() const { return m_footerImage; }
    QPushButton* downloadButton() const { return m_download; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* notice() const { return m_notice; }

    // The record that OK would send now.
    DeviceData formRecord() const;

    void ok();
    void cleanForm();
    void download();

Q_SIGNALS:
    // The read on opening has ended, whatever its outcome.
    void dataRead();
    // A download has ended (with or without device data).
    void downloaded();

protected:
    void keyPressEvent(class QKeyEvent* event) override;

private:
    QCoro::Task<void> getData();
    QCoro::Task<void> setData();
    QCoro::Task<void> fetchDeviceData();
    QCoro::Task<void> storeDownloaded(DeviceData record);
    void fill(const DeviceData& record);
    void updateButtons();

    std::optional<DeviceData> m_record;
    ReadState m_readState = ReadState::reading;
    bool m_filled = false; // the fields hold the stored values (read, or downloaded)
    bool m_saving = false;
    // Made in the order they are drawn, which is the order Tab takes.
    QPushButton* m_download;
    ReceiptImageBox* m_memo;
    ReceiptImageBox* m_headerImage;
    ReceiptImageBox* m_footerImage;
    MultiLineField* m_header;
    MultiLineField* m_footer;
    MultiLineField* m_discount;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_notice;
};
