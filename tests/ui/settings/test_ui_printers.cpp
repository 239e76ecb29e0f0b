// The print section and its forms against the simulator: the printer record sent for an ESC/POS
// and a system printer, the print switch and the lock, the presets, the rules of type and layout,
// the cloud variant, the printer assignment, and the receipt texts and images (blocked until the
// stored values are read, a refused save keeping the form, one save at a time).

#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/settings/printing/invoice_print_data.h"
#include "screens/settings/printing/multi_line_field.h"
#include "screens/settings/printing/print_setup.h"
#include "screens/settings/printing/printer_record.h"
#include "screens/settings/printing/printers_assignment.h"
#include "screens/settings/printing/receipt_image_box.h"
#include "screens/settings/printing/receipt_image_picker.h"
#include "screens/settings/settings_choice.h"
#include "screens/settings/settings_page.h"
#include "settings_fixture.h"
#include "support/json_test_output.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/usb_printer_utils.h"
#include "widgets/settings/settings_field.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Opens `form` in the modal sheet, as the print section does.
template <class T> T* openForm(SettingsFixture& f, const QString& title, T* form)
{
    // The page takes the form in, and the same pointer goes back to the test. The tests use it
    // only while its sheet is open and make a new form for each opening.
    startDetached(myModal(f.navigator(), new SettingsPage(title, form)), QStringLiteral("test form"));
    // A short fixed wait that does not ask whether the form has finished reading. A test can
    // therefore look at a form whose read is still delayed, as receiptTextsBlockedUntilRead does
    // with 400 ms.
    QTest::qWait(30);
    return form;
}

// The middleware's map into the state service, as the settings screen reads it on opening.
void readSettings(SettingsFixture& f)
{
    // This is one GET on settings. Tests that count the GETs include it, so a total of 2 means
    // this read and one more after a save.
    const OrError<Json> map = SettingsFixture::await(PosMwUtils::getSettings());
    // std::get below needs the Json alternative, so an error ends the helper here and the local
    // map stays as it was.
    QVERIFY(std::holds_alternative<Json>(map));
    f.ds().deviceSettings = std::get<Json>(map);
}

// Picks an entry by its stored value, not by the label shown, so the tests do not depend on the
// wording.
void choose(SettingsChoice* choice, const QString& value)
{
    QComboBox* combo = choice->combo();
    const int index = combo->findData(value);
    QVERIFY2(index >= 0, qPrintable(value));
    // Code can change the index of a disabled combo box, which a user cannot, so a locked choice
    // has to fail here.
    QVERIFY(combo->isEnabled());
    combo->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex. It is sent by hand,
    // and after the index is set, so that a receiver reading the combo box finds the new value.
    Q_EMIT combo->activated(index);
}

// Replaces the whole text by key presses. With an empty text no key follows, so the field is
// simply left empty, which the tests use to send a null.
void type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// A real 40 by 20 PNG made in memory, so that the image boxes have something they can decode and
// no file is needed.
QByteArray pngBytes()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool sheetOpen(SettingsFixture& f)
{
    return f.sheetContent() != nullptr;
}

} // namespace

// Slots ending in _data fill the table for the slot of the same name, which then runs once for
// each row.
class TestUiPrinters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printSectionRows();
    void cloudSectionHasNoAssignment();
    void lockedWhileTheSwitchIsOff();
    void escPosRecord();
    void systemRecord();
    void pageValues_data();
    void pageValues();
    void typeAndLayoutRules_data();
    void typeAndLayoutRules();
    void presets_data();
    void presets();
    void idLabelsAndUnlistedPrinter();
    void saveFailures();
    void cloudVariant();
    void assignment();
    void assignmentFailures();
    void receiptTextsSave();
    void receiptTextsBlockedUntilRead_data();
    void receiptTextsBlockedUntilRead();
    void receiptTextsRefusedSave();
    void receiptTextsCancelAndDownload();
    void receiptImagePicker();
    void screenshots();
};

void TestUiPrinters::printSectionRows()
{
    SettingsFixture f;
    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("print") });
    // Registers a plain label in place of the real form, before the settings open. Its object name
    // is what the loop below looks for, so the test shows that the row goes through the registered
    // factory.
    SettingsForms::setFactory(QStringLiteral("posName"), [](const QVariantMap&) -> QWidget* {
        auto* form = new QLabel(QStringLiteral("pos name form"));
        form->setObjectName(QStringLiteral("posNameForm"));
        return form;
    });
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    SettingsRows* rows = SettingsFixture::openTile(screen, QStringLiteral("print"));
    QVERIFY(rows);
    // Comparing lists checks the order of the rows as well as their presence.
    QCOMPARE(rows->shownKeys(),
        QStringList({ "printSetup", "printersAssign", "invoiceHead", "posName", "ipsQRSettings" }));

    // Each row opens its form in the sheet; the POS name comes from its own area's factory.
    const struct {
        const char* row;
        const char* content;
    } opens[] = { { "printSetup", "printSetup" }, { "printersAssign", "printersAssignment" },
        { "invoiceHead", "invoicePrintData" }, { "posName", "posNameForm" } };
    for (const auto& open : opens) {
        QTest::mouseClick(rows->row(QString::fromLatin1(open.row)), Qt::LeftButton);
        QTRY_VERIFY(f.sheetContent());
        QWidget* content = f.sheetContent();
        // The expected name may sit on the sheet's content itself or on a widget inside it, so
        // both are tried.
        const bool found = content->objectName() == QLatin1String(open.content)
            || content->findChild<QWidget*>(QString::fromLatin1(open.content));
        QVERIFY2(found, open.row);
        // The sheet has to be gone before the next turn, or the click on the next row would meet
        // an open sheet.
        SettingsPage::closeContaining(content);
        QTRY_VERIFY(!f.sheetContent());
    }
}

void TestUiPrinters::cloudSectionHasNoAssignment()
{
    // The configuration text switches the fixture to the cloud variant. Compared with
    // printSectionRows, only printersAssign drops out and the order of the others stays.
    SettingsFixture f("SN=SIM-TEST\nCLOUD=true\n");
    f.ds().cashier = SettingsFixture::cashier({}, true);
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    SettingsRows* rows = SettingsFixture::openTile(screen, QStringLiteral("print"));
    QVERIFY(rows);
    QCOMPARE(rows->shownKeys(), QStringList({ "printSetup", "invoiceHead", "posName", "ipsQRSettings" }));
}

