/*
 * Shows and edits the settings of one printer id, with m_state as the working copy behind the
 * widgets. The constructor builds the rows first and then loads the data, because loading ends in
 * redraw(), which uses the widgets. Typed text goes straight into m_state, while choices, presets
 * and switches change the state and call redraw() to bring values, locks and row visibility back
 * in line. OK turns m_state into a record and stores it in a coroutine; the print switch takes its
 * own path and is written as soon as it is toggled.
 */
#include "screens/settings/printing/print_setup.h"

#include "localization/theme_applier.h"
#include "screens/settings/printing/printer_settings_save.h"
#include "screens/settings/settings_choice.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/preference_keys.h"
#include "utils/refused_save.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "utils/usb_printer_utils.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/settings/settings_field.h"
#include "widgets/settings_tap_row.h"
#include "widgets/switch_row.h"
#include "widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcPrintSetup, "esir.ui.settings.printers")

using printer_record::Kind;
using printer_record::NumberField;
using printer_record::PrinterForm;

const char* const kPrintSwitch = "prefPrintEnabled";

// The number fields of each group of rows, by record key.
const QStringList& receiptKeys()
{
    // The order here is the order on screen. Each key must also be in
    // printer_record::numberFields(), since buildRows() looks up its label and kind there; an
    // unknown key would give a field with an empty record key.
    static const QStringList keys { QStringLiteral("receiptWidth"), QStringLiteral("receiptFontSizeNormal"),
        QStringLiteral("receiptFontSizeLarge"), QStringLiteral("qrCodeSize"), QStringLiteral("receiptFeedLinesBegin"),
        QStringLiteral("receiptFeedLinesEnd") };
    return keys;
}

const QStringList& escPosKeys()
{
    static const QStringList keys { QStringLiteral("receiptSplitMaxHeight"),
        QStringLiteral("usbPrinterWriteBatchSizeKb"), QStringLiteral("usbPrinterWriteTimeoutMs"),
        QStringLiteral("usbPrinterReadTimeoutMs") };
    return keys;
}

const QStringList& pageKeys()
{
    // Besides filling the page group, this list tells setData() which fields to validate, so each
    // key needs a field created by buildRows().
    static const QStringList keys { QStringLiteral("paperWidth"), QStringLiteral("paperHeight"),
        QStringLiteral("paperMargin"), QStringLiteral("printerDpi") };
    return keys;
}

// The untranslated value is what the form stores; only the label is translated, from the prefix
// and the value joined. With the prefix "receiptCut", the value "None" is labelled by the key
// "receiptCutNone".
SettingsChoice::Items translatedItems(const QStringList& values, const QString& prefix)
{
    SettingsChoice::Items items;
    for (const QString& value : values)
        items.append({ value, translate(prefix + value) });
    return items;
}

// For names that come from the data service, such as printers and printer types: the same string
// is both the stored value and the label.
SettingsChoice::Items plainItems(const QStringList& values)
{
    SettingsChoice::Items items;
    for (const QString& value : values)
        items.append({ value, value });
    return items;
}

QWidget* column(QWidget* parent)
{
    auto* group = new QWidget(parent);
    // Constructing the layout with the group as parent installs it there, which addNumberField()
    // relies on when it calls group->layout().
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Scale::px(10));
    return group;
}

} // namespace

PrintSetup::PrintSetup(QWidget* parent)
    : QWidget(parent)
    , m_cloud(DataService::instance().isCloud())
{
    setObjectName(QStringLiteral("printSetup"));
    // The order matters: getData() ends in redraw(), which dereferences the switches, dropdowns
    // and rows created by buildRows().
    buildRows();
    getData();
    // A change of the stored settings (a save elsewhere, the screen's fresh read) relabels the ids
    // and the lists; the form's own values stay.
    connect(&settings_save::Bus::instance(), &settings_save::Bus::changed, this, &PrintSetup::redraw);
}

// Needs the form's layout to be installed already. The call order sets the position on screen and
// is also kept in m_rowOrder, because the m_rows hash has no order of its own. Names must be
// unique, as a repeated one would replace the earlier widget in the hash.
void PrintSetup::addRow(const QString& name, QWidget* widget)
{
    widget->setProperty("printRow", name);
    layout()->addWidget(widget);
    m_rows.insert(name, widget);
    m_rowOrder.append(name);
}

