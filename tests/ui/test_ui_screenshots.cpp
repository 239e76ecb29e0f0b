/*
 * Takes a themed main window through a toast and then an alert, once per colour row, saving a
 * picture of both stages and checking sample pixels in them. The data function pairs a theme name
 * with the primary colour expected from it. The toast has to come first, because its sample point
 * is read again under the alert to prove the dimming. Theme and translations are application-wide
 * state, set before the window is built and reset at the end.
 */
#include "localization/app_theme.h"
#include "localization/localization.h"
#include "localization/theme_applier.h"
#include "utils/builders.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "widgets/alert_dialog.h"
#include "widgets/toast_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>

namespace {

// A small page in the house style: a title, a field, a check box and a raised button.
QWidget* samplePage()
{
    auto* page = new QWidget;
    // Makes the page paint its own palette background rather than show what lies behind it.
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel("Malvo ESIR");
    QFont font = title->font();
    font.setPixelSize(24);
    title->setFont(font);
    auto* field = new QLineEdit("Кафа 1,00 × 180,00");
    auto* check = new QCheckBox("Štampaj račun");
    check->setChecked(true);
    auto* button = new QPushButton("Наплати");
    button->setObjectName("sampleButton");
    layout->addWidget(title);
    layout->addWidget(field);
    layout->addWidget(check);
    layout->addWidget(button);
    layout->addStretch();
    return page;
}

QCoro::Task<void> openAlert()
{
    // Stays suspended while the dialog is open, so the caller can tell from the task's readiness
    // that it has closed.
    co_await showAlertDialog(QStringLiteral("Štampač nije spreman."),
                             { nullptr, QStringLiteral("Printer offline (code 2301)"), std::nullopt });
}

QString screenshotDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class TestUiScreenshots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void themedPageWithToastAndAlert_data();
    void themedPageWithToastAndAlert();
};

void TestUiScreenshots::themedPageWithToastAndAlert_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QRgb>("primary");
    QTest::newRow("orange") << "orange" << QRgb(0xFFE75200);
    QTest::newRow("blue") << "blue" << QRgb(0xFF00AEEE);
}

void TestUiScreenshots::themedPageWithToastAndAlert()
{
    QFETCH(QString, theme);
    QFETCH(QRgb, primary);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    theme_applier::apply(*app, getTheme(themeColorsFor(theme)));
    Localization localization;
    localization.initialize();

    MainWindow window;
    window.resize(1000, 700);
    window.navigator()->push(samplePage());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    showToast("Račun je odštampan", { window.navigator()->currentPage(), 60000, std::nullopt, ToastType::success });
    auto* bar = window.findChild<ToastBar*>();
    QVERIFY(bar);
    QImage withToast = window.grab().toImage();
    QVERIFY(withToast.save(screenshotDir() + "/shell-" + theme + "-toast.png"));

    // The grab is in window coordinates, so the point, 6 pixels in from the bar's left edge at mid
    // height, is mapped from the bar to the window.
    const QPoint toastPoint = bar->mapTo(&window, QPoint(6, bar->height() / 2));
    QCOMPARE(withToast.pixelColor(toastPoint).rgba(), QRgb(0xFF4CAF50));
    auto* button = window.findChild<QPushButton*>("sampleButton");
    const QPoint buttonPoint = button->mapTo(&window, QPoint(4, button->height() / 2));
    QCOMPARE(withToast.pixelColor(buttonPoint).rgba(), primary);

    // QCoro starts a task at once, so the dialog already exists when this returns and can be
    // looked up straight away.
    auto alert = openAlert();
    auto* dialog = window.findChild<AlertDialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QString("Грешка"));
    // A short message fits without scrolling.
    QTRY_VERIFY(!dialog->findChild<QScrollArea*>("dialogBody")->verticalScrollBar()->isVisible());
    QImage withAlert = window.grab().toImage();
    QVERIFY(withAlert.save(screenshotDir() + "/shell-" + theme + "-alert.png"));

    // The card is white and centred; the page and the toast lie dimmed under the barrier.
    const QRect card = QRect(dialog->mapTo(&window, QPoint(0, 0)), dialog->size());
    // Integer rounding costs up to a pixel: a card 400 wide at x 300 has its centre at 499,
    // against 1000 / 2 = 500.
    QVERIFY(qAbs(card.center().x() - window.width() / 2) <= 1);
    QCOMPARE(withAlert.pixelColor(card.topLeft() + QPoint(card.width() / 2, 4)).rgba(), QRgb(0xFFFFFFFF));
    const QColor dimmed = withAlert.pixelColor(toastPoint);
    // A half-black veil, for example, would turn the toast's red from 76 to 38 and its green from
    // 175 to 87: darker, but green still leads.
    QVERIFY(dimmed.green() < 0xAF && dimmed.green() > dimmed.red());

    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QTRY_VERIFY(alert.isReady());
    app->setStyleSheet(QString());
    Translator::install(nullptr);
}

QTEST_MAIN(TestUiScreenshots)
#include "test_ui_screenshots.moc"