void TestUiPrinters::lockedWhileTheSwitchIsOff()
{
    SettingsFixture f;
    readSettings(f);
    auto* form = openForm(f, QStringLiteral("printSetup"), new PrintSetup);
    // Never written: off, and everything of the record locked.
    QVERIFY(!form->printOn());
    QVERIFY(!form->printSwitch()->isChecked());
    for (const char* name : { "printerId", "printer", "printerType", "receiptCutPaper", "receiptOpenCashDrawer" })
        QVERIFY2(!form->choice(QString::fromLatin1(name))->combo()->isEnabled(), name);
    // Text fields are locked by being read-only and not by being disabled, unlike the choices
    // above. 576 is the width already stored for printer 1.
    QVERIFY(form->field(QStringLiteral("receiptWidth"))->isReadOnly());
    QVERIFY(form->field(QStringLiteral("receiptsDelay"))->isReadOnly());
    QCOMPARE(form->field(QStringLiteral("receiptWidth"))->text(), QStringLiteral("576"));

    // The presets, the status switch and the clear marks still work.
    QTest::mouseClick(form->presetButton(58), Qt::LeftButton);
    QCOMPARE(form->field(QStringLiteral("receiptWidth"))->text(), QStringLiteral("384"));
    // Clearing has to reach both the visible field and the form's state, since the record is built
    // from the state.
    form->settingsField(QStringLiteral("receiptsDelay"))->clearAction()->trigger();
    QCOMPARE(form->field(QStringLiteral("receiptsDelay"))->text(), QString());
    QCOMPARE(form->state().numbers.value(QStringLiteral("receiptsDelay")), QString());
    QTest::mouseClick(form->statusSwitch(), Qt::LeftButton);
    QVERIFY(form->state().checkStatus);

    // OK only closes.
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheetOpen(f));
    // Leaves time for a post that should not happen, as the count is only worth comparing once it
    // could have arrived.
    QTest::qWait(50);
    QCOMPARE(f.settingsPosts(), 0);

    // The switch writes at once, before any OK, and unlocks the record.
    form = openForm(f, QStringLiteral("printSetup"), new PrintSetup);
    // The click changes the stored preference and the lock together, in both directions. The
    // preference is local, so the number of posts to the middleware stays at 0 to the end.
    QTest::mouseClick(form->printSwitch(), Qt::LeftButton);
    QCOMPARE(f.prefs().getString(QStringLiteral("prefPrintEnabled")), QStringLiteral("enabled"));
    QVERIFY(form->choice(QStringLiteral("printer"))->combo()->isEnabled());
    QVERIFY(!form->field(QStringLiteral("receiptWidth"))->isReadOnly());
    QTest::mouseClick(form->printSwitch(), Qt::LeftButton);
    QCOMPARE(f.prefs().getString(QStringLiteral("prefPrintEnabled")), QStringLiteral("disabled"));
    QVERIFY(form->field(QStringLiteral("receiptWidth"))->isReadOnly());
    QCOMPARE(f.settingsPosts(), 0);
}

