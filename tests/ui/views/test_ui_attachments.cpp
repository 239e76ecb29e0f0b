/*
 * Drives the e-invoice attachment list through its add and remove buttons, with a scripted picker
 * in place of the file dialog. A click asks the picker, an accepted file is stored as base64, and
 * the change callback receives the whole list, which the tests record and compare. The list starts
 * from the e-invoice in the shared DataService, so that is reset around each run and must be
 * filled before the widget is built.
 */
#include "services/data_service.h"
#include "support/fake_translator.h"
#include "utils/toast_presenter.h"
#include "widgets/attachments/add_attachments.h"
#include "widgets/toast_bar.h"

#include <QPushButton>
#include <QTest>

namespace {

// A file dialog that answers with the next file of a list; none when the list is used up.
struct FakePicker {
    QList<std::optional<PickedFile>> answers;
    int asks = 0;

    // The returned function points back to this object, which must therefore outlive any pick
    // still to be made. Each ask is counted, even one that is answered with no file.
    PdfFilePicker picker()
    {
        return [this](QPointer<QWidget>, qint64) -> QCoro::Task<std::optional<PickedFile>> {
            ++asks;
            co_return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        };
    }
};

// The size is stated apart from the bytes, so a file of 25 MB can be claimed with only a few bytes
// in memory.
PickedFile fileOf(qint64 size, QByteArray bytes = "%PDF-1.4")
{
    return { QStringLiteral("a.pdf"), size, bytes };
}

} // namespace

// The e-invoice attachments: limits, numbering and what the dialog hears of each change.
class TestUiAttachments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void sizeLimit_data();
    void sizeLimit();
    void threeAtMost();
    void startsFromTheEInvoice();
    void cancelChangesNothing();

private:
    std::unique_ptr<FakeTranslator::Scope> m_translator;
};

void TestUiAttachments::init()
{
    m_translator = std::make_unique<FakeTranslator::Scope>();
    // Without this, an e-invoice left in the shared service would give the next test's widget
    // attachments it does not expect.
    DataService::instance().reset();
}

void TestUiAttachments::cleanup()
{
    DataService::instance().reset();
    m_translator.reset();
}

void TestUiAttachments::sizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("accepted");
    // The limit is inclusive and decimal. Counted as 25 * 1024 * 1024 = 26214400 it would let the
    // next row's 25000001 bytes through.
    QTest::newRow("exactly 25 MB") << qint64(25000000) << true;
    QTest::newRow("one byte more") << qint64(25000001) << false;
    QTest::newRow("small") << qint64(1200) << true;
}

void TestUiAttachments::sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, accepted);
    QWidget host;
    host.resize(500, 400);
    ToastPresenter* toasts = ToastPresenter::attach(&host);
    QList<QStringList> changes;
    auto* attachments = new AddAttachments([&](const QStringList& list) { changes << list; }, &host);
    FakePicker picker;
    picker.answers = { fileOf(size) };
    attachments->setFilePicker(picker.picker());
    host.show();

    attachments->addButton()->click();
    QTRY_COMPARE(picker.asks, 1);
    if (accepted) {
        QCOMPARE(
            changes, (QList<QStringList> { { QString::fromLatin1(QByteArray("%PDF-1.4").toBase64()) } }));
        QVERIFY(!toasts->currentBar());
    } else {
        QVERIFY(changes.isEmpty());
        QVERIFY(attachments->attachments().isEmpty());
        QVERIFY(toasts->currentBar());
        // The fake translator returns the key with its parameter, so this checks the number passed
        // to the message, not its wording.
        QCOMPARE(toasts->currentBar()->message(), QStringLiteral("eInvoice_fileSizeLimit(p=25)"));
    }
}

void TestUiAttachments::threeAtMost()
{
    QList<QStringList> changes;
    AddAttachments attachments([&](const QStringList& list) { changes << list; });
    FakePicker picker;
    picker.answers = { fileOf(10, "one"), fileOf(10, "two"), fileOf(10, "three"), fileOf(10, "four") };
    attachments.setFilePicker(picker.picker());
    // The clicks follow one another without waiting; the list is polled afterwards until all three
    // files are in.
    for (int i = 0; i < 3; ++i)
        attachments.addButton()->click();
    QTRY_COMPARE(attachments.attachments().size(), 3);
    QVERIFY(!attachments.addButton()->isEnabled());
    QCOMPARE(attachments.rowTexts(), (QStringList { "document 1", "document 2", "document 3" }));

    // Removing the first renumbers the rest and enables the button again.
    QTest::mouseClick(attachments.removeButton(0), Qt::LeftButton);
    QTRY_COMPARE(attachments.attachments().size(), 2);
    QVERIFY(attachments.addButton()->isEnabled());
    QCOMPARE(attachments.rowTexts(), (QStringList { "document 1", "document 2" }));
    QCOMPARE(changes.last(),
        (QStringList { QString::fromLatin1(QByteArray("two").toBase64()),
            QString::fromLatin1(QByteArray("three").toBase64()) }));
    // Three additions and one removal, each reported once.
    QCOMPARE(changes.size(), 4);
}

void TestUiAttachments::startsFromTheEInvoice()
{
    EInvoice eInvoice;
    Attachments stored;
    stored.id = QStringLiteral("x");
    stored.data = QStringLiteral("QUJD");
    // The second attachment has no data; it is kept as an empty string and still takes up a row.
    eInvoice.attachments = { stored, Attachments {} };
    DataService::instance().eInvoice = eInvoice;

    QList<QStringList> changes;
    AddAttachments attachments([&](const QStringList& list) { changes << list; });
    QCOMPARE(attachments.attachments(), (QStringList { "QUJD", "" }));
    QVERIFY(changes.isEmpty()); // nothing is reported at start
    attachments.removeAttachment(0);
    // One report for the removal, holding what remains: the empty entry, which moves up to become
    // "document 1".
    QCOMPARE(changes, (QList<QStringList> { { "" } }));
    QCOMPARE(attachments.rowTexts(), (QStringList { "document 1" }));
}

void TestUiAttachments::cancelChangesNothing()
{
    int changes = 0;
    AddAttachments attachments([&](const QStringList&) { ++changes; });
    FakePicker picker; // answers none: cancelled
    attachments.setFilePicker(picker.picker());
    attachments.addButton()->click();
    // Waits until the picker has really been asked; otherwise the checks below would pass even if
    // the click did nothing.
    QTRY_COMPARE(picker.asks, 1);
    QCOMPARE(changes, 0);
    QVERIFY(attachments.attachments().isEmpty());
}

QTEST_MAIN(TestUiAttachments)
#include "test_ui_attachments.moc"
