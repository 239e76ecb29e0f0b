#pragma once

#include <QStringList>
#include <QToolButton>

class QMenu;

// `DetailsMenu`: the menu button of the invoice header. Its entries follow the invoice and the
// cashier's rights (invoice_choices::detailsMenuKeys); each opens its dialog in the modal sheet.
class DetailsMenu : public QToolButton {
    Q_OBJECT
public:
    explicit DetailsMenu(QWidget* parent = nullptr);

    // The entries as the menu would list them now.
    QStringList keys() const;
    QMenu* menu() const { return m_menu; }
    // Opens the dialog of the entry `key`.
    void choose(const QString& key);

    // Each entry's dialog and help anchor.
    static QString dialogOf(const QString& key);
    static QString anchorOf(const QString& key);

private:
    void showMenu();

    QMenu* m_menu;
};
