// What a screen reader is told has the keyboard: the control where it rests, once, not each one it
// passes on the way there in the same breath or a moment later, nor a page that loads with the
// keyboard on it (unless it loads for long); a list by its current item; each control the cashier
// stops on.
#include "keyboard/focus_speech.h"
#include "support/focus_told.h"
#include "support/screen_reader_told.h"
#include "widgets/progress_ring.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

QStringList namesOf(const QList<focus_told::Told>& told)
{
    QStringList names;
    for (const focus_told::Told& event : told)
        names << event.name;
    return names;
}

} // namespace

class TestUiFocusSpeech : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void toldWhereTheKeyboardRests_data();
    void toldWhereTheKeyboardRests();
    void eachStopOfTheCashierIsTold();
    void aListIsToldByItsCurrentItem();
    void aLoadingPageIsToldByWhereItLeads_data();
    void aLoadingPageIsToldByWhereItLeads();

private:
    // Behind the application's handling, as the platform's bridge is.
    std::unique_ptr<focus_told::Watch> m_told;
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_opener = nullptr;
    QPushButton* m_passed = nullptr;
    QLineEdit* m_field = nullptr;
    QListWidget* m_list = nullptr;
    QWidget* m_loading = nullptr;
    ProgressRing* m_ring = nullptr;
};

void TestUiFocusSpeech::initTestCase()
{
    m_told = std::make_unique<focus_told::Watch>();
    focus_speech::install();
    QVERIFY2(screen_reader::setListening(true), "Qt's accessibility could not be switched on");
}

void TestUiFocusSpeech::init()
{
    m_window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(m_window.get());
    m_opener = new QLineEdit;
    m_opener->setAccessibleName(QStringLiteral("Промет"));
    m_passed = new QPushButton(QStringLiteral("OK"));
    m_field = new QLineEdit;
    m_field->setAccessibleName(QStringLiteral("Артикал"));
    m_list = new QListWidget;
    m_list->setAccessibleName(QStringLiteral("Сат"));
    m_list->addItems({ QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08") });
    m_list->setCurrentRow(2);
    // A page that takes the keyboard itself while its rows load, its ring turning.
    m_loading = new QWidget;
    m_loading->setFocusPolicy(Qt::StrongFocus);
    m_loading->setAccessibleName(QStringLiteral("Резултати увоза"));
    m_ring = new ProgressRing(24, 3, m_loading);
    for (QWidget* control : { static_cast<QWidget*>(m_opener), static_cast<QWidget*>(m_passed),
             static_cast<QWidget*>(m_field), static_cast<QWidget*>(m_list), m_loading })
        column->addWidget(control);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_opener->setFocus(Qt::OtherFocusReason);
    // What showing the window told is heard before each case starts.
    QTest::qWait(200);
    m_told->start();
}

void TestUiFocusSpeech::cleanup()
{
    m_window.reset();
}

void TestUiFocusSpeech::toldWhereTheKeyboardRests_data()
{
    QTest::addColumn<int>("laterMs"); // when the keyboard goes on to the field; -1: at once
    QTest::addRow("on at once") << -1;
    QTest::addRow("on in the next turn") << 0;
    QTest::addRow("on 20 ms later") << 20;
}

// A close gives the keyboard back to the opener, passes a button, and sends it on to the field
// the choice is for: only the field is told.
void TestUiFocusSpeech::toldWhereTheKeyboardRests()
{
    QFETCH(int, laterMs);
    m_passed->setFocus(Qt::OtherFocusReason);
    m_opener->setFocus(Qt::OtherFocusReason);
    if (laterMs < 0)
        m_field->setFocus(Qt::OtherFocusReason);
    else
        QTimer::singleShot(laterMs, m_field, [this] { m_field->setFocus(Qt::OtherFocusReason); });
    QTRY_COMPARE(namesOf(m_told->told()), QStringList { QStringLiteral("Артикал") });
    QTest::qWait(200);
    QCOMPARE(namesOf(m_told->told()), QStringList { QStringLiteral("Артикал") });
}

// Tab by Tab, every control the keyboard stops on is told, in order.
void TestUiFocusSpeech::eachStopOfTheCashierIsTold()
{
    const QStringList stops { QStringLiteral("OK"), QStringLiteral("Артикал") };
    QStringList heard;
    for (QWidget* stop : { static_cast<QWidget*>(m_passed), static_cast<QWidget*>(m_field) }) {
        stop->setFocus(Qt::TabFocusReason);
        heard << stops.at(heard.size());
        QTRY_COMPARE(namesOf(m_told->told()), heard);
    }
}

// A list that takes the keyboard is told once, by its current item, not as the list first.
void TestUiFocusSpeech::aListIsToldByItsCurrentItem()
{
    m_list->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(namesOf(m_told->told()), QStringList { QStringLiteral("08") });
    QCOMPARE(m_told->told().constFirst().object, m_list);
    QTest::qWait(200);
    QCOMPARE(m_told->told().size(), 1);
}

void TestUiFocusSpeech::aLoadingPageIsToldByWhereItLeads_data()
{
    QTest::addColumn<int>("loadsMs"); // -1: it keeps loading
    QTest::addColumn<QString>("told");
    QTest::addRow("loaded after 300 ms") << 300 << QStringLiteral("Артикал");
    QTest::addRow("still loading") << -1 << QStringLiteral("Резултати увоза");
}

// The keyboard on a page while it loads, then on the field the loaded page offers: only the field
// is told. A page that keeps loading is told after a while all the same.
void TestUiFocusSpeech::aLoadingPageIsToldByWhereItLeads()
{
    QFETCH(int, loadsMs);
    QFETCH(QString, told);
    m_ring->setSpinning(true);
    m_loading->setFocus(Qt::OtherFocusReason);
    if (loadsMs >= 0) {
        QTimer::singleShot(loadsMs, m_field, [this] {
            m_ring->setSpinning(false);
            m_field->setFocus(Qt::OtherFocusReason);
        });
    }
    QTRY_COMPARE_WITH_TIMEOUT(namesOf(m_told->told()), QStringList { told }, 5000);
    QTest::qWait(200);
    QCOMPARE(namesOf(m_told->told()), QStringList { told });
}

QTEST_MAIN(TestUiFocusSpeech)
#include "test_ui_focus_speech.moc"
