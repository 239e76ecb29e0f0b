#pragma once

#include "layouts/large_home_screen.h"
#include "layouts/panel_frame.h"

#include <QPointer>
#include <QWidget>

// The home screen of the medium and large layouts: the current invoice, the bill entry and the
// tabbed lists side by side, arranged by the room it is given. Desktop-wide windows get three
// columns, or the expandable screen with the "expandableOnLarge" home theme; narrower ones two.
class StandardLayout : public QWidget {
    Q_OBJECT
public:
    enum class Arrangement { none, expandable, threeColumns, twoColumns };

    explicit StandardLayout(QWidget* parent = nullptr);

    Arrangement arrangement() const { return m_arrangement; }
    PanelFrame* invoiceFrame() const { return m_invoice; }
    PanelFrame* inputBillFrame() const { return m_inputBill; }
    PanelFrame* listsFrame() const { return m_lists; }
    LargeHomeScreen* largeHomeScreen() const { return m_large; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    void clearContent();

    Arrangement m_arrangement = Arrangement::none;
    QPointer<PanelFrame> m_invoice;
    QPointer<PanelFrame> m_inputBill;
    QPointer<PanelFrame> m_lists;
    QPointer<LargeHomeScreen> m_large;
    QWidget* m_help;
};