// Creates one field and ties it to its entry in m_state.numbers. The widget and its text
// controller are both registered under the record key, so that redraw(), setData() and the
// accessors can find them.
SettingsField* PrintSetup::addNumberField(QWidget* group, const NumberField& field)
{
    const QString key = QString::fromLatin1(field.key);
    auto* text = new TextController(QString(), this);
    auto* widget = new SettingsField(text, translate(QString::fromLatin1(field.labelKey)), QString(),
        SettingsField::KeyboardType::number,
        [this, field](const QString& value) -> std::optional<QString> {
            // Only decimal page measures can be refused, and only while the printer prints pages;
            // toRecord() skips them otherwise, and turns a bad whole number into null instead of
            // failing.
            if (field.kind != Kind::decimal || !m_state.printsPages())
                return std::nullopt;
            // The candidate text is tried in a copy, so m_state stays unchanged and the field
            // follows the same rule as the save. Other measures may be invalid too, hence the look
            // for this field's own key: with width "80" and an empty height, the width passes and
            // the height is refused.
            PrinterForm probe = m_state;
            probe.numbers[QString::fromLatin1(field.key)] = value;
            QStringList invalid;
            probe.toRecord(&invalid);
            if (!invalid.contains(QString::fromLatin1(field.key)))
                return std::nullopt;
            return translate(QStringLiteral("printerPageValueInvalid"));
        },
        false, group);
    widget->setObjectName(QStringLiteral("printField_") + key);
    QLineEdit* edit = widget->lineEdit();
    edit->setObjectName(QStringLiteral("printEdit_") + key);
    // Width and the page measures take any text (a width such as "576" goes out as text); the
    // other fields take digits only.
    const bool anyText = field.kind != Kind::integer;
    // The pattern also matches empty text, which is stored as null when the record is built.
    if (!anyText)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    // Keeps m_state current with each change of text, so the save reads the state and never the
    // widgets. No redraw is needed, since the text of a number field affects neither visibility
    // nor locks.
    connect(text, &TextController::textChanged, this, [this, key](const QString& value) { m_state.numbers[key] = value; });
    group->layout()->addWidget(widget);
    m_fields.insert(key, widget);
    m_texts.insert(key, text);
    return widget;
}

