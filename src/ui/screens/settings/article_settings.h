#pragma once

class SettingsRows;

// The article section: the article list ("edit"), the categories, the default VAT label
// ("vatGroups") and the three kinds of stock correction.
class ArticleSettings {
public:
    static void addRows(SettingsRows& rows);
};
