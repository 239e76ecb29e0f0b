#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

// The keyboard rules of the article list's search field. A press anywhere outside the field takes
// its focus away, as a tap outside a text field does on a touch screen. While the field or the
// rows (reached from the field with the arrow keys) hold the keyboard, the keypad entry lets go of
// it (`DataService::legacyInputFocus` false), and takes it back as soon as they let go.
class ArticlesListFocus : public QObject {
    Q_OBJECT
public:
    ArticlesListFocus(QLineEdit* field, QWidget* rows, QObject* parent = nullptr);
    ~ArticlesListFocus() override;

    bool holdsKeyboard() const { return m_holds; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusChanged(QWidget* now);
    bool isOurs(const QWidget* widget) const;

    QPointer<QLineEdit> m_field;
    QPointer<QWidget> m_rows;
    bool m_holds = false;
    bool m_watchingPresses = false;
};