void TestUiPrinters::escPosRecord()
{
    SettingsFixture f;
    // Written before the form is made, so that it opens unlocked and its choices accept a value.
    f.prefs().setString(QStringLiteral("prefPrintEnabled"), QStringLiteral("enabled"));
    readSettings(f);
    auto* form = openForm(f, QStringLiteral("printSetup"), new PrintSetup);
    QVERIFY(form->printOn());
    QCOMPARE(form->choice(QStringLiteral("printer"))->value(), QStringLiteral("POS-80"));
    // Pins the ESC/POS set of rows: cut, drawer, timing and status are there, while the layout
    // choice and the page fields are not.
    QCOMPARE(form->shownRows(),
        QStringList({ "usePrinter", "printerId", "printer", "printerType", "predefinedSettings", "receiptFields",
            "receiptCutPaper", "receiptOpenCashDrawer", "receiptsDelay", "escPosFields", "checkPrinterStatus",
            "actions" }));

    // The width is sent as text without its blanks, "512", whereas the font size below goes out as
    // the number 22. The emptied feed lines become null, not 0.
    type(form->field(QStringLiteral("receiptWidth")), QStringLiteral(" 512 "));
    type(form->field(QStringLiteral("receiptFontSizeNormal")), QStringLiteral("22"));
    type(form->field(QStringLiteral("receiptFeedLinesEnd")), QString());
    choose(form->choice(QStringLiteral("receiptOpenCashDrawer")), QStringLiteral("M80_2"));
    QCOMPARE(form->choice(QStringLiteral("receiptOpenCashDrawer"))->combo()->currentText(),
        QStringLiteral("receiptOpenCashDrawerM80_2"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QVERIFY(f.waitForPosts(1));
    // The whole record of printer 1, in the record's order; no page values for ESC/POS.
    QCOMPARE(QString::fromStdString(f.lastSettingsPost().dump()),
        QStringLiteral("{\"printerSettings\":{\"1\":{\"receiptWidth\":\"512\",\"receiptFontSizeNormal\":22,"
                       "\"receiptFontSizeLarge\":30,\"qrCodeSize\":300,\"receiptFeedLinesBegin\":0,"
                       "\"receiptFeedLinesEnd\":null,\"receiptSplitMaxHeight\":2000,\"receiptsDelay\":5,"
                       "\"usbPrinterWriteBatchSizeKb\":16,\"usbPrinterWriteTimeoutMs\":3000,"
                       "\"usbPrinterReadTimeoutMs\":3000,\"printerName\":\"POS-80\",\"printerType\":\"EscPos\","
                       "\"receiptLayout\":\"Slip\",\"receiptCutPaper\":\"FeedAndCutPaper\","
                       "\"receiptOpenCashDrawer\":\"M80_2\",\"escPosPrinterCheckStatus\":false}}}"));
    // The map is read again and the form closes.
    QTRY_VERIFY(!sheetOpen(f));
    QCOMPARE(printer_record::recordOf(*f.ds().deviceSettings, QStringLiteral("1")).value("receiptWidth", Json()),
        Json("512"));
    // One GET comes from readSettings and the second from the form after its save, which is how
    // the new width got into the local map.
    QCOMPARE(int(f.requests(QStringLiteral("settings"), QStringLiteral("GET")).size()), 2);
}

void TestUiPrinters::systemRecord()
{
    SettingsFixture f;
    f.prefs().setString(QStringLiteral("prefPrintEnabled"), QStringLiteral("enabled"));
    readSettings(f);
    auto* form = openForm(f, QStringLiteral("printSetup"), new PrintSetup);
    form->field(QStringLiteral("receiptWidth"))->setText(QStringLiteral("999")); // dropped with the id change

    // An id without a record starts from the defaults.
    choose(form->choice(QStringLiteral("printerId")), QStringLiteral("3"));
    QCOMPARE(form->state().id, QStringLiteral("3"));
    QCOMPARE(form->field(QStringLiteral("receiptWidth"))->text(), QString());
    // Index -1 means that no printer is chosen yet, while type, cut and drawer do have defaults.
    QCOMPARE(form->choice(QStringLiteral("printer"))->combo()->currentIndex(), -1);
    QCOMPARE(form->choice(QStringLiteral("printerType"))->value(), QStringLiteral("EscPos"));
    QCOMPARE(form->choice(QStringLiteral("receiptCutPaper"))->value(), QStringLiteral("None"));
    QCOMPARE(form->choice(QStringLiteral("receiptOpenCashDrawer"))->value(), QStringLiteral("None"));
    QVERIFY(!form->statusSwitch()->isChecked());

    choose(form->choice(QStringLiteral("printer")), QStringLiteral("PDF"));
    // The type comes before the layout, since only a system printer offers the invoice layout.
    choose(form->choice(QStringLiteral("printerType")), QStringLiteral("System"));
    choose(form->choice(QStringLiteral("selectReceiptLayout")), QStringLiteral("Invoice"));
    // With an invoice on a system printer the presets and the receipt fields vanish and the page
    // fields appear.
    QCOMPARE(form->shownRows(),
        QStringList({ "usePrinter", "printerId", "printer", "printerType", "selectReceiptLayout", "receiptsDelay",
            "pageFields", "actions" }));

    // An empty page width stops the save: nothing sent, the form stays, the field says why.
    type(form->field(QStringLiteral("paperHeight")), QStringLiteral("297.5"));
    type(form->field(QStringLiteral("paperMargin")), QStringLiteral("3"));
    type(form->field(QStringLiteral("printerDpi")), QStringLiteral("203"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTest::qWait(100);
    QCOMPARE(f.settingsPosts(), 0);
    QVERIFY(sheetOpen(f));
    // The field carries the message itself, which tells the user which of the page values is
    // missing.
    QCOMPARE(form->settingsField(QStringLiteral("paperWidth"))->errorText(),
        QStringLiteral("printerPageValueInvalid"));

    type(form->field(QStringLiteral("paperWidth")), QStringLiteral("80"));
    // Return inside a field saves like OK. The same form goes through now, so the earlier refusal
    // did not block it.
    QTest::keyClick(form->field(QStringLiteral("paperWidth")), Qt::Key_Return);
    QVERIFY(f.waitForPosts(1));
    // Width, height and margin are sent as fractions (80.0, 297.5, 3.0) and the resolution as the
    // whole number 203. The empty receipt width stays an empty text, while the other empty numbers
    // are null.
    QCOMPARE(QString::fromStdString(f.lastSettingsPost().dump()),
        QStringLiteral("{\"printerSettings\":{\"3\":{\"receiptWidth\":\"\",\"receiptFontSizeNormal\":null,"
                       "\"receiptFontSizeLarge\":null,\"qrCodeSize\":null,\"receiptFeedLinesBegin\":null,"
                       "\"receiptFeedLinesEnd\":null,\"receiptSplitMaxHeight\":null,\"receiptsDelay\":null,"
                       "\"usbPrinterWriteBatchSizeKb\":null,\"usbPrinterWriteTimeoutMs\":null,"
                       "\"usbPrinterReadTimeoutMs\":null,\"paperWidth\":80.0,\"paperHeight\":297.5,"
                       "\"paperMargin\":3.0,\"printerDpi\":203,\"printerName\":\"PDF\",\"printerType\":\"System\","
                       "\"receiptLayout\":\"Invoice\",\"receiptCutPaper\":\"None\",\"receiptOpenCashDrawer\":\"None\","
                       "\"escPosPrinterCheckStatus\":false}}}"));
    QTRY_VERIFY(!sheetOpen(f));
    // The middleware kept printer 1; the id dropdown now names printer 3.
    QCOMPARE(printer_record::recordOf(*f.ds().deviceSettings, QStringLiteral("1")).value("printerName", Json()),
        Json("POS-80"));
    // The label is built from the map read after the save, so it shows that printer 3 arrived
    // there beside printer 1.
    QCOMPARE(printer_record::idLabel(*f.ds().deviceSettings, QStringLiteral("3")), QStringLiteral("printer 3 (PDF)"));
}

void TestUiPrinters::pageValues_data()
{
    QTest::addColumn<QString>("text");
    // One column serves both outcomes: a number is the value expected in the record, and null
    // means that no record may be made.
    QTest::addColumn<Json>("sent"); // null: the save stops
    QTest::newRow("whole") << "80" << Json(80.0);
    QTest::newRow("fraction, spaces") << " 297.5 " << Json(297.5);
    QTest::newRow("empty") << "" << Json();
    QTest::newRow("comma") << "80,5" << Json();
    // Many number parsers accept inf and nan as valid input, so these two need rows of their own
    // beside plain words.
    QTest::newRow("infinite") << "inf" << Json();
    QTest::newRow("not a number") << "nan" << Json();
    QTest::newRow("words") << "A4" << Json();
}

// Works on the form's data alone, without a window or the simulator, so the rule for numbers is
// tested apart from the widgets.
void TestUiPrinters::pageValues()
{
    QFETCH(QString, text);
    QFETCH(Json, sent);
    printer_record::PrinterForm form;
    // The page values are only part of the record for a system printer. With ESC/POS the bad width
    // would not be looked at.
    form.setType(QStringLiteral("System"));
    form.numbers[QStringLiteral("paperWidth")] = text;
    form.numbers[QStringLiteral("paperHeight")] = QStringLiteral("100");
    // Zero is a valid margin. The resolution is not set at all and is not reported either, so it
    // may be missing.
    form.numbers[QStringLiteral("paperMargin")] = QStringLiteral("0");
    QStringList invalid;
    // toRecord gives either a record or nothing, and in the second case it names the fields at
    // fault. Height and margin are valid, so paperWidth must be the only name in the list.
    const std::optional<Json> record = form.toRecord(&invalid);
    if (sent.is_null()) {
        QVERIFY(!record);
        QCOMPARE(invalid, QStringList { "paperWidth" });
    } else {
        QVERIFY(record);
        QCOMPARE(record->at("paperWidth"), sent);
        // Stored values read back as the field showed them.
        QCOMPARE(printer_record::textForm(record->at("paperWidth")), QString::number(sent.get<double>(), 'f', 1));
    }
}

void TestUiPrinters::typeAndLayoutRules_data()
{
    // layout is what the test tries to choose, and keptLayout is what must remain after the rules
    // have been applied.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("keptLayout");
    QTest::addColumn<QStringList>("rows");
    const QStringList escPosRows { "usePrinter", "printerId", "printer", "printerType", "predefinedSettings",
        "receiptFields", "receiptCutPaper", "receiptOpenCashDrawer", "receiptsDelay", "escPosFields",
        "checkPrinterStatus", "actions" };
    // CPCL shows the presets and the receipt fields like ESC/POS, but none of the rows for cut,
    // drawer, ESC/POS values or status.
    QTest::newRow("cpcl turns an invoice into a slip")
        << "Cpcl" << "Invoice" << "Slip"
        << QStringList { "usePrinter", "printerId", "printer", "printerType", "predefinedSettings", "receiptFields",
               "receiptsDelay", "actions" };
    QTest::newRow("escpos turns an invoice into a slip") << "EscPos" << "Invoice" << "Slip" << escPosRows;
    QTest::newRow("system keeps the invoice")
        << "System" << "Invoice" << "Invoice"
        << QStringList { "usePrinter", "printerId", "printer", "printerType", "selectReceiptLayout", "receiptsDelay",
               "pageFields", "actions" };
    // A slip on a system printer needs the receipt sizes and the page measures, so this is the one
    // case here that shows both groups.
    QTest::newRow("system slip shows both groups")
        << "System" << "Slip" << "Slip"
        << QStringList { "usePrinter", "printerId", "printer", "printerType", "selectReceiptLayout",
               "predefinedSettings", "receiptFields", "receiptsDelay", "pageFields", "actions" };
}

void TestUiPrinters::typeAndLayoutRules()
{
    QFETCH(QString, type);
    QFETCH(QString, layout);
    QFETCH(QString, keptLayout);
    QFETCH(QStringList, rows);
    SettingsFixture f;
    f.prefs().setString(QStringLiteral("prefPrintEnabled"), QStringLiteral("enabled"));
    readSettings(f);
    auto* form = openForm(f, QStringLiteral("printSetup"), new PrintSetup);
    // An invoice layout first, which only a system printer can choose.
    choose(form->choice(QStringLiteral("printerType")), QStringLiteral("System"));
    choose(form->choice(QStringLiteral("selectReceiptLayout")), QStringLiteral("Invoice"));
    // Changing the type is what has to correct the layout. For Cpcl the state goes from Invoice to
    // Slip at this point, although nobody touched the layout choice.
    choose(form->choice(QStringLiteral("printerType")), type);
    // isVisibleTo asks whether the choice would show inside the form, whatever the state of the
    // window around it. For Cpcl and EscPos it is hidden, so the layout column is not applied.
    if (form->choice(QStringLiteral("selectReceiptLayout"))->isVisibleTo(form))
        choose(form->choice(QStringLiteral("selectReceiptLayout")), layout);
    QCOMPARE(form->state().layout, keptLayout);
    QCOMPARE(form->shownRows(), rows);
}

void TestUiPrinters::presets_data()
{
    // The three values are, in order, the receipt width, the normal font size and the large font
    // size.
    QTest::addColumn<int>("paper");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("58mm") << 58 << QStringList { "384", "19", "24" };
    QTest::newRow("80mm") << 80 << QStringList { "576", "24", "30" };
}

void TestUiPrinters::presets()
{
    QFETCH(int, paper);
    QFETCH(QStringList, values);
    SettingsFixture f;
    f.prefs().setString(QStringLiteral("prefPrintEnabled"), QStringLiteral("enabled"));
    readSettings(f);
    auto* form = openForm(f, QStringLiteral("printSetup"), new PrintSetup);
    // The stored width is 576, the same as the 80 mm preset. Without a different value first, that
    // row would pass even if the button did nothing.
    type(form->field(QStringLiteral("receiptWidth")), QStringLiteral("1"));
    QTest::mouseClick(form->presetButton(paper), Qt::LeftButton);
    QCOMPARE(form->field(QStringLiteral("receiptWidth"))->text(), values.at(0));
    QCOMPARE(form->field(QStringLiteral("receiptFontSizeNormal"))->text(), values.at(1));
    QCOMPARE(form->field(QStringLiteral("receiptFontSizeLarge"))->text(), values.at(2));
    // The size of the QR code is not part of a preset and keeps its stored 300 for both papers.
    QCOMPARE(form->field(QStringLiteral("qrCodeSize"))->text(), QStringLiteral("300"));
    // Cancel afterwards sends nothing.
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheetOpen(f));
    QTest::qWait(50);
    QCOMPARE(f.settingsPosts(), 0);
}

void TestUiPrinters::idLabelsAndUnlistedPrinter()
{
    SettingsFixture f;
    f.prefs().setString(QStringLiteral("prefPrintEnabled"), QStringLiteral("enabled"));
    readSettings(f);
    // A reference into the local map. The simulator is not told of these edits, and they must be
    // made before PrintSetup is built, because its lists come from this map.
    Json& map = *f.ds().deviceSettings;
    // A record with nothing but a name is enough for the label, and the other ids show a dash.
    map["printerSettings"]["2"] = Json { { "printerName", "Kuhinja" } };
    map["printerSettings"]["1"]["printerName"] = "Gone";
    map.erase("availablePrinterTypes");
    auto* form = openForm(f, QStringLiteral("printSetup"), new PrintSetup);
    QComboBox* ids = form->choice(QStringLiteral("printerId"))->combo();
    // The five ids are offered whether or not they have a record, which is how a new printer gets
    // its first one.
    QCOMPARE(ids->count(), 5);
    QCOMPARE(ids->itemText(0), QStringLiteral("printer 1 (Gone)"));
    QCOMPARE(ids->itemText(1), QStringLiteral("printer 2 (Kuhinja)"));
    QCOMPARE(ids->itemText(4), QStringLiteral("printer 5 (-)"));
    // A printer the middleware no longer lists shows nothing chosen and is sent unchanged; an
    // absent list of types offers none.
    QComboBox* printers = form->choice(QStringLiteral("printer"))->combo();
    QCOMPARE(printers->currentIndex(), -1);
    QCOMPARE(printers->placeholderText(), QStringLiteral("selectPrinter"));
    QCOMPARE(form->choice(QStringLiteral("printerType"))->combo()->count(), 0);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QVERIFY(f.waitForPosts(1));
    // Nothing is chosen in the combo box, yet the stored name is sent and not an empty one. The
    // type goes the same way: EscPos is kept although the list of types is empty.
    QCOMPARE(f.lastSettingsPost()["printerSettings"]["1"]["printerName"], Json("Gone"));
    QCOMPARE(f.lastSettingsPost()["printerSettings"]["1"]["printerType"], Json("EscPos"));
    QTRY_VERIFY(!sheetOpen(f));

    // No printers at all: an empty list under its hint.
    f.ds().deviceSettings->erase("availablePrinters");
    // A new form is needed to see the change. The lists had come back with the read after the
    // save, so the key is erased again from the fresh map.
    form = openForm(f, QStringLiteral("printSetup"), new PrintSetup);
    QCOMPARE(form->choice(QStringLiteral("printer"))->combo()->count(), 0);
}

void TestUiPrinters::saveFailures()
{
    SettingsFixture f;
    f.prefs().setString(QStringLiteral("prefPrintEnabled"), QStringLiteral("enabled"));
    readSettings(f);
    f.recordToasts();

    // A refused save: the toast, the map read again, and the form closes.
    f.sim().failNext(QStringLiteral("settings"), 500, Json { { "message", "refused" } }, 1, QStringLiteral("POST"));
    auto* form = openForm(f, QStringLiteral("printSetup"), new PrintSetup);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // A refusal the form can read, status 500 with a JSON body, still ends in closing. The second
    // GET brings the local map back to what the middleware really holds.
    QTRY_VERIFY(!sheetOpen(f));
    QCOMPARE(f.toasts(), QStringList { "error" });
    QCOMPARE(int(f.requests(QStringLiteral("settings"), QStringLiteral("GET")).size()), 2);

    // An answer that cannot be read keeps the form and its edits; a second OK meanwhile sends
    // nothing more.
    f.clearToasts();
    // The body is plain text and not JSON, so the form cannot tell what became of the save. That
    // is the difference from the refusal above.
    f.sim().failNextWithText(QStringLiteral("settings"), 502, QStringLiteral("Bad gateway"), 1, QStringLiteral("POST"));
    // The 200 ms keep the first save running while the lines below look at the saving state and
    // try a second OK.
    f.sim().delay(QStringLiteral("settings"), 200, 1, QStringLiteral("POST"));
    form = openForm(f, QStringLiteral("printSetup"), new PrintSetup);
    type(form->field(QStringLiteral("receiptsDelay")), QStringLiteral("7"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // Checked straight after the click, without a wait: the flag has to be set before the request
    // gives control back, or a quick second OK could slip in.
    QVERIFY(form->saving());
    QVERIFY(!form->okButton()->isEnabled());
    // The button is disabled by now and would swallow a click, so ok() is called directly to test
    // its own guard.
    form->ok();
    QTRY_COMPARE(f.toasts(), QStringList { "error" });
    QVERIFY(sheetOpen(f));
    QVERIFY(!form->saving());
    QCOMPARE(form->field(QStringLiteral("receiptsDelay"))->text(), QStringLiteral("7"));
    // One post from the refused save and one from this one. A third would mean that the second OK
    // got through.
    QCOMPARE(f.settingsPosts(), 2);
}

namespace {

// A USB utility with a fixed script: reading the name fails each time, the first selection fails
// too, and later selections give a printer. One object thus covers the failure and the recovery.
class FailingUsbPrinter : public UsbPrinterUtils {
public:
    QString getUsbPrinterName() override { throw UnsupportedOperation(); }
    QCoro::Task<std::optional<QString>> selectPrinter() override
    {
        // Counted before the test, so the first call sees 1 and throws, and the second sees 2 and
        // returns the name.
        ++asked;
        if (asked > 1)
            co_return QStringLiteral("Sewoo LK-P41");
        throw UnsupportedOperation();
    }
    int asked = 0;
};

} // namespace

void TestUiPrinters::cloudVariant()
{
    SettingsFixture f("SN=SIM-TEST\nCLOUD=true\n");
    f.prefs().setString(QStringLiteral("prefPrintEnabled"), QStringLiteral("enabled"));
    readSettings(f);
    (*f.ds().deviceSettings)["printerSettings"]["1"]["printerName"] = "USB";
    auto usb = std::make_shared<FailingUsbPrinter>();
    // Installed before the form is made, because the form may ask for the name while it is being
    // built and must get the failing answer.
    UsbPrinterUtils::install(usb);
    auto* form = openForm(f, QStringLiteral("printSetup"), new PrintSetup);
    QComboBox* printers = form->choice(QStringLiteral("printer"))->combo();
    // The cloud variant offers two fixed entries, PDF and USB, and not the printers known to the
    // middleware.
    QCOMPARE(printers->count(), 2);
    QCOMPARE(printers->itemText(0), QStringLiteral("PDF"));
    QCOMPARE(printers->itemText(1), QStringLiteral("USB"));
    // There is no choice of id here. The record is still sent under printer 1, as the post at the
    // end shows.
    QVERIFY(!form->shownRows().contains(QStringLiteral("printerId")));
    QVERIFY(form->shownRows().contains(QStringLiteral("usbPrinter")));
    QCOMPARE(form->usbRow()->subtitleLabel()->text(), QStringLiteral("selectUsbPrinter"));

    // The USB utility fails here: the field keeps its text; a later choice shows.
    QTest::mouseClick(form->usbRow(), Qt::LeftButton);
    QTest::qWait(20);
    QCOMPARE(form->usbRow()->subtitleLabel()->text(), QStringLiteral("selectUsbPrinter"));
    QTest::mouseClick(form->usbRow(), Qt::LeftButton);
    QTRY_COMPARE(form->usbRow()->subtitleLabel()->text(), QStringLiteral("Sewoo LK-P41"));

    // The PDF printer: no type, presets, cut, drawer or ESC/POS rows; the layout and page rows.
    choose(form->choice(QStringLiteral("printer")), QStringLiteral("PDF"));
    // The layout is still a slip, so the receipt fields show, but without the presets that a
    // system slip has in the other variant.
    QCOMPARE(form->shownRows(),
        QStringList({ "usePrinter", "printer", "selectReceiptLayout", "receiptFields", "receiptsDelay", "pageFields",
            "actions" }));
    // Its layout and page measures are kept, as for a system printer.
    choose(form->choice(QStringLiteral("selectReceiptLayout")), QStringLiteral("Invoice"));
    QCOMPARE(form->shownRows(),
        QStringList({ "usePrinter", "printer", "selectReceiptLayout", "receiptsDelay", "pageFields", "actions" }));
    // The three page values are filled in and the resolution is left empty. It must not stop the
    // save and arrives as null.
    type(form->field(QStringLiteral("paperWidth")), QStringLiteral("210"));
    type(form->field(QStringLiteral("paperHeight")), QStringLiteral("297"));
    type(form->field(QStringLiteral("paperMargin")), QStringLiteral("10"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QVERIFY(f.waitForPosts(1));
    const Json record = f.lastSettingsPost()["printerSettings"]["1"];
    QCOMPARE(record["printerName"], Json("PDF"));
    QCOMPARE(record["receiptLayout"], Json("Invoice"));
    QCOMPARE(record["paperWidth"], Json(210.0));
    QCOMPARE(record["printerDpi"], Json());
    // The installed utility is shared by the whole program, so it is taken out again before the
    // next test.
    UsbPrinterUtils::install(nullptr);
}

void TestUiPrinters::assignment()
{
    SettingsFixture f;
    readSettings(f);
    Json& map = *f.ds().deviceSettings;
    // Without a stored assignment a role falls back to printer 1, which the check of
    // receiptsPrinter below relies on.
    for (const char* key : { "receiptsPrinter", "paymentPrinter", "ordersPrinter" })
        map.erase(key);
    // Stored as a number on purpose: the form has to show it as "3", and it is sent back as text.
    map["reportsPrinter"] = 3;
    auto* form = openForm(f, QStringLiteral("printersAssign"), new PrintersAssignment);
    QCOMPARE(form->choice(QStringLiteral("receiptsPrinter"))->value(), QStringLiteral("1"));
    QCOMPARE(form->choice(QStringLiteral("reportsPrinter"))->value(), QStringLiteral("3"));
    QComboBox* combo = form->choice(QStringLiteral("ordersPrinter"))->combo();
    QCOMPARE(combo->itemText(0), QStringLiteral("printer 1 (POS-80)"));
    QCOMPARE(combo->itemText(1), QStringLiteral("printer 2 (-)"));

    // Cancel sends nothing and the next opening shows the stored ids.
    choose(form->choice(QStringLiteral("ordersPrinter")), QStringLiteral("2"));
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheetOpen(f));
    // The choice of printer 2 lived only in the closed form. A new form reads the map again and
    // shows 1.
    form = openForm(f, QStringLiteral("printersAssign"), new PrintersAssignment);
    QCOMPARE(form->choice(QStringLiteral("ordersPrinter"))->value(), QStringLiteral("1"));

    choose(form->choice(QStringLiteral("ordersPrinter")), QStringLiteral("2"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QVERIFY(f.waitForPosts(1));
    // The four roles are sent together although one was changed, so the defaults of the missing
    // ones are now stored too.
    QCOMPARE(QString::fromStdString(f.lastSettingsPost().dump()),
        QStringLiteral("{\"receiptsPrinter\":\"1\",\"paymentPrinter\":\"1\",\"ordersPrinter\":\"2\","
                       "\"reportsPrinter\":\"3\"}"));
    QTRY_VERIFY(!sheetOpen(f));
    QCOMPARE(f.ds().deviceSettings->value("ordersPrinter", Json()), Json("2"));
}

void TestUiPrinters::assignmentFailures()
{
    SettingsFixture f;
    readSettings(f);
    f.recordToasts();
    f.sim().failNext(QStringLiteral("settings"), 500, Json { { "message", "refused" } }, 1, QStringLiteral("POST"));
    auto* form = openForm(f, QStringLiteral("printersAssign"), new PrintersAssignment);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // As in PrintSetup, a refusal with a readable answer gives the toast and closes the form.
    QTRY_VERIFY(!sheetOpen(f));
    QCOMPARE(f.toasts(), QStringList { "error" });

    f.clearToasts();
    f.sim().failNextWithText(QStringLiteral("settings"), 502, QStringLiteral("Bad gateway"), 1, QStringLiteral("POST"));
    form = openForm(f, QStringLiteral("printersAssign"), new PrintersAssignment);
    choose(form->choice(QStringLiteral("paymentPrinter")), QStringLiteral("4"));
    // Return on the form itself starts the save, so the direct ok() after it meets one already
    // under way.
    QTest::keyClick(form, Qt::Key_Return);
    form->ok(); // while the first runs: nothing
    QTRY_COMPARE(f.toasts(), QStringList { "error" });
    QVERIFY(sheetOpen(f));
    QCOMPARE(form->id(QStringLiteral("paymentPrinter")), QStringLiteral("4"));
    // The refused save and the unreadable one make two posts. The direct ok() added none, and the
    // chosen printer 4 is still in the form for another try.
    QCOMPARE(f.settingsPosts(), 2);
}

void TestUiPrinters::receiptTextsSave()
{
    SettingsFixture f;
    const QByteArray png = pngBytes();
    // Stands in for choosing a file: the upload button gets these bytes at once and no dialog
    // opens. The object has to stay alive until the upload has been clicked.
    receipt_image_picker::Scope picker([png](QPointer<QWidget>) -> QCoro::Task<std::optional<QByteArray>> {
        co_return png;
    });
    auto* form = openForm(f, QStringLiteral("invoiceHead"), new InvoicePrintData);
    QTRY_VERIFY(form->readState() != InvoicePrintData::ReadState::reading);
    QCOMPARE(form->readState(), InvoicePrintData::ReadState::read);
    // The header is stored as a list of lines and joined by line breaks for editing. The save
    // splits it again.
    QCOMPARE(form->headerText()->text(), QStringLiteral("Маркет Липа\nБулевар ослобођења 12, Нови Сад"));
    QCOMPARE(form->discountText()->text(), QStringLiteral("Остварили сте попуст"));
    // A stored empty image: an empty box whose clear button works; the memorandum was null.
    QVERIFY(form->headerImage()->clearButton()->isEnabled());
    QVERIFY(!form->headerImage()->showsPicture());
    QVERIFY(!form->memoImage()->clearButton()->isEnabled());
    QVERIFY(!form->notice()->isVisible());

    // The line break at the end counts: the text splits into four lines, the last of them empty,
    // and nothing is trimmed.
    form->headerText()->edit()->setPlainText(QStringLiteral("Prva\nDruga\nTreća\n"));
    // The discount text follows other rules: it stays one text, loses the blanks at both ends and
    // keeps the break in the middle.
    form->discountText()->edit()->setPlainText(QStringLiteral("  Popust\nna sve  "));
    QTest::mouseClick(form->footerImage()->uploadButton(), Qt::LeftButton);
    QTRY_VERIFY(form->footerImage()->showsPicture());
    form->headerImage()->clearButton()->click();
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QVERIFY(f.waitForPosts(1));
    const Json body = f.lastSettingsPost();
    // The untouched footer text goes back as it was read. The memorandum, which was null, is sent
    // as an empty text, and the uploaded picture as Base64.
    QCOMPARE(QString::fromStdString(body.dump()),
        QStringLiteral("{\"receiptHeaderImage\":\"\",\"receiptHeaderTextLines\":[\"Prva\",\"Druga\",\"Treća\",\"\"],"
                       "\"receiptFooterImage\":\"%1\",\"receiptFooterTextLines\":[\"Хвала на поверењу!\"],"
                       "\"receiptDiscountText\":\"Popust\\nna sve\",\"invoiceMemorandumImageBase64\":\"\"}")
            .arg(QString::fromLatin1(png.toBase64())));
    QTRY_VERIFY(!sheetOpen(f));
}

void TestUiPrinters::receiptTextsBlockedUntilRead_data()
{
    QTest::addColumn<bool>("failRead");
    // Both rows expect the same block on saving. They differ in how it ends: the first is released
    // when the values arrive, the second stays blocked with a notice.
    QTest::newRow("before the read") << false;
    QTest::newRow("after a failed read") << true;
}

void TestUiPrinters::receiptTextsBlockedUntilRead()
{
    QFETCH(bool, failRead);
    SettingsFixture f;
    if (failRead)
        f.sim().failNext(QStringLiteral("settings"), 500, Json { { "message", "down" } }, 1, QStringLiteral("GET"));
    else
        f.sim().delay(QStringLiteral("settings"), 400, 1, QStringLiteral("GET"));
    auto* form = openForm(f, QStringLiteral("invoiceHead"), new InvoicePrintData);
    if (failRead) {
        QTRY_VERIFY(form->readState() != InvoicePrintData::ReadState::reading);
        QCOMPARE(form->readState(), InvoicePrintData::ReadState::failed);
        QVERIFY(form->notice()->isVisible());
        QCOMPARE(form->notice()->text(), QStringLiteral("receiptTextsNotRead"));
    } else {
        // openForm has waited about 30 ms of the 400 ms delay, so the read is still on its way
        // here.
        QCOMPARE(form->readState(), InvoicePrintData::ReadState::reading);
    }
    // The empty fields must not overwrite what is stored.
    QVERIFY(!form->okButton()->isEnabled());
    form->headerText()->edit()->setPlainText(QStringLiteral("typed early"));
    // Two ways around the disabled button are tried, the direct call and the Return key. Both have
    // to be stopped by the form's own check.
    form->ok();
    QTest::keyClick(form, Qt::Key_Return);
    // Long enough for a wrong post to show, yet with the 30 ms before it well short of the 400 ms
    // delay, so the form is still blocked in the first row.
    QTest::qWait(100);
    QCOMPARE(f.settingsPosts(), 0);
    if (!failRead) {
        // Once the values are in, saving opens up by itself and the fields show what is stored.
        QTRY_VERIFY(form->readState() != InvoicePrintData::ReadState::reading);
        QVERIFY(form->okButton()->isEnabled());
        QCOMPARE(form->footerText()->text(), QStringLiteral("Хвала на поверењу!"));
    }
    QVERIFY(sheetOpen(f));
}

void TestUiPrinters::receiptTextsRefusedSave()
{
    SettingsFixture f;
    f.recordToasts();
    auto* form = openForm(f, QStringLiteral("invoiceHead"), new InvoicePrintData);
    QTRY_VERIFY(form->readState() != InvoicePrintData::ReadState::reading);
    form->footerText()->edit()->setPlainText(QStringLiteral("Doviđenja"));
    // Set only after the form has read its values. The failure and the delay below both apply to
    // the next POST, and only once, so the second try meets a normal answer.
    f.sim().failNext(QStringLiteral("settings"), 500, Json { { "message", "refused" } }, 1, QStringLiteral("POST"));
    f.sim().delay(QStringLiteral("settings"), 200, 1, QStringLiteral("POST"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // The save must be marked as running as soon as the click returns. The 200 ms delay leaves
    // room for the second ok() to be turned away.
    QVERIFY(!form->canSave());
    form->ok(); // while the save runs: nothing
    QTRY_COMPARE(f.toasts(), QStringList { "error" });
    // Unlike PrintSetup, this form stays open after a refusal with status 500, so the typed text
    // is not lost and OK works again.
    QVERIFY(sheetOpen(f));
    QCOMPARE(form->footerText()->text(), QStringLiteral("Doviđenja"));
    QVERIFY(form->okButton()->isEnabled());
    QCOMPARE(f.settingsPosts(), 1);
    // A second try goes through and closes.
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QVERIFY(f.waitForPosts(2));
    QTRY_VERIFY(!sheetOpen(f));
    QCOMPARE(f.lastSettingsPost()["receiptFooterTextLines"], Json::array({ "Doviđenja" }));
}

void TestUiPrinters::receiptTextsCancelAndDownload()
{
    SettingsFixture f;
    auto* form = openForm(f, QStringLiteral("invoiceHead"), new InvoicePrintData);
    QTRY_VERIFY(form->readState() != InvoicePrintData::ReadState::reading);

    // Cancel empties the header and footer only, stays open and sends nothing.
    form->headerImage()->setImage(pngBytes());
    // Here cancel works as a clear button for two fields. The discount text and the images are
    // left alone, and the sheet is not closed.
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    QCOMPARE(form->headerText()->text(), QString());
    QCOMPARE(form->footerText()->text(), QString());
    QCOMPARE(form->discountText()->text(), QStringLiteral("Остварили сте попуст"));
    QVERIFY(form->headerImage()->showsPicture());
    QVERIFY(sheetOpen(f));

    // No device data: nothing changes and nothing is sent.
    QSignalSpy downloaded(form, &InvoicePrintData::downloaded);
    f.sim().failNext(QStringLiteral("device/data"), 404, Json { { "message", "none" } });
    QTest::mouseClick(form->downloadButton(), Qt::LeftButton);
    // The signal comes after a failed download too, so it marks the end of the attempt and not its
    // success.
    QVERIFY(downloaded.wait(15000));
    // The header is still empty from the cancel and the picture is still there, so the failed
    // download overwrote neither.
    QCOMPARE(form->headerText()->text(), QString());
    QVERIFY(form->headerImage()->showsPicture());
    QTest::qWait(50);
    QCOMPARE(f.settingsPosts(), 0);

    // Device data fills the form and is stored at once, before any OK.
    QTest::mouseClick(form->downloadButton(), Qt::LeftButton);
    QVERIFY(downloaded.wait(15000));
    QCOMPARE(form->headerText()->text(), QStringLiteral("Маркет Липа\nБулевар ослобођења 12, Нови Сад"));
    // The device data has no header picture, so the one set by the test is replaced and not kept.
    QVERIFY(!form->headerImage()->showsPicture());
    QVERIFY(f.waitForPosts(1));
    QCOMPARE(f.lastSettingsPost()["receiptHeaderTextLines"],
        Json::array({ "Маркет Липа", "Булевар ослобођења 12, Нови Сад" }));
    // The download passes the missing memorandum on as null, whereas OK in receiptTextsSave sends
    // an empty text for it.
    QCOMPARE(f.lastSettingsPost()["invoiceMemorandumImageBase64"], Json());
    QVERIFY(sheetOpen(f));
}

void TestUiPrinters::receiptImagePicker()
{
    // The ending is compared without regard to case, so PNG passes like png.
    QVERIFY(receipt_image_picker::accepts(QStringLiteral("/tmp/logo.PNG")));
    QVERIFY(receipt_image_picker::accepts(QStringLiteral("a.jpeg")));
    QVERIFY(receipt_image_picker::accepts(QStringLiteral("a.gif")));
    QVERIFY(!receipt_image_picker::accepts(QStringLiteral("a.bmp")));
    // A bare name that merely equals an ending is refused: there has to be a dot before it.
    QVERIFY(!receipt_image_picker::accepts(QStringLiteral("png")));
    QCOMPARE(receipt_image_picker::nameFilter(), QStringLiteral("Images (*.jpg *.jpeg *.png *.gif)"));

    // Bytes that are no image: an empty box, kept as they are.
    ReceiptImageBox box(QStringLiteral("t"), QStringLiteral("caption"));
    // The bytes cannot be decoded, so no picture shows, but the box still counts as filled. The
    // clear button works and the bytes come back unchanged instead of being lost.
    box.setImage(QByteArray("not an image"));
    QVERIFY(!box.showsPicture());
    QVERIFY(box.clearButton()->isEnabled());
    QCOMPARE(*box.image(), QByteArray("not an image"));
}

void TestUiPrinters::screenshots()
{
    SettingsFixture f;
    Localization localization;
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic
    f.ds().cashier = SettingsFixture::cashier({}, true);
    f.prefs().setString(QStringLiteral("prefPrintEnabled"), QStringLiteral("enabled"));
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/settings");
    QVERIFY(QDir().mkpath(dir));
    for (int width : { 450, 900, 1400 }) {
        const bool large = width >= 1400;
        // The layout switch is one object for the whole program, so it is set for each width
        // before the settings open.
        AdaptiveLayoutRoute::instance().setIsLarge(large);
        f.window().resize(width, 900);
        Settings* screen = f.openSettings();
        QVERIFY(screen);
        QTest::mouseClick(screen->entryRow(QStringLiteral("print")), Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(f.window().grab().save(dir + QStringLiteral("/print_%1.png").arg(width)));
        // At the large width the print section itself is in the sheet and has to be closed before
        // the forms open there. At 450 and 900 this step is left out.
        if (large) {
            QTest::keyClick(f.sheetContent(), Qt::Key_Escape);
            QTRY_VERIFY(!f.sheetContent());
        }
        // Holds functions and not finished widgets, because every width needs a new form: the
        // sheet of the one before has been closed.
        const struct {
            const char* name;
            std::function<QWidget*()> make;
        } forms[] = {
            { "printSetup", [] { return new PrintSetup; } },
            { "printersAssign", [] { return new PrintersAssignment; } },
            { "invoiceHead", [] { return new InvoicePrintData; } },
        };
        for (const auto& form : forms) {
            const QString name = QString::fromLatin1(form.name);
            startDetached(myModal(screen, new SettingsPage(name, form.make())), QStringLiteral("screenshot"));
            // Longer than the wait in openForm, so that the sheet is fully shown and the receipt
            // texts have time to arrive from the simulator.
            QTest::qWait(150);
            QVERIFY(f.window().grab().save(dir + QStringLiteral("/%1_%2.png").arg(name).arg(width)));
            QTest::keyClick(f.sheetContent(), Qt::Key_Escape);
            QTRY_VERIFY(!f.sheetContent());
        }
        // A system printer with an invoice layout, after OK with an empty page width.
        auto* setup = new PrintSetup;
        // setup is kept beside the page so that the type, the layout and OK can still be reached
        // once the sheet shows it.
        startDetached(myModal(screen, new SettingsPage(QStringLiteral("printSetup"), setup)), QStringLiteral("screenshot"));
        QTest::qWait(50);
        choose(setup->choice(QStringLiteral("printerType")), QStringLiteral("System"));
        choose(setup->choice(QStringLiteral("selectReceiptLayout")), QStringLiteral("Invoice"));
        // The save stops at the empty page value, so the form stays open and the picture shows the
        // message at the field.
        setup->ok();
        QTest::qWait(50);
        QVERIFY(f.window().grab().save(dir + QStringLiteral("/printSetup_system_%1.png").arg(width)));
        QTest::keyClick(f.sheetContent(), Qt::Key_Escape);
        QTRY_VERIFY(!f.sheetContent());
        // Leaves the settings screen, so the next width opens a new one built for its own layout.
        // Each width gives five pictures, fifteen in all.
        f.navigator()->pop();
    }
}

// Supplies main() with an application object, which the widgets need. The .moc file is included
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestUiPrinters)
#include "test_ui_printers.moc"
