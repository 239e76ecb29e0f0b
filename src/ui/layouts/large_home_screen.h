#pragma once

#include "layouts/panel_frame.h"

#include <QPointer>
#include <QWidget>

// The home screen of wide windows with the "expandableOnLarge" home theme: the current invoice, the
// bill entry and the tabbed lists in one row, where the bill entry and the lists can each be hidden.
// It follows "showInputBill" and "showLists" at every notification of the state service.
class LargeHomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit LargeHomeScreen(double width, QWidget* parent = nullptr);

    void setAvailableWidth(double width);
    bool showInputBill() const { return m_showInputBill; }
    bool showLists() const { return m_showLists; }
    PanelFrame* invoiceFrame() const { return m_invoice; }
    PanelFrame* inputBillFrame() const { return m_inputBill; } // nullptr while hidden
    PanelFrame* listsFrame() const { return m_lists; } // nullptr while hidden

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void readPreferences();
    void arrange();

    double m_width;
    bool m_showInputBill = true;
    bool m_showLists = true;
    PanelFrame* m_invoice;
    QPointer<PanelFrame> m_inputBill;
    QPointer<PanelFrame> m_lists;
};
