#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

// One code found in a picture; its text is absent when the code holds no readable text.
struct ScannedCode {
    std::optional<QString> text;
};

// Every barcode and QR code in `image`, in the order the reader reports them. Safe to call from
// any thread.
QList<ScannedCode> decodeBarcodes(const QImage& image);

// Reads frames away from the interface thread, one at a time: a frame that arrives while the
// previous one is still being read is dropped, so a fast camera never queues up work. Results
// come back on the interface thread as detected(), only for frames with at least one code.
class BarcodeReader : public QObject {
    Q_OBJECT
public:
    explicit BarcodeReader(QObject* parent = nullptr);
    ~BarcodeReader() override;

    // Takes the frame unless a read is running; true when it was taken.
    bool submit(const QImage& frame);
    bool isBusy() const { return m_busy->load(); }

Q_SIGNALS:
    void detected(const QList<ScannedCode>& codes);

private:
    std::shared_ptr<std::atomic_bool> m_busy;
};
