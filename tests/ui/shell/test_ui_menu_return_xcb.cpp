// A menu entry that opens a card, by keys from a real X server: there the menu holds the keyboard
// while its entry is chosen, and the card's Escape must still give the keyboard back to the menu's
// button (not to the first control of the page). The suite runs under Xvfb on the xcb platform
// (see tests.cmake) and skips elsewhere.
#include "support/x_tools.h"
#include "utils/navigator.h"
#include "widgets/viewers/viewer_menus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

class TestUiMenuReturnXcb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void escapeFromWhatAMenuEntryOpenedReturnsToItsButton();

private:
    QString m_xdotool;
};

void TestUiMenuReturnXcb::initTestCase()
{
    QString skip;
    m_xdotool = esir_test::xdotoolOnRealX(skip);
    if (m_xdotool.isEmpty())
        QSKIP(qPrintable(skip));
}

void TestUiMenuReturnXcb::escapeFromWhatAMenuEntryOpenedReturnsToItsButton()
{
    Navigator navigator;
    navigator.resize(800, 600);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* first = new QPushButton(QStringLiteral("first"), page);
    // The screens' own menu button, which drops its menu in a loop of its own.
    QPointer<QLineEdit> card;
    QToolButton* button = makeActionsMenuButton({ { { QStringLiteral("open"), QStringLiteral("Open") } } },
        [&](const QString&) {
            card = new QLineEdit;
            card->setAccessibleName(QStringLiteral("card"));
            navigator.showOverlay(card);
        },
        page);
    column->addWidget(first);
    column->addWidget(button);
    column->addStretch();
    navigator.push(page);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    // The server's keyboard goes to the window, as a window manager would give it.
    QVERIFY(esir_test::runTool(m_xdotool,
        { QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(navigator.winId()) }));
    QVERIFY(QTest::qWaitForWindowActive(&navigator));
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());

    // One run of the tool for the keys into the menu: the menu's loop holds this one until it
    // closes. Dropped and closed with Escape first, then dropped again and its entry chosen.
    QVERIFY(esir_test::runTool(m_xdotool,
        { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("300"), QStringLiteral("space"),
            QStringLiteral("Escape") }));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
    QVERIFY(esir_test::runTool(m_xdotool,
        { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("300"), QStringLiteral("space"),
            QStringLiteral("Down"), QStringLiteral("Return") }));
    QTRY_VERIFY(card && card->hasFocus());
    QVERIFY(esir_test::runTool(m_xdotool, { QStringLiteral("key"), QStringLiteral("Escape") }));
    QTRY_VERIFY(!card);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
}

QTEST_MAIN(TestUiMenuReturnXcb)
#include "test_ui_menu_return_xcb.moc"
