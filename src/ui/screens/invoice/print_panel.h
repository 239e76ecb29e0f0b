#pragma once

#include <QWidget>

class LongPressButton;
class PrintRoad;
class QMenu;
class QToolButton;

// The print button of the invoice panel's foot row and the road it starts. With printing on it
// reads "print" and has a menu arrow beside it that offers sending the invoice by e-mail instead;
// with printing off it reads "email" and starts the e-mail road. A tap prints only when the
// preference "longPressPrint" is "disabled" (otherwise it shows how to print); a long press, or
// F10 through printKeyPressed(), always does.
class PrintPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 42;

    // `panel`: the invoice panel the road runs in (the dialogs' context); `width` in logical pixels.
    PrintPanel(QWidget* panel, bool printEnabled, double width, QWidget* parent = nullptr);

    PrintRoad* road() const { return m_road; }
    bool printEnabled() const { return m_printEnabled; }
    void setPrintEnabled(bool enabled);
    void setPanelWidth(double width);

    // F10 of the home layout: prints (or e-mails) like a long press; nothing while a road runs.
    void printKeyPressed();

    LongPressButton* printButton() const { return m_button; }
    QToolButton* menuButton() const { return m_menuButton; }
    QMenu* sendMenu() const { return m_menu; }

private:
    void tapped();
    void refresh();

    PrintRoad* m_road;
    bool m_printEnabled;
    LongPressButton* m_button;
    QToolButton* m_menuButton;
    QMenu* m_menu;
};
