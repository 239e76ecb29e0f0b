#pragma once

#include "utils/json.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QLabel;
class QPushButton;
class QScrollArea;

// A rendered report as the middleware drew it, with its print, save and e-mail buttons. After
// printing the overview it offers to reset the period summary.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(QString imagePngBase64, bool isOverview, QString path, Json body, QWidget* parent = nullptr);

    QLabel* imageLabel() const { return m_image; }
    QPushButton* printButton() const { return m_print; }
    // Only with the right "invoiceToEmail" of "reports".
    QPushButton* saveButton() const { return m_save; }
    QPushButton* emailButton() const { return m_email; }

    QCoro::Task<void> _print();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> askReset();
    void fitImage();

    QString m_imageBase64;
    bool m_isOverview;
    QString m_path;
    Json m_body;
    QPixmap m_pixmap;
    QLabel* m_image;
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_print;
    QPushButton* m_save = nullptr;
    QPushButton* m_email = nullptr;
};
