// The interface language chosen in the general settings, with the real translation files, reaches
// what Qt draws itself: the range picker's calendars, one built before the switch and one after,
// show that language's month and weekday names and first day of the week, the month button is
// spoken in it, and they follow the switch back. Amounts keep their point between thousands and
// comma before the decimals whatever the language: typed in the bill entry, the payment dialog and
// a settings field, and shown there.
#include "ui/settings/settings_fixture.h"

#include "support/layout_checks.h"

#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "localization/screen_retranslator.h"
#include "screens/invoice/payment_dialog.h"
#include "screens/sales/input_bill.h"
#include "screens/settings/language_row.h"
#include "widgets/date_range_picker.h"
#include "widgets/home/main_input.h"
#include "widgets/home/quantity_item.h"
#include "widgets/primitives/action_buttons.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace {

// What a calendar shows of its language: the month on its button and the head of its first column.
struct CalendarWords {
    QString month;
    QString firstHead;
    Qt::DayOfWeek firstDay = Qt::Monday;
};

CalendarWords calendarWords(QCalendarWidget* calendar)
{
    CalendarWords words;
    if (auto* button = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton")))
        words.month = button->text();
    if (auto* days = calendar->findChild<QAbstractItemView*>())
        words.firstHead = days->model()->data(days->model()->index(0, 0)).toString();
    words.firstDay = calendar->firstDayOfWeek();
    return words;
}

// A picker on September, the longest month name in most of the languages.
DateRangePicker* septemberPicker(QWidget* host)
{
    auto* picker = new DateRangePicker(QDate(2020, 1, 1), QDate(2026, 12, 16), host);
    for (QCalendarWidget* calendar : { picker->startCalendar(), picker->endCalendar() })
        calendar->setSelectedDate(QDate(2026, 9, 15));
    host->layout()->addWidget(picker);
    picker->show();
    return picker;
}

// Chooses the language of `key` in the general settings' language menu, as the cashier does.
bool chooseLanguage(LanguageRow* row, const QString& key)
{
    QTest::keyClick(row, Qt::Key_Return);
    QMenu* menu = row->menu();
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }))
        return false;
    for (QAction* action : menu->actions()) {
        if (action->data().toString() == key) {
            action->trigger();
            menu->close();
            return true;
        }
    }
    return false;
}

// The heads of a calendar's columns narrower than their word.
QStringList cutHeads(QCalendarWidget* calendar)
{
    QStringList cut;
    auto* days = qobject_cast<QTableView*>(calendar->findChild<QAbstractItemView*>());
    if (!days)
        return { QStringLiteral("no days") };
    const QFontMetrics metrics(days->font());
    for (int column = 0; column < 7; ++column) {
        const QString head = days->model()->data(days->model()->index(0, column)).toString();
        const int right = days->columnViewportPosition(column) + days->columnWidth(column);
        if (days->columnWidth(column) < metrics.horizontalAdvance(head) || right > days->viewport()->width())
            cut << head;
    }
    return cut;
}

} // namespace

class TestUiLocaleSwitch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generalSettingsLanguageReachesCalendarsNotNumbers_data();
    void generalSettingsLanguageReachesCalendarsNotNumbers();
    void rangePickerFitsItsWords_data();
    void rangePickerFitsItsWords();
};

void TestUiLocaleSwitch::generalSettingsLanguageReachesCalendarsNotNumbers_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("firstHead");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QString>("backMonth");
    // What a screen reader hears of the month button, in the language switched to.
    QTest::addColumn<QString>("monthSpoken");
    // Each language is reached from another one, and the switch goes back to that one.
    QTest::newRow("Serbian Cyrillic") << "zh-CN" << "sr-Cyrl-RS" << "септембар" << "пон" << int(Qt::Monday)
                                      << "九月" << "Месец: септембар";
    QTest::newRow("Serbian Latin") << "sr-Cyrl-RS" << "sr-RS" << "septembar" << "pon" << int(Qt::Monday)
                                   << "септембар" << "Mesec: septembar";
    QTest::newRow("English") << "sr-RS" << "en-US" << "September" << "Sun" << int(Qt::Sunday)
                             << "septembar" << "Month: September";
    QTest::newRow("Russian") << "en-US" << "ru-RU" << "сентябрь" << "пн" << int(Qt::Monday)
                             << "September" << "Месяц: сентябрь";
    QTest::newRow("Chinese") << "ru-RU" << "zh-CN" << "九月" << "周日" << int(Qt::Sunday)
                             << "сентябрь" << "月: 九月";
}

