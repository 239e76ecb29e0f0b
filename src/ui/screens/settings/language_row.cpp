/*
 * Shows the current language and lets the user pick another from a popup menu. A tap runs
 * openMenu(), whose entries call choose(); that switches the interface first and then starts
 * saveLanguage() as a detached task, so the change on screen does not wait for the middleware. The
 * row keeps no locale of its own: refresh() reads it from the active Localization.
 */
#include "screens/settings/language_row.h"

#include "keyboard/choice_menu.h"
#include "localization/localization.h"
#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/scale.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace {

// Flags by language code; the pictures are named by country.
QString flagFile(const AppLocale& locale)
{
    static const QHash<QString, QString> byLanguage {
        { QStringLiteral("sr"), QStringLiteral("rs") },
        { QStringLiteral("en"), QStringLiteral("us") },
        { QStringLiteral("ru"), QStringLiteral("ru") },
        { QStringLiteral("zh"), QStringLiteral("cn") },
        { QStringLiteral("de"), QStringLiteral("de") },
    };
    // A language missing from the table uses its own code as the file name: "fr" would look for
    // fr.png.
    return QStringLiteral(":/assets/images/flags/") + byLanguage.value(locale.language, locale.language)
        + QStringLiteral(".png");
}

// Both parameters are taken by value because the coroutine outlives the call that starts it; the
// QPointer turns null if the row is destroyed meanwhile.
QCoro::Task<void> saveLanguage(QPointer<QWidget> context, QString key)
{
    Json changes = Json::object();
    changes["applicationLanguage"] = key;
    changes["lpfr"] = Json { { "applicationLanguage", key } };
    QString message = QStringLiteral("setLanguageError");
    const bool saved = co_await settings_save::sendSettings(context, changes, message);
    if (!saved)
        co_return;
    // The local copy follows only after a successful save, and is looked up after the wait in case
    // it was replaced. It is made an object first, since a text key cannot be set on other JSON
    // values.
    auto& device = DataService::instance().deviceData;
    if (!device || !device->is_object())
        device = Json::object();
    (*device)["applicationLanguage"] = key;
}

} // namespace

LanguageRow::LanguageRow(QWidget* parent)
    : SettingsTapRow(parent)
    , m_flag(new QLabel(this))
{
    setObjectName(QStringLiteral("settingsRow_language"));
    m_flag->setObjectName(QStringLiteral("languageFlag"));
    setLeading(m_flag);
    connect(this, &SettingsTapRow::tapped, this, &LanguageRow::openMenu);
    refresh();
}

AppLocale LanguageRow::currentLocale()
{
    const Localization* localization = Localization::active();
    return localization ? localization->locale() : defaultLocale();
}

// Gives an empty pixmap when there is no picture. Otherwise the flag fits a 32 by 24 box, before
// scaling, without distortion: a 64 by 32 picture becomes 32 by 16.
QPixmap LanguageRow::flag(const AppLocale& locale)
{
    QPixmap picture(flagFile(locale));
    if (picture.isNull())
        return {};
    return picture.scaled(Scale::size(32, 24), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void LanguageRow::refresh()
{
    const AppLocale locale = currentLocale();
    setTitle(translate(QStringLiteral("language")));
    setSubtitle(languageName(locale));
    m_flag->setPixmap(flag(locale));
}

void LanguageRow::mousePressEvent(QMouseEvent* event)
{
    m_pressedAt = event->position().toPoint();
    SettingsTapRow::mousePressEvent(event);
}

void LanguageRow::openMenu()
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("languageMenu"));
    }
    m_menu->clear();
    for (const auto& [key, locale] : kSupportedLocales()) {
        QAction* action = choice_menu::add(m_menu, languageName(locale), key, QIcon(flag(locale)));
        // A copy for the lambda, which runs long after the loop's reference is gone.
        const AppLocale chosen = locale;
        connect(action, &QAction::triggered, this, [this, chosen] { choose(chosen); });
    }
    // The language shown now is the current entry: the keyboard starts there.
    choice_menu::mark(m_menu, getApplicationLanguage(currentLocale()));
    // At the touch, or near the row's corner for a keyboard tap.
    const QPoint at = m_pressedAt.value_or(QPoint(Scale::px(25), Scale::px(25)));
    // Used up by this opening, so that a later keyboard tap does not reuse an old mouse position.
    m_pressedAt.reset();
    m_menu->popup(mapToGlobal(at));
}

void LanguageRow::choose(const AppLocale& locale)
{
    if (Localization* localization = Localization::active())
        localization->setLocale(locale);
    // Must follow setLocale(), as the title, name and flag are read from the active locale.
    refresh();
    startDetached(saveLanguage(this, getApplicationLanguage(locale)), QStringLiteral("language"));
}
