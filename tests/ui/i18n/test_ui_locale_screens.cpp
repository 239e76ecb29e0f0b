// The login screen and the main navigation in every locale, with the real translation files:
// every text a cashier sees is a word of that locale, never a bare key or an unfilled placeholder.
// The pictures land in screenshots/locales beside the test executables.
#include "ui/screens_startup/startup_fixture.h"

#include "localization/json_translator.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/login/login.h"
#include "utils/toast_presenter.h"
#include "widgets/keyboard_button.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/numeric_keyboard.h"
#include "widgets/toast_bar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {

// Every text shown by the visible widgets under `root`: labels, buttons and their tips, the items
// of drop-downs, fields and their placeholders.
QStringList visibleTexts(QWidget* root)
{
    QStringList texts;
    const auto add = [&texts](const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.append(text.trimmed());
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(root) && widget != root)
            continue;
        add(widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                   : label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text());
        else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            add(edit->text());
            add(edit->placeholderText());
        }
    }
    return texts;
}

// The texts that show a key instead of a word: a key of the files whose own text differs from it,
// an identifier in the keys' camelCase shape, or a {placeholder} left unfilled.
QStringList bareKeys(const QStringList& texts, const JsonTranslator& translator)
{
    static const QRegularExpression keyShape(QStringLiteral("^[a-z]+[A-Z0-9_][A-Za-z0-9_]*$"));
    static const QRegularExpression placeholder(QStringLiteral("\\{[A-Za-z0-9_]+\\}"));
    QStringList found;
    for (const QString& text : texts) {
        const bool isKey = translator.contains(text) && translator.translate(text) != text;
        if (isKey || keyShape.match(text).hasMatch() || placeholder.match(text).hasMatch())
            found.append(text);
    }
    return found;
}

QString screenshotPath(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/locales");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

} // namespace

class TestUiLocaleScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showRealWords_data();
    void showRealWords();

private:
    SimHarness m_sim;
};

void TestUiLocaleScreens::showRealWords_data()
{
    QTest::addColumn<QString>("tag");
    QStringList tags;
    for (const auto& [key, locale] : kSupportedLocales()) {
        if (!tags.contains(locale.tag()))
            tags.append(locale.tag());
    }
    for (const QString& tag : tags)
        QTest::newRow(qPrintable(tag)) << tag;
}

void TestUiLocaleScreens::showRealWords()
{
    QFETCH(QString, tag);
    StartupFixture f(m_sim);
    std::optional<AppLocale> locale;
    for (const auto& [key, candidate] : kSupportedLocales()) {
        if (candidate.tag() == tag)
            locale = candidate;
    }
    QVERIFY(locale);
    Localization localization;
    localization.setLocale(*locale);
    QCOMPARE(localization.locale().tag(), tag);
    const JsonTranslator& translator = *localization.translator();

    // Login, with a refused PIN so that a message shows as well.
    auto* login = f.open<Login>(QStringLiteral("login"));
    QVERIFY(login);
    QTRY_VERIFY(login->cashiersLoaded());
    for (const int digit : { 9, 9, 9, 9 })
        login->keyboard()->digitKey(digit)->press();
    ToastPresenter* presenter = ToastPresenter::find(login);
    QTRY_VERIFY(presenter && presenter->currentBar());
    QStringList loginTexts = visibleTexts(&f.window());
    loginTexts.append(presenter->currentBar()->message());
    QCOMPARE(presenter->currentBar()->message(), translator.translate(QStringLiteral("wrongPIN")));
    QVERIFY(f.window().grab().save(screenshotPath(QStringLiteral("login_") + tag)));
    QVERIFY2(bareKeys(loginTexts, translator).isEmpty(),
             qPrintable(tag + " login shows keys: " + bareKeys(loginTexts, translator).join(QStringLiteral(" | "))));

    // The navigation of a cashier who may open everything.
    Cashier cashier;
    cashier.id = 1;
    cashier.name = QStringLiteral("Ana");
    cashier.isAdmin = true;
    StartupFixture::data().cashier = cashier;
    MyNavigation bar(MyNavigation::kHome);
    bar.resize(560, bar.sizeHint().height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QStringList navigationTexts = visibleTexts(&bar);
    QCOMPARE(navigationTexts.size() >= 5, true);
    QVERIFY(bar.grab().save(screenshotPath(QStringLiteral("navigation_") + tag)));
    QVERIFY2(bareKeys(navigationTexts, translator).isEmpty(),
             qPrintable(tag + " navigation shows keys: " + bareKeys(navigationTexts, translator).join(QStringLiteral(" | "))));
    StartupFixture::data().cashier.reset();
}

QTEST_MAIN(TestUiLocaleScreens)
#include "test_ui_locale_screens.moc"
