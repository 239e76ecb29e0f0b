#pragma once

#include <QLabel>

// The logo of the configured theme at the head of the navigation rail, 50 wide: the image
// "assets/images/<THEME>.png" among the application's resources. Without a THEME value, or for a theme
// without a logo, the default theme's ("orange") logo is shown; when even that cannot be read an empty
// box of the same width stands in.
class ThemeLogo : public QLabel {
    Q_OBJECT
public:
    explicit ThemeLogo(QWidget* parent = nullptr);

    // Where the logo of `themeKey` is read from (empty key: the default theme).
    static QString imagePath(const QString& themeKey);
    bool hasImage() const { return m_hasImage; }

private:
    bool m_hasImage = false;
};
