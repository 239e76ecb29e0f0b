#include "localization/toolkit_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

ToolkitLocale::ToolkitLocale() = default;

ToolkitLocale::~ToolkitLocale() = default;

QString ToolkitLocale::translationsDirectory()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void ToolkitLocale::apply(const AppLocale& locale)
{
    const QLocale qtLocale = locale.toQLocale();
    QLocale::setDefault(qtLocale);
    // Widgets copy the default locale when they are made: the application hands the new one to
    // every window without a locale of its own, and calendars redraw their names at once.
    if (auto* app = QCoreApplication::instance()) {
        QEvent changed(QEvent::LocaleChange);
        QCoreApplication::sendEvent(app, &changed);
    }
    installTranslation(qtLocale);
}

QString ToolkitLocale::translationFile() const
{
    return m_translator ? m_translator->filePath() : QString();
}

void ToolkitLocale::installTranslation(const QLocale& locale)
{
    // Removed by its destructor, so that the previous language's texts never outlive the switch.
    m_translator.reset();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), translationsDirectory()))
        return;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
}
