#include "screens/reports/report_preview.h"

#include "localization/theme_applier.h"
#include "screens/reports/report_utils.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "widgets/viewers/page_closer.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/signal_latch.h"
#include "widgets/primitives/flow_layout.h"
#include "widgets/primitives/loading_hold.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

ReportPreview::ReportPreview(QString imagePngBase64, bool isOverview, QString path, Json body, QWidget* parent)
    : QWidget(parent)
    , m_imageBase64(std::move(imagePngBase64))
    , m_isOverview(isOverview)
    , m_path(std::move(path))
    , m_body(std::move(body))
    , m_image(new QLabel)
    , m_print(new QPushButton(translate(QStringLiteral("printPos")), this))
{
    setObjectName(QStringLiteral("reportPreview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(8), Scale::px(8), Scale::px(8), Scale::px(8));
    // The buttons stand at the top right and wrap into a second row where the sheet is narrow.
    auto* buttonRow = new QWidget(this);
    auto* buttons = new FlowLayout(buttonRow, Scale::px(6), Scale::px(6));
    buttons->setRightAligned(true);
    m_print->setObjectName(QStringLiteral("reportPrint"));
    m_print->setIcon(Icons::icon(QStringLiteral("print"), theme_applier::activeTheme().raisedButtonText));
    buttons->addWidget(m_print);
    const auto& cashier = DataService::instance().cashier;
    if (cashier && cashier->hasRights(QStringLiteral("reports"), QStringLiteral("invoiceToEmail"))) {
        m_save = new QPushButton(translate(QStringLiteral("save")), this);
        m_save->setObjectName(QStringLiteral("reportSave"));
        m_save->setIcon(Icons::icon(QStringLiteral("save"), theme_applier::activeTheme().raisedButtonText));
        buttons->addWidget(m_save);
        connect(m_save, &QPushButton::clicked, this,
            [this] { startDetached(report_utils::save(this, m_body, m_path), QStringLiteral("report save")); });
        m_email = new QPushButton(translate(QStringLiteral("email")), this);
        m_email->setObjectName(QStringLiteral("reportEmail"));
        m_email->setIcon(Icons::icon(QStringLiteral("email"), theme_applier::activeTheme().raisedButtonText));
        buttons->addWidget(m_email);
        connect(m_email, &QPushButton::clicked, this, [this] { report_utils::email(this, m_body, m_path); });
    }
    column->addWidget(buttonRow);
    connect(m_print, &QPushButton::clicked, this, [this] { startDetached(_print(), QStringLiteral("report print")); });

    m_pixmap.loadFromData(QByteArray::fromBase64(m_imageBase64.toLatin1()), "PNG");
    m_image->setObjectName(QStringLiteral("reportImage"));
    m_image->setPixmap(m_pixmap);
    m_image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_image->setStyleSheet(QStringLiteral("background: white;"));
    m_scroll = new QScrollArea(this);
    // Out of the Tab order, as it shows no focus; a click still gives it the arrow keys.
    m_scroll->setFocusPolicy(Qt::ClickFocus);
    m_scroll->setObjectName(QStringLiteral("reportImageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The report scrolls down only: a wider image is shrunk to the width.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_image);
    m_scroll->installEventFilter(this);
    column->addWidget(m_scroll, 1);
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll && event->type() == QEvent::Resize)
        fitImage();
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::fitImage()
{
    // The room of the scroll bar is kept whether it shows or not: its coming and going must not
    // change the width, or the image would be scaled again and again.
    const int room = m_scroll->width() - m_scroll->verticalScrollBar()->sizeHint().width();
    if (m_pixmap.isNull() || room <= 0)
        return;
    const QPixmap shown = m_pixmap.width() > room ? m_pixmap.scaledToWidth(room, Qt::SmoothTransformation) : m_pixmap;
    if (shown.size() != m_image->pixmap().size())
        m_image->setPixmap(shown);
}

QCoro::Task<void> ReportPreview::_print()
{
    QPointer<ReportPreview> self(this);
    std::optional<QString> failure;
    {
        // The spinner covers the print only; it goes on every path out of this block.
        LoadingHold spinner(this);
        try {
            // A terminal that is not a cloud terminal prints the image shown.
            co_await report_utils::printReport(QPointer<QWidget>(this), m_body, m_path, m_imageBase64);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    if (failure)
        co_await showAlertDialog(*failure, AlertOptions().inContext(self));
    // Every print attempt of the overview, also a failed one, offers the reset.
    if (!self || !m_isOverview)
        co_return;
    co_await askReset();
}

QCoro::Task<void> ReportPreview::askReset()
{
    QPointer<ReportPreview> self(this);
    QPointer<Navigator> navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    auto confirmed = std::make_shared<bool>(false);
    YesNoOptions options;
    options.text = translate(QStringLiteral("confirmReset"));
    options.onConfirm = [confirmed] { *confirmed = true; };
    auto* dialog = new YesNoDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("overviewResetQuestion"));
    SignalLatch closed;
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
    co_await closed.wait();
    if (*confirmed) {
        bool accepted = false;
        try {
            accepted = co_await PosMwUtils::deleteSummary(false);
        } catch (...) {
            accepted = false;
        }
        // A refused reset is said, not swallowed.
        showToast(translate(accepted ? QStringLiteral("overviewReset") : QStringLiteral("genericError")));
    }
    if (self)
        closeEnclosingRoute(self);
}