void PrintSetup::buildRows()
{
    // Installed before the first addRow() call, which adds to layout().
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Scale::px(16), Scale::px(4), Scale::px(16), Scale::px(12));
    layout->setSpacing(Scale::px(10));

    // 1. The print switch, with a printer icon that is struck through while off.
    auto* switchRow = new SwitchRow(this);
    m_printIcon = new QLabel(switchRow);
    switchRow->setLeading(m_printIcon);
    switchRow->setTitle(translate(QStringLiteral("usePrinter")));
    m_printSwitch = switchRow->toggleSwitch();
    m_printSwitch->setObjectName(QStringLiteral("printSwitch"));
    connect(m_printSwitch, &ToggleSwitch::toggled, this, &PrintSetup::setPrintOn);
    addRow(QStringLiteral("usePrinter"), switchRow);

    // 2., 3., 5., 6. The dropdowns of id, printer, type and layout.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
    } choices[] = {
        { "printerId", "printerId", "selectPrinter" },
        { "printer", "printer", "selectPrinter" },
        { "printerType", "printerType", "selectPrinterType" },
        { "selectReceiptLayout", "selectReceiptLayout", "selectReceiptLayout" },
        { "receiptCutPaper", "receiptCutPaper", "receiptCutPaper" },
        { "receiptOpenCashDrawer", "receiptOpenCashDrawer", "receiptOpenCashDrawer" },
    };
    // All six dropdowns are created here but placed further down, because the cut and drawer ones
    // sit between groups of number fields. The name is also the key that choose() and redraw()
    // use, so a renamed entry must be changed there as well.
    for (const auto& spec : choices) {
        const QString name = QString::fromLatin1(spec.name);
        auto* choice = new SettingsChoice(name, this);
        choice->setCaption(translate(QString::fromLatin1(spec.caption)));
        choice->setHint(translate(QString::fromLatin1(spec.hint)));
        connect(choice, &SettingsChoice::valueChosen, this, [this, name](const QString& value) { choose(name, value); });
        m_choices.insert(name, choice);
    }
    addRow(QStringLiteral("printerId"), m_choices.value(QStringLiteral("printerId")));
    addRow(QStringLiteral("printer"), m_choices.value(QStringLiteral("printer")));

    // 4. The cloud variant's USB printer: a read-only field that a tap fills from the USB utility.
    m_usbRow = new SettingsTapRow(this);
    m_usbRow->setObjectName(QStringLiteral("usbPrinterRow"));
    auto* usbIcon = new QLabel(m_usbRow);
    usbIcon->setPixmap(Icons::pixmap(QStringLiteral("print"), theme_applier::activeTheme().iconColor));
    m_usbRow->setLeading(usbIcon);
    m_usbRow->setTitle(translate(QStringLiteral("usbPrinter")));
    connect(m_usbRow, &SettingsTapRow::tapped, this,
        [this] { startDetached(selectUsbPrinter(), QStringLiteral("choose a USB printer")); });
    addRow(QStringLiteral("usbPrinter"), m_usbRow);

    addRow(QStringLiteral("printerType"), m_choices.value(QStringLiteral("printerType")));
    addRow(QStringLiteral("selectReceiptLayout"), m_choices.value(QStringLiteral("selectReceiptLayout")));

    // 7. The presets, usable whatever the switch says.
    auto* presets = new QWidget(this);
    auto* presetRow = new QHBoxLayout(presets);
    presetRow->setContentsMargins(0, 0, 0, 0);
    presetRow->setSpacing(Scale::px(10));
    auto* presetLabel = new QLabel(translate(QStringLiteral("predefinedSettings")), presets);
    presetLabel->setWordWrap(true);
    presetRow->addWidget(presetLabel, 1);
    m_preset58 = new QPushButton(QStringLiteral("58mm"), presets);
    m_preset80 = new QPushButton(QStringLiteral("80mm"), presets);
    for (const auto& [button, paper] : { std::pair { m_preset58, 58 }, std::pair { m_preset80, 80 } }) {
        // A plain copy for the lambda below, since a structured binding cannot be captured before
        // C++20.
        const int mm = paper;
        button->setObjectName(QStringLiteral("printPreset%1").arg(mm));
        // 80 by 30, taller only where the style sheet's padding needs it (else its corners are cut).
        button->setFixedSize(Scale::px(80), qMax(Scale::px(30), button->sizeHint().height()));
        presetRow->addWidget(button);
        // The handler does not look at m_printOn, which is what keeps the presets working while
        // the rest is locked. applyPreset() changes only the state; redraw() then puts the new
        // numbers into the fields.
        connect(button, &QPushButton::clicked, this, [this, mm] {
            m_state.applyPreset(mm);
            redraw();
        });
    }
    addRow(QStringLiteral("predefinedSettings"), presets);

    // 8. to 13. The number fields, in their groups, with the cut and drawer dropdowns between.
    QHash<QString, NumberField> byKey;
    // Indexed by key because the groups on screen follow a different order from numberFields():
    // "receiptsDelay", for example, comes before the USB values there and has a group of its own
    // here.
    for (const NumberField& field : printer_record::numberFields())
        byKey.insert(QString::fromLatin1(field.key), field);
    // Makes one row out of several fields, so that redraw() can show or hide the group by a single
    // name.
    const auto group = [&](const QString& name, const QStringList& keys) {
        QWidget* widget = column(this);
        for (const QString& key : keys)
            addNumberField(widget, byKey.value(key));
        addRow(name, widget);
    };
    group(QStringLiteral("receiptFields"), receiptKeys());
    addRow(QStringLiteral("receiptCutPaper"), m_choices.value(QStringLiteral("receiptCutPaper")));
    addRow(QStringLiteral("receiptOpenCashDrawer"), m_choices.value(QStringLiteral("receiptOpenCashDrawer")));
    group(QStringLiteral("receiptsDelay"), { QStringLiteral("receiptsDelay") });
    group(QStringLiteral("escPosFields"), escPosKeys());
    group(QStringLiteral("pageFields"), pageKeys());

    // 14. The printer status check, never locked.
    auto* statusRow = new SwitchRow(this);
    statusRow->setTitle(translate(QStringLiteral("checkPrinterStatus")));
    m_statusSwitch = statusRow->toggleSwitch();
    m_statusSwitch->setObjectName(QStringLiteral("printStatusSwitch"));
    connect(m_statusSwitch, &ToggleSwitch::toggled, this, [this](bool on) {
        m_state.checkStatus = on;
        redraw();
    });
    addRow(QStringLiteral("checkPrinterStatus"), statusRow);

    // 15. OK and cancel.
    auto* actions = new ActionButtons([this] { ok(); }, std::nullopt, [this] { cancel(); });
    actions->setParent(this);
    m_ok = actions->okButton();
    m_cancel = actions->cancelButton();
    m_ok->setObjectName(QStringLiteral("printSetupOk"));
    m_cancel->setObjectName(QStringLiteral("printSetupCancel"));
    addRow(QStringLiteral("actions"), actions);
    layout->addStretch(1);
    // Focus given to the form goes to the print switch row.
    setFocusProxy(switchRow);
}

