#pragma once

#include <QWidget>

// Stands in for a screen that is not built yet: its name and its route.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(const QString& screenName, const QString& routeName, QWidget* parent = nullptr);

    QString screenName() const { return m_screenName; }
    QString routeName() const { return m_routeName; }

private:
    QString m_screenName;
    QString m_routeName;
};