void TestUiLocaleSwitch::generalSettingsLanguageReachesCalendarsNotNumbers()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, month);
    QFETCH(QString, firstHead);
    QFETCH(int, firstDay);
    QFETCH(QString, backMonth);
    QFETCH(QString, monthSpoken);

    SettingsFixture f;
    Localization localization;
    localization.setLocale(localeForLanguageKey(from));
    // As in the application: every widget hears of the switch, also where Qt has no texts of its own.
    ScreenRetranslator retranslator(localization);
    QWidget pickers;
    new QHBoxLayout(&pickers);
    DateRangePicker* before = septemberPicker(&pickers);
    pickers.show();

    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("generalSettings") }, true);
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    SettingsRows* general = SettingsFixture::openTile(screen, QStringLiteral("generalSettings"));
    QVERIFY(general);
    auto* languageRow = qobject_cast<LanguageRow*>(general->row(QStringLiteral("language")));
    QVERIFY(languageRow);
    QVERIFY(chooseLanguage(languageRow, to));
    QCOMPARE(localization.locale(), localeForLanguageKey(to));

    DateRangePicker* after = septemberPicker(&pickers);
    for (QCalendarWidget* calendar : { before->startCalendar(), before->endCalendar(), after->endCalendar() }) {
        const CalendarWords words = calendarWords(calendar);
        QCOMPARE(words.month, month);
        QCOMPARE(words.firstHead, firstHead);
        QCOMPARE(int(words.firstDay), firstDay);
    }

    // A settings field: the largest amount of a bill, typed and then shown on its row.
    SettingsRows* invoiceInput = SettingsFixture::openTile(screen, QStringLiteral("invoiceInput"));
    QVERIFY(invoiceInput);
    auto* amountRow = qobject_cast<SettingsTapRow*>(invoiceInput->row(QStringLiteral("maxInvoiceAmount")));
    QVERIFY(amountRow);
    QVERIFY(amountRow->subtitleLabel()->text().endsWith(QStringLiteral(": 1.000.000,00")));
    QTest::keyClick(amountRow, Qt::Key_Return);
    auto* dialog = f.overlay<YesNoDialog>(QStringLiteral("maxInvoiceAmountDialog"));
    QVERIFY(dialog);
    QLineEdit* maxAmount = dialog->findChild<MainInput*>(QStringLiteral("maxInvoiceAmountField"))->lineEdit();
    maxAmount->clear();
    QTest::keyClicks(maxAmount, QStringLiteral("123456789"));
    QCOMPARE(maxAmount->text(), QStringLiteral("1.234.567,89"));
    QTest::keyClick(maxAmount, Qt::Key_Return);
    QCOMPARE(f.prefs().getDouble(QStringLiteral("maxInvoiceAmount")), std::optional<double>(1234567.89));
    QTRY_VERIFY(amountRow->subtitleLabel()->text().endsWith(QStringLiteral(": 1.234.567,89")));

    // The bill entry's price and quantity, and the payment dialog's field and header (the header
    // writes its sums with a point, the same in every language).
    QWidget sale;
    auto* saleLayout = new QHBoxLayout(&sale);
    auto* bill = new InputBill;
    auto* payment = new PaymentDialog(1234.5);
    saleLayout->addWidget(bill);
    saleLayout->addWidget(payment);
    sale.resize(900, 700);
    sale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sale));
    QTest::keyClicks(bill->priceInput()->lineEdit(), QStringLiteral("123456"));
    QCOMPARE(bill->priceInput()->lineEdit()->text(), QStringLiteral("1.234,56"));
    QLineEdit* quantity = bill->quantityItem()->input()->lineEdit();
    quantity->clear();
    QTest::keyClicks(quantity, QStringLiteral("1234567"));
    QCOMPARE(quantity->text(), QStringLiteral("1.234,567"));
    QLineEdit* cash = payment->field(PaymentType::Cash);
    QVERIFY(cash);
    QTest::keyClicks(cash, QStringLiteral("123456"));
    QCOMPARE(cash->text(), QStringLiteral("1.234,56"));
    QVERIFY(payment->totalLabel()->text().endsWith(QStringLiteral(": 1234.50")));
    QVERIFY(payment->paidLabel()->text().endsWith(QStringLiteral(": 1234.56")));

    // The month button's spoken name follows too: the new language's word, the new locale's month.
    auto* monthButton = before->startCalendar()->findChild<QToolButton*>("qt_calendar_monthbutton");
    QTRY_COMPARE(monthButton->accessibleName(), monthSpoken);

    // And back: the calendars follow again.
    QVERIFY(chooseLanguage(languageRow, from));
    QCOMPARE(localization.locale(), localeForLanguageKey(from));
    QCOMPARE(calendarWords(before->startCalendar()).month, backMonth);
    QCOMPARE(calendarWords(after->startCalendar()).month, backMonth);
    Translator::install(nullptr);
}

void TestUiLocaleSwitch::rangePickerFitsItsWords_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    for (const auto& [key, locale] : kSupportedLocales()) {
        for (const int width : { 450, 900, 1400 })
            QTest::addRow("%s at %d", qPrintable(key), width) << key << width;
    }
}

// The range picker as it opens over the window, on September: the month button and the weekday
// heads show their whole words. The pictures land in screenshots/locales beside the executables.
void TestUiLocaleSwitch::rangePickerFitsItsWords()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    Localization localization;
    localization.setLocale(localeForLanguageKey(language));
    Scale::setFactor(1.0);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        theme_applier::apply(*app, getTheme(std::nullopt));
    MainWindow window;
    window.resize(width, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* picker = new DateRangePicker(QDate(2020, 1, 1), QDate(2026, 12, 16));
    for (QCalendarWidget* calendar : { picker->startCalendar(), picker->endCalendar() })
        calendar->setSelectedDate(QDate(2026, 9, 15));
    window.navigator()->showOverlay(picker, { OverlayPlacement::Center, true });
    QTRY_VERIFY(picker->isVisible());
    QTest::qWait(50);

    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/locales");
    QDir().mkpath(dir);
    window.grab().save(QStringLiteral("%1/range_picker_%2_%3.png").arg(dir, language).arg(width));
    // Within the window: nothing of it beyond the right edge.
    QVERIFY(picker->mapTo(&window, QPoint(picker->width(), 0)).x() <= window.width());
    const QStringList cut = layout_checks::cutTexts(picker);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    for (QCalendarWidget* calendar : { picker->startCalendar(), picker->endCalendar() }) {
        const QStringList heads = cutHeads(calendar);
        QVERIFY2(heads.isEmpty(), qPrintable(heads.join(QStringLiteral(" "))));
    }
    Translator::install(nullptr);
}

QTEST_MAIN(TestUiLocaleSwitch)
#include "test_ui_locale_switch.moc"
