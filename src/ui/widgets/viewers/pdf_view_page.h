#pragma once

#include "models/e_invoice/attachments.h"
#include "widgets/viewers/viewer_menus.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QBuffer;
class QLabel;
class QPdfDocument;
class QPdfView;
class QToolButton;
class ViewerAppBar;

// A page that shows a PDF document (a report, a stored receipt, an e-invoice or one of its
// attachments) as it is, each page at most 0.8 of the window wide, with no controls of its own:
// the caller's actions menu and, for e-invoices, an attachments menu sit in the title bar.
// The page takes its bytes when it is made and never reloads them.
class PdfViewPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QByteArray bytes;
        ViewerMenuItems menuItems;
        std::optional<QList<Attachments>> attachments;
        // The chosen entry's value and this page.
        std::function<void(const QString& value, QWidget* page)> onSelected;
        std::function<void(int index)> onSelectedAttachment;
        QString reportName;
    };

    explicit PdfViewPage(Options options, QWidget* parent = nullptr);
    ~PdfViewPage() override;

    static constexpr double kMaxPageWidthShare = 0.8;

    const QByteArray& file() const { return m_file; }
    ViewerAppBar* appBar() const { return m_bar; }
    QToolButton* actionsMenuButton() const { return m_actions; }
    QToolButton* attachmentsMenuButton() const { return m_attachmentsButton; }
    QPdfDocument* document() const { return m_document; }
    QPdfView* view() const { return m_view; }
    // Shown instead of the pages when the bytes are not a readable PDF.
    QLabel* errorLabel() const { return m_error; }

    void _onSelectedAttachment(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitPages();

    Options m_options;
    QByteArray m_file;
    ViewerAppBar* m_bar;
    QToolButton* m_actions = nullptr;
    QToolButton* m_attachmentsButton = nullptr;
    QBuffer* m_buffer;
    QPdfDocument* m_document;
    QPdfView* m_view;
    QLabel* m_error = nullptr;
};