// Replaces the whole of m_state with the stored record, dropping unsaved edits. It runs at
// construction and after a change of printer id; other changes of the stored settings go through
// redraw() instead, which leaves the edits alone.
void PrintSetup::getData()
{
    const auto& settings = DataService::instance().deviceSettings;
    // The id is taken out before m_state is overwritten. A first load uses the default "1", and
    // choose() sets a new id just before calling here.
    const QString id = m_cloud ? QStringLiteral("1") : m_state.id;
    // With no device settings loaded, an empty object is passed and the form starts from the
    // defaults in fromRecord().
    m_state = PrinterForm::fromRecord(id, settings ? printer_record::recordOf(*settings, id) : Json::object(), m_cloud);
    m_printOn = settings_save::switchOn(QString::fromLatin1(kPrintSwitch));
    if (m_cloud) {
        try {
            // The USB name comes from the utility, not from the printer record, and is kept beside
            // m_state.
            m_usbPrinterName = UsbPrinterUtils::instance().getUsbPrinterName();
        } catch (const std::exception& error) {
            // No USB printing on this platform: the field stays empty.
            qCInfo(lcPrintSetup).noquote() << "Exception:" << error.what();
        }
    }
    redraw();
}

QStringList PrintSetup::shownRows() const
{
    QStringList shown;
    for (const QString& name : m_rowOrder) {
        // isVisibleTo() asks whether the row would show if the form did, so the answer is right
        // even before the form itself is on screen.
        if (m_rows.value(name)->isVisibleTo(this))
            shown << name;
    }
    return shown;
}

QLineEdit* PrintSetup::field(const QString& recordKey) const
{
    SettingsField* widget = m_fields.value(recordKey);
    // An unknown key gives a null pointer.
    return widget ? widget->lineEdit() : nullptr;
}

