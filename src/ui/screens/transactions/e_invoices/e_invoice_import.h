#pragma once

#include "models/errors/error_response.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class ImportResultsModel;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class ProgressRing;

// The import of an incoming e-invoice into stock: a dry run lists what each line would do; when a
// line can be imported, the cashier confirms and the middleware imports. While the import runs
// the import button does nothing, so a double press imports once.
class EInvoiceImport : public QWidget {
    Q_OBJECT
public:
    EInvoiceImport(qint64 invoiceId, std::function<void()> onImported, QWidget* parent = nullptr);

    // The dry run, once, when the view opens.
    QCoro::Task<void> getData();
    // The import button: asks, then imports.
    QCoro::Task<void> importData();

    bool canImport() const { return m_canImport; }
    bool isImporting() const { return m_importing; }
    const std::optional<ErrorResponse>& error() const { return m_error; }
    ImportResultsModel* model() const { return m_model; }
    QListView* view() const { return m_view; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* errorLabel() const { return m_errorText; }
    QStackedWidget* pages() const { return m_pages; }
    ProgressRing* progress() const { return m_progress; }

Q_SIGNALS:
    // The dry run has been shown (rows, error or nothing).
    void dataLoaded();
    // An import answer has been handled.
    void importFinished(bool imported);

private:
    void showState();
    void closeView();

    qint64 m_invoiceId;
    std::function<void()> m_onImported;
    ImportResultsModel* m_model;
    QStackedWidget* m_pages;
    ProgressRing* m_progress;
    QWidget* m_errorPage;
    QLabel* m_errorText;
    QPushButton* m_close;
    QWidget* m_resultsPage;
    QPushButton* m_import;
    QListView* m_view;
    std::optional<ErrorResponse> m_error;
    std::optional<QString> m_failure; // a failure without a readable error record
    bool m_canImport = true;
    bool m_importing = false;
};
