#pragma once

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFrame;
class QVBoxLayout;
class SettingsRows;
class SettingsTapRow;
class ViewerAppBar;

// The settings screen: the section tree in its fixed order, each entry shown by the cashier's
// rights (SettingsTree), then the manual and, on the two outside device models, the warranty card.
// On the narrow layouts a section is a tile that opens its rows in place; on the wide layout it is
// a row that opens them in the modal sheet or the secondary pane, and entries 7 to 13 gather under
// "others". The tree is built once and redrawn in place. Opening it reads the settings map afresh.
// `showNavigation`: the route "settings" (with the bottom bar); false as the wide layout's body.
class Settings : public QWidget {
    Q_OBJECT
public:
    explicit Settings(bool showNavigation, QWidget* parent = nullptr);

    bool showNavigation() const { return m_showNavigation; }
    ViewerAppBar* appBar() const { return m_bar; }
    QWidget* navigationBar() const { return m_navigation; }

    // The keys of the tree's rows now shown, in order ("others", "manual" and "warrantyCard"
    // included).
    QStringList shownEntries() const;
    // The row of an entry, and the rows of a narrow tile (built when it first opens; nullptr before).
    SettingsTapRow* entryRow(const QString& key) const;
    SettingsRows* tileRows(const QString& key) const;

    // The two device models of outside hardware that carry a warranty card.
    static bool hasWarrantyCard(const QString& model);

public Q_SLOTS:
    void refresh();

Q_SIGNALS:
    // The settings map read on opening has been answered (whatever the answer).
    void settingsRead();

protected:
    void changeEvent(class QEvent* event) override;
    void resizeEvent(class QResizeEvent* event) override;

private:
    struct EntryView {
        QString key;
        SettingsTapRow* row = nullptr;
        QPointer<SettingsRows> tile; // narrow: the section's rows, shown under its row
        QFrame* divider = nullptr;
        bool expanded = false;
    };

    QCoro::Task<void> readSettings();
    void addEntry(const QString& key);
    void tapEntry(EntryView& view);
    void openOthers();
    void openWarranty();
    void goHome();
    void updateFocusProxy();
    void chainTabOrder(const EntryView& view);
    EntryView* view(const QString& key);

    bool m_showNavigation;
    ViewerAppBar* m_bar;
    QWidget* m_navigation = nullptr;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QList<EntryView> m_views;
    bool m_renderedLarge = false; // the rendering last drawn
};
