#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// A page of the settings shown away from the tree: in the modal sheet, or as a page of the wide
// layout's secondary pane. A heading (a translation key), then the body in a scrolling column at
// most 600 wide. Once shown, its first control has the keyboard. Escape closes the sheet or pane
// page it is in.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    SettingsPage(const QString& titleKey, QWidget* body, QWidget* parent = nullptr);

    QWidget* body() const { return m_body; }
    QLabel* heading() const { return m_heading; }

    // Closes the modal sheet (or the overlay) that holds `widget`, else its page of the secondary
    // pane. Nothing when it is in neither.
    static void closeContaining(QWidget* widget);

protected:
    void changeEvent(class QEvent* event) override;

private:
    QString m_titleKey;
    QLabel* m_heading;
    QWidget* m_body;
};
