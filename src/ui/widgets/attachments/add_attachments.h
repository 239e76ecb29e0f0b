#pragma once

#include "widgets/attachments/pdf_file_picker.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

// The attachments of the e-invoice being prepared: up to 3 PDF documents of at most 25 MB each,
// held as Base64 texts. It starts with the attachments of the state service's e-invoice; after
// each addition and removal it hands the whole list to `onChanged`.
class AddAttachments : public QWidget {
    Q_OBJECT
public:
    explicit AddAttachments(std::function<void(const QStringList&)> onChanged, QWidget* parent = nullptr);

    static constexpr int kMaxAttachments = 3;
    static constexpr int kSizeLimitMb = 25;

    // The file dialog; tests replace it.
    void setFilePicker(PdfFilePicker picker) { m_picker = std::move(picker); }

    const QStringList& attachments() const { return m_attachments; }
    QPushButton* addButton() const { return m_add; }
    // The texts of the rows as shown ("Document 1"...).
    QStringList rowTexts() const;
    // The close button of row `index` (from 0).
    QWidget* removeButton(int index) const;

    QCoro::Task<void> addAttachment();
    void removeAttachment(int index);

private:
    void rebuildRows();

    std::function<void(const QStringList&)> m_onChanged;
    PdfFilePicker m_picker = pickPdfFile;
    QStringList m_attachments;
    QPushButton* m_add;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    bool m_picking = false;
};
