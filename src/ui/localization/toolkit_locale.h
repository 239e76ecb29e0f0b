#pragma once

#include "localization/localization_utils.h"

#include <QString>

#include <memory>

class QTranslator;

// Qt's own side of the interface language. Qt's default locale names the months and weekdays of
// every calendar and sets their first day of the week; Qt's translation of its own texts speaks in
// its dialogs (files, printing) and the context menus of text fields. Numbers never follow it: the
// screens format them with the fixed symbols of utils/formats.h.
class ToolkitLocale {
public:
    ToolkitLocale();
    ~ToolkitLocale();
    ToolkitLocale(const ToolkitLocale&) = delete;
    ToolkitLocale& operator=(const ToolkitLocale&) = delete;

    // Makes `locale` Qt's default, also for the windows already open, and puts Qt's translation for
    // it in place of the previous one. Where the platform ships none (Serbian), Qt keeps its own
    // English texts.
    void apply(const AppLocale& locale);

    // The file of Qt's translation in use; empty when none is.
    QString translationFile() const;

    // Where the platform keeps Qt's translations.
    static QString translationsDirectory();

private:
    void installTranslation(const QLocale& locale);

    std::unique_ptr<QTranslator> m_translator;
};