// Brings the widgets in line with m_state and m_printOn. Everything is derived afresh on each
// call, so a handler needs only to change the state and call this, without knowing which rows
// depend on it.
void PrintSetup::redraw()
{
    const DataService& state = DataService::instance();
    const Json settings = state.deviceSettings.value_or(Json::object());
    const bool locked = !m_printOn;
    const bool pdf = m_state.isCloudPdf();
    const bool escPos = m_state.isEscPos();
    const bool pageLayout = m_state.printsPages();
    const bool slip = m_state.layout == QLatin1String("Slip");

    m_printSwitch->showState(m_printOn);
    m_printIcon->setPixmap(Icons::pixmap(
        m_printOn ? QStringLiteral("print") : QStringLiteral("print_disabled"), theme_applier::activeTheme().iconColor));

    SettingsChoice::Items ids;
    // The labels come from the stored settings, not from m_state, so a printer name chosen here
    // appears in the id list only after it has been stored.
    for (const QString& id : printer_record::ids())
        ids.append({ id, printer_record::idLabel(settings, id) });
    const struct {
        const char* name;
        SettingsChoice::Items items;
        QString value;
    } choices[] = {
        { "printerId", ids, m_state.id },
        { "printer", plainItems(state.getAvailablePrinters()), m_state.name },
        { "printerType", plainItems(state.getAvailablePrinterTypes()), m_state.type },
        { "selectReceiptLayout",
            translatedItems({ QStringLiteral("Slip"), QStringLiteral("Invoice") }, QStringLiteral("selectReceiptLayout_")),
            m_state.layout },
        { "receiptCutPaper",
            translatedItems({ QStringLiteral("FeedAndCutPaper"), QStringLiteral("CutPaper"), QStringLiteral("None") },
                QStringLiteral("receiptCut")),
            m_state.cut },
        { "receiptOpenCashDrawer",
            translatedItems({ QStringLiteral("Epson_1"), QStringLiteral("Epson_2"), QStringLiteral("M80_1"),
                                QStringLiteral("M80_2"), QStringLiteral("None") },
                QStringLiteral("receiptOpenCashDrawer")),
            m_state.drawer },
    };
    for (const auto& spec : choices) {
        SettingsChoice* choice = m_choices.value(QString::fromLatin1(spec.name));
        choice->setItems(spec.items);
        choice->setValue(spec.value);
        choice->setLocked(locked);
    }

    for (auto it = m_texts.constBegin(); it != m_texts.constEnd(); ++it) {
        const QString text = m_state.numbers.value(it.key());
        // Text that already matches is not set again. Typing has updated m_state by then, so a
        // redraw caused by a save elsewhere does not disturb the field being edited.
        if (it.value()->text() != text)
            it.value()->setText(text);
        // Read-only while locked; the clear mark still empties the field.
        m_fields.value(it.key())->lineEdit()->setReadOnly(locked);
    }
    m_statusSwitch->showState(m_state.checkStatus);
    m_usbRow->setSubtitle(m_usbPrinterName.isEmpty() ? translate(QStringLiteral("selectUsbPrinter")) : m_usbPrinterName);

    // Rows not named here fall back to visible. A "System" printer with layout "Slip" shows both
    // the receipt and the page fields; changing to "Invoice" hides the receipt fields and the
    // presets. The cloud PDF printer is excluded separately from the EscPos rows because its type
    // may still be "EscPos". Hiding does not clear anything: toRecord() works from m_state and
    // still sends a hidden receipt width.
    const QHash<QString, bool> shown {
        { QStringLiteral("printerId"), !m_cloud },
        { QStringLiteral("usbPrinter"), m_state.isCloudUsb() },
        { QStringLiteral("printerType"), !pdf },
        { QStringLiteral("selectReceiptLayout"), pageLayout },
        { QStringLiteral("predefinedSettings"), !pdf && slip },
        { QStringLiteral("receiptFields"), !(pageLayout && m_state.layout == QLatin1String("Invoice")) },
        { QStringLiteral("receiptCutPaper"), escPos && !pdf },
        { QStringLiteral("receiptOpenCashDrawer"), escPos && !pdf },
        { QStringLiteral("escPosFields"), escPos && !pdf },
        { QStringLiteral("pageFields"), pageLayout },
        { QStringLiteral("checkPrinterStatus"), escPos && !pdf },
    };
    for (const QString& name : m_rowOrder)
        m_rows.value(name)->setVisible(shown.value(name, true));
}

void PrintSetup::setPrintOn(bool on)
{
    settings_save::writeSwitch(QString::fromLatin1(kPrintSwitch), on);
    // Read back after writing, so the form shows the value that the settings report and not just
    // the one asked for.
    m_printOn = settings_save::switchOn(QString::fromLatin1(kPrintSwitch));
    redraw();
    settings_save::changed();
}

