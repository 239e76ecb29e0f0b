// The records of the settings forms: the display devices and protocols that the middleware offers.

#include "json_case_table.h"
#include "models/settings/customer_display_device.h"

#include <QTest>

// Covers reading and writing of display devices and their protocols, then the serial-port check
// that is derived from a device's connection type. Both parts are table driven: a data function
// supplies the rows for the test of the same name.
class TestRecordsSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAndWritesJson_data()
    {
        using namespace jsoncases;
        addColumns();
        // Code pages may arrive as text or numbers but are written as text, so 855 becomes "855".
        // The second protocol has just a name and gets null for its other keys. On output,
        // protocols comes before connectionType.
        addCase("a serial device with two protocols", "CustomerDisplayDevice",
            QStringLiteral(R"({"handler":"serial","name":"COM1","connectionType":"Rs232","protocols":[)"
                           R"({"name":"EscPos","requiresSettingTextSize":true,"availableCodePages":["437",855]},)"
                           R"({"name":"Datecs"}]})"),
            QStringLiteral(R"({"handler":"serial","name":"COM1","protocols":[)"
                           R"({"name":"EscPos","requiresSettingTextSize":true,"availableCodePages":["437","855"]},)"
                           R"({"name":"Datecs","requiresSettingTextSize":null,"availableCodePages":null}],)"
                           R"("connectionType":"Rs232"})"));
        // A device needs a name and a protocols key, and an empty list is enough for the latter.
        // The handler and connection type may be absent and are written as null.
        addCase("no handler, no connection type, no protocols, an empty code-page list",
            "CustomerDisplayDevice", QStringLiteral(R"({"name":"USB","protocols":[]})"),
            QStringLiteral(R"({"handler":null,"name":"USB","protocols":[],"connectionType":null})"));
        // Empty and absent are kept apart: [] stays [], while a protocol without the key, such as
        // Datecs above, is written with null.
        addCase("an empty code-page list stays a list", "CustomerDisplayProtocol",
            QStringLiteral(R"({"name":"Generic","availableCodePages":[]})"),
            QStringLiteral(R"({"name":"Generic","requiresSettingTextSize":null,"availableCodePages":[]})"));
        addFailure("a device without protocols", "CustomerDisplayDevice", QStringLiteral(R"({"name":"COM1"})"),
            QStringLiteral("protocols"));
        addFailure("a device without a name", "CustomerDisplayDevice", QStringLiteral(R"({"protocols":[]})"),
            QStringLiteral("name"));
        addFailure("a protocol without a name", "CustomerDisplayDevice",
            QStringLiteral(R"({"name":"COM1","protocols":[{"requiresSettingTextSize":true}]})"),
            QStringLiteral("protocols[0].name"));
        // Numbers are accepted as code pages, but a nested list is not; the path names index 1, as
        // the first entry is valid.
        addFailure("a code page that is a list", "CustomerDisplayProtocol",
            QStringLiteral(R"({"name":"EscPos","availableCodePages":["437",[855]]})"),
            QStringLiteral("availableCodePages[1]"));
    }
    void readsAndWritesJson()
    {
        jsoncases::check({ { QStringLiteral("CustomerDisplayDevice"), jsoncases::roundTrip<CustomerDisplayDevice> },
            { QStringLiteral("CustomerDisplayProtocol"), jsoncases::roundTrip<CustomerDisplayProtocol> } });
    }

    // The connection type must be exactly Rs232. Another type, a missing one and the lower-case
    // rs232 all give false, so the comparison is case-sensitive.
    void serialPortFollowsTheConnectionType_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("rs232");
        QTest::newRow("Rs232") << QStringLiteral(R"({"name":"a","protocols":[],"connectionType":"Rs232"})") << true;
        QTest::newRow("Usb") << QStringLiteral(R"({"name":"a","protocols":[],"connectionType":"Usb"})") << false;
        QTest::newRow("absent") << QStringLiteral(R"({"name":"a","protocols":[]})") << false;
        QTest::newRow("other case") << QStringLiteral(R"({"name":"a","protocols":[],"connectionType":"rs232"})") << false;
    }
    void serialPortFollowsTheConnectionType()
    {
        QFETCH(QString, device);
        QFETCH(bool, rs232);
        // Parses the device text and reads it through fromJson, so the answer rests on the value
        // as it really arrives and not on a field set by hand.
        QCOMPARE(CustomerDisplayDevice::fromJson(json::parse(device.toUtf8())).isRs232(), rs232);
    }
};

QTEST_GUILESS_MAIN(TestRecordsSettings)
#include "test_records_settings.moc"
