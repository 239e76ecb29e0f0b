#pragma once

#include <QList>
#include <QWidget>

class FlowLayout;
class QLabel;
class QPushButton;

// The way back through the opened group and category tiles: the root item (a folder in the last
// entry's colour and " . "), then "/ " and the name of each entry of the navigation path; every
// entry but the last is a link. It follows DataService::commonNavigation on every notification,
// reusing its items.
class ShortcutBreadcrumb : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutBreadcrumb(QWidget* parent = nullptr);

    // Shows the path as the state service holds it now.
    void refresh();

    QPushButton* rootLink() const { return m_root; }
    // The link of path entry `index` (only the first entryCount() are shown).
    QPushButton* entryLink(int index) const;
    int entryCount() const { return m_shown; }
    QStringList entryTexts() const;

Q_SIGNALS:
    void rootTapped();
    void entryTapped(int index);

private:
    struct Entry {
        QWidget* box;
        QLabel* slash;
        QPushButton* link;
    };
    Entry& entry(int index);
    static void styleLink(QPushButton* button, bool link);

    FlowLayout* m_flow;
    QLabel* m_folder;
    QPushButton* m_root;
    QList<Entry> m_entries;
    int m_shown = 0;
};