// Takes the choice of any of the six dropdowns, told apart by the name given in buildRows().
void PrintSetup::choose(const QString& name, const QString& value)
{
    // A locked dropdown takes no choice (it is disabled; this guards a choice made by code).
    if (!m_printOn)
        return;
    if (name == QLatin1String("printerId")) {
        // Unsaved edits of the previous id are dropped.
        m_state.id = value;
        // getData() reads the id from m_state, so the assignment has to come first. It also
        // redraws, hence the early return.
        getData();
        return;
    }
    // Name, type and layout go through setters because each can force the layout back to "Slip".
    // Cut and drawer affect no other value and are assigned directly.
    if (name == QLatin1String("printer"))
        m_state.setName(value);
    else if (name == QLatin1String("printerType"))
        m_state.setType(value);
    else if (name == QLatin1String("selectReceiptLayout"))
        m_state.setLayout(value);
    else if (name == QLatin1String("receiptCutPaper"))
        m_state.cut = value;
    else if (name == QLatin1String("receiptOpenCashDrawer"))
        m_state.drawer = value;
    // A new name, type or layout can change which rows are shown, not just the dropdown's own
    // text.
    redraw();
}

void PrintSetup::ok()
{
    // A second OK while a save runs does nothing.
    if (m_saving)
        return;
    // With the switch off nothing is left to send: the switch was stored when it was toggled, and
    // edits of the locked record are discarded.
    if (!m_printOn) {
        close();
        return;
    }
    startDetached(setData(), QStringLiteral("save the printer settings"));
}

void PrintSetup::keyPressEvent(QKeyEvent* event)
{
    // Enter anywhere in the form confirms (the fields pass it on).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ok();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PrintSetup::cancel()
{
    close();
}

// Builds the record, stores it and closes the page if the outcome says so. Up to the co_await it
// runs on the living form; after it, the form may have been destroyed.
QCoro::Task<void> PrintSetup::setData()
{
    QStringList invalid;
    const std::optional<Json> record = m_state.toRecord(&invalid);
    // Each page field is validated, not just the first bad one, and this happens before the early
    // return below.
    for (const QString& key : pageKeys())
        m_fields.value(key)->validate();
    // A missing record always comes with at least one key in the list, and the first is the
    // earliest in numberFields() order: if width and height are both empty, the form points at the
    // width.
    if (!record) {
        // A page measure of a system printer is missing: nothing is sent, the form stays.
        refused_save::pointAt(m_fields.value(invalid.value(0)));
        co_return;
    }
    Json changes = Json::object();
    // Only the edited id is in the change: for printer "2" it holds "printerSettings", within it
    // "2", and there the record.
    changes["printerSettings"][m_state.id.toStdString()] = *record;

    // The guard must exist before the coroutine suspends, because afterwards it is the only way to
    // tell whether the members can still be touched.
    QPointer<PrintSetup> self(this);
    // Set before suspending, so that an OK by key or by code is turned away in ok(); disabling the
    // button alone would not stop those.
    m_saving = true;
    m_ok->setEnabled(false);
    const auto outcome = co_await printer_settings_save::storeAndReread(QPointer<QWidget>(this), std::move(changes));
    if (!self || outcome == printer_settings_save::Outcome::gone)
        co_return;
    m_saving = false;
    m_ok->setEnabled(true);
    // Any other outcome that gets this far leaves the form open with its edits, and OK can be
    // pressed again. finished() is emitted before the page is told to close.
    if (outcome == printer_settings_save::Outcome::close) {
        Q_EMIT finished();
        close();
    }
}

// The chosen name goes into m_usbPrinterName and not into m_state, so it is no part of the record
// that OK sends.
QCoro::Task<void> PrintSetup::selectUsbPrinter()
{
    QPointer<PrintSetup> self(this);
    try {
        const std::optional<QString> chosen = co_await UsbPrinterUtils::instance().selectPrinter();
        // The form can be closed while the choice is pending, so no member is used before this
        // check.
        if (!self)
            co_return;
        // An empty result leaves the current name as it was.
        if (chosen) {
            m_usbPrinterName = *chosen;
            redraw();
        }
    } catch (const std::exception& error) {
        // No USB printing here: the field keeps its text and the rest of the form works.
        qCWarning(lcPrintSetup).noquote() << "Exception:" << error.what();
    }
}

// Hides QWidget::close(), so a plain close() in this class closes the settings page around the
// form and not the form widget alone.
void PrintSetup::close()
{
    SettingsPage::closeContaining(this);
}
