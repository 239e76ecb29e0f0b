#pragma once

#include "localization/localization_utils.h"
#include "widgets/settings_tap_row.h"

#include <QPoint>

#include <optional>

class QMenu;

// The language row of the general settings: the current language's flag and name. A tap opens a
// menu of the five supported languages where the row was pressed, the current one checked (the
// keyboard starts there); a choice switches the interface language and stores the language key in
// the middleware ("applicationLanguage", also inside "lpfr"). A refused save shows
// "setLanguageError"; the interface keeps the new language.
class LanguageRow : public SettingsTapRow {
    Q_OBJECT
public:
    explicit LanguageRow(QWidget* parent = nullptr);

    // The locale the interface shows now.
    static AppLocale currentLocale();
    // The flag of a locale, from its language code.
    static QPixmap flag(const AppLocale& locale);

    QMenu* menu() const { return m_menu; }
    void refresh();
    // The choice of a language, as the menu makes it.
    void choose(const AppLocale& locale);

protected:
    void mousePressEvent(class QMouseEvent* event) override;

private:
    void openMenu();

    class QLabel* m_flag;
    QMenu* m_menu = nullptr;
    std::optional<QPoint> m_pressedAt; // where the row was last pressed, in its own coordinates
};
