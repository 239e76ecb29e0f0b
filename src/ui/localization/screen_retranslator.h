#pragma once

#include <QObject>

#include <memory>

class JsonTranslator;
class Localization;

// Keeps every text on screen in the interface language. Most widgets set their captions, tips,
// placeholders and accessible names once, when built; on a change of locale this puts the new
// locale's text in place of each such text that is a text of the locale left. Then it sends every
// widget a LanguageChange, so that a widget whose texts are composed (a caption with a value, a
// count) or drawn sets them again itself, and so that what it sets wins.
class ScreenRetranslator : public QObject {
    Q_OBJECT
public:
    explicit ScreenRetranslator(Localization& localization, QObject* parent = nullptr);

private:
    void followLocale();

    Localization& m_localization;
    // The translations the widgets were built with.
    std::shared_ptr<const JsonTranslator> m_shown;
};
