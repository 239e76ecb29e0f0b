/*
 * Edits the texts and images printed on receipts and moves them between the middleware and the
 * widgets as one DeviceData record. The constructor starts getData; a successful read or download
 * keeps the record in m_record, shows it through fill and sets m_filled, without which OK stays
 * disabled. OK builds a new record from the kept one plus the fields, sends it and closes the page
 * on success. A download fills the form and then stores its record by a separate task. Each
 * coroutine checks after its co_await that the form still exists, and updateButtons must follow
 * each change of the flags that it reads.
 */
#include "screens/settings/printing/invoice_print_data.h"

#include "screens/settings/printing/multi_line_field.h"
#include "screens/settings/printing/receipt_image_box.h"
#include "screens/settings/settings_page.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "widgets/primitives/action_buttons.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcInvoicePrintData, "esir.ui.settings.printers")

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setObjectName(QStringLiteral("settingsDivider"));
    return line;
}

// A missing image stays missing, while a present string is decoded to bytes even when it is empty,
// which gives an empty array rather than nullopt.
std::optional<QByteArray> decoded(const std::optional<QString>& base64)
{
    if (!base64)
        return std::nullopt;
    return QByteArray::fromBase64(base64->toLatin1());
}

// The result always holds a value: a missing image becomes an empty string, so decoding and
// encoding again does not bring back nullopt. The three bytes "Man" become "TWFu".
std::optional<QString> encoded(const std::optional<QByteArray>& bytes)
{
    return QString::fromLatin1(bytes.value_or(QByteArray()).toBase64());
}

void errorToast(QWidget* context)
{
    showToast(translate(QStringLiteral("error")), ToastOptions().inContext(context).withType(ToastType::error));
}

} // namespace

InvoicePrintData::InvoicePrintData(QWidget* parent)
    : QWidget(parent)
    , m_download(new QPushButton(this))
    , m_memo(new ReceiptImageBox(QStringLiteral("memo"), translate(QStringLiteral("memorandumImage")), this))
    , m_headerImage(new ReceiptImageBox(QStringLiteral("header"), translate(QStringLiteral("invoiceHeaderImage")), this))
    , m_footerImage(new ReceiptImageBox(QStringLiteral("footer"), translate(QStringLiteral("invoiceFooterImage")), this))
    , m_header(new MultiLineField(QStringLiteral("header"), translate(QStringLiteral("invoiceHeaderText")),
          QStringLiteral("vertical_align_top"), this))
    , m_footer(new MultiLineField(QStringLiteral("footer"), translate(QStringLiteral("invoiceFootText")),
          QStringLiteral("vertical_align_bottom"), this))
    , m_discount(new MultiLineField(QStringLiteral("discount"), translate(QStringLiteral("invoiceDiscountText")),
          QStringLiteral("vertical_align_bottom"), this))
    , m_notice(new QLabel(this))
{
    setObjectName(QStringLiteral("invoicePrintData"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(4), Scale::px(16), Scale::px(12));
    column->setSpacing(Scale::px(10));

    m_download->setObjectName(QStringLiteral("downloadFromServer"));
    m_download->setText(translate(QStringLiteral("downloadFromServer")));
    m_download->setIcon(Icons::icon(QStringLiteral("download"), Qt::white, 18));
    m_download->setMinimumHeight(Scale::px(40));
    connect(m_download, &QPushButton::clicked, this, &InvoicePrintData::download);
    column->addWidget(m_download);

    // Why OK does nothing: shown while the stored values are not in the form.
    m_notice->setObjectName(QStringLiteral("receiptTextsNotice"));
    m_notice->setWordWrap(true);
    QPalette red = m_notice->palette();
    red.setColor(QPalette::WindowText, QColor(0xD3, 0x2F, 0x2F));
    m_notice->setPalette(red);
    m_notice->hide();
    column->addWidget(m_notice);

    for (ReceiptImageBox* box : { m_memo, m_headerImage, m_footerImage }) {
        column->addWidget(divider(this));
        column->addWidget(box);
    }
    column->addWidget(divider(this));
    for (MultiLineField* field : { m_header, m_footer, m_discount })
        column->addWidget(field);

    auto* actions = new ActionButtons([this] { ok(); }, std::nullopt, [this] { cleanForm(); });
    actions->setParent(this);
    // updateButtons dereferences m_ok, so both buttons have to be taken from the action row before
    // its first call below.
    m_ok = actions->okButton();
    m_cancel = actions->cancelButton();
    m_ok->setObjectName(QStringLiteral("invoicePrintDataOk"));
    m_cancel->setObjectName(QStringLiteral("invoicePrintDataCancel"));
    column->addWidget(actions);
    column->addStretch(1);
    setFocusProxy(m_download);
    // Qt reports the main Return key and the keypad Enter as different keys, hence two shortcuts.
    for (const QKeySequence& keys : { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(keys, this);
        // The shortcut works while the focus is anywhere inside this form, the text fields
        // included, and not elsewhere in the window. Without auto-repeat, holding the keys down
        // triggers one save.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, &InvoicePrintData::ok);
    }

    updateButtons();
    // A QCoro task starts running as soon as it is called, so this stays last, when the widgets
    // that getData fills exist.
    startDetached(getData(), QStringLiteral("read the receipt texts"));
}

QCoro::Task<void> InvoicePrintData::getData()
{
    QPointer<InvoicePrintData> self(this);
    OrError<DeviceData> answer = ErrorResponse {};
    bool failed = false;
    try {
        answer = co_await PosMwUtils::getPrintSettings();
    } catch (const std::exception& error) {
        qCInfo(lcInvoicePrintData).noquote() << "the receipt texts were not read:" << error.what();
        failed = true;
    }
    if (!self)
        co_return;
    // An exception and an error record end the same way: record is null and the state becomes
    // failed.
    const auto* record = failed ? nullptr : std::get_if<DeviceData>(&answer);
    m_readState = record ? ReadState::read : ReadState::failed;
    // A download that came first already put the stored values in the form.
    if (record && !m_filled) {
        // The whole record is kept, not only what the form shows, because formRecord starts from
        // it.
        m_record = *record;
        fill(*record);
        m_filled = true;
    }
    updateButtons();
    // Emitted after the flags and buttons are settled, so a receiver sees the final state. It is
    // not emitted when the form has gone.
    Q_EMIT dataRead();
}

void InvoicePrintData::fill(const DeviceData& record)
{
    // A text missing from the record shows as an empty field, and a later save sends it as an
    // empty string instead of leaving it out.
    m_header->setText(record.headerText.value_or(QString()));
    m_footer->setText(record.footerText.value_or(QString()));
    m_discount->setText(record.receiptDiscountText.value_or(QString()));
    m_memo->setImage(decoded(record.memoImage));
    m_headerImage->setImage(decoded(record.headerImage));
    m_footerImage->setImage(decoded(record.footerImage));
}

void InvoicePrintData::updateButtons()
{
    m_ok->setEnabled(canSave());
    // While the read runs, OK is disabled without a notice. After a failed read the notice
    // appears, and a later successful download hides it again, since m_filled is then true
    // although the state is still failed.
    const bool blocked = !m_filled && m_readState == ReadState::failed;
    m_notice->setText(blocked ? translate(QStringLiteral("receiptTextsNotRead")) : QString());
    m_notice->setVisible(blocked);
}

DeviceData InvoicePrintData::formRecord() const
{
    // Starting from the kept record carries along its members that have no field here; a fresh
    // record would send them back with default values.
    DeviceData record = m_record.value_or(DeviceData {});
    record.headerText = m_header->text();
    record.footerText = m_footer->text();
    // Only the discount text is trimmed. Header and footer go out as typed, so blank lines and
    // leading spaces that shape the print survive.
    record.receiptDiscountText = m_discount->text().trimmed();
    record.headerImage = encoded(m_headerImage->image());
    record.footerImage = encoded(m_footerImage->image());
    record.memoImage = encoded(m_memo->image());
    return record;
}

void InvoicePrintData::ok()
{
    // Before the stored values are in the form, and while a save runs, OK does nothing.
    if (!canSave())
        return;
    startDetached(setData(), QStringLiteral("save the receipt texts"));
}

QCoro::Task<void> InvoicePrintData::setData()
{
    QPointer<InvoicePrintData> self(this);
    // The record is taken before the request and the same copy is kept after success, so m_record
    // matches what was sent, not what the fields hold by then.
    const DeviceData record = formRecord();
    // Set before the coroutine suspends: from here canSave is false, and a second OK or Ctrl+Enter
    // returns at once.
    m_saving = true;
    updateButtons();
    bool stored = false;
    try {
        const OrError<bool> answer = co_await PosMwUtils::setSettings(record);
        // The save counts only when the answer holds true. An error record, false or an exception
        // leaves stored false and the form open.
        stored = std::holds_alternative<bool>(answer) && std::get<bool>(answer);
    } catch (const std::exception& error) {
        qCInfo(lcInvoicePrintData).noquote() << "the receipt texts were not stored:" << error.what();
    }
    if (!self)
        co_return;
    // Cleared on failure too; otherwise OK would stay disabled and the save could not be tried
    // again.
    m_saving = false;
    updateButtons();
    if (!stored) {
        // The form stays as the cashier left it.
        errorToast(this);
        co_return;
    }
    m_record = record;
    SettingsPage::closeContaining(this);
}

void InvoicePrintData::cleanForm()
{
    // The discount text and the three images stay. Nothing is sent, but m_filled is unchanged, so
    // a following OK stores both texts as empty.
    m_header->setText(QString());
    m_footer->setText(QString());
}

void InvoicePrintData::download()
{
    startDetached(fetchDeviceData(), QStringLiteral("download the receipt texts"));
}

QCoro::Task<void> InvoicePrintData::fetchDeviceData()
{
    QPointer<InvoicePrintData> self(this);
    std::optional<DeviceData> data;
    try {
        data = co_await PosMwUtils::getDeviceData();
    } catch (const std::exception& error) {
        qCInfo(lcInvoicePrintData).noquote() << "no device data:" << error.what();
    }
    if (!self)
        co_return;
    if (!data) {
        // Nothing to take: the fields stay as they are and nothing is sent.
        m_record = DeviceData {};
        Q_EMIT downloaded();
        co_return;
    }
    m_record = *data;
    fill(*data);
    // This allows saving even if the read on opening failed, and makes getData drop its own answer
    // if that arrives later, so that it does not replace the downloaded values.
    m_filled = true;
    updateButtons();
    // Stored at once, before any OK; the form does not wait for it.
    startDetached(storeDownloaded(*data), QStringLiteral("store the downloaded receipt texts"));
    Q_EMIT downloaded();
}

// The record is taken by value because the coroutine keeps its parameters across the suspension,
// while the caller's local copy is gone once fetchDeviceData ends. A reference would dangle.
QCoro::Task<void> InvoicePrintData::storeDownloaded(DeviceData record)
{
    QPointer<InvoicePrintData> self(this);
    bool stored = false;
    try {
        const OrError<bool> answer = co_await PosMwUtils::setSettings(record);
        stored = std::holds_alternative<bool>(answer);
    } catch (const std::exception& error) {
        qCInfo(lcInvoicePrintData).noquote() << "the downloaded receipt texts were not stored:" << error.what();
    }
    // The form shows the downloaded values as stored: say so when they were not.
    if (!stored && self)
        errorToast(self);
}

void InvoicePrintData::keyPressEvent(QKeyEvent* event)
{
    // Enter outside the text fields confirms (inside them it adds a line; Ctrl+Enter confirms).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ok();
        // Accepted even when ok did nothing, so the key does not travel on to a parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
