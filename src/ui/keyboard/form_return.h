#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// The one owner of Return (and keypad Enter) in a form's one-line text fields and closed pick
// lists: it runs the form, or moves on from a field that leads on to another. It acts on the
// press, once: the repeats of a held key and the release do nothing and go no further, so neither
// the form's own key handler nor the dialog or sheet around it acts on the same key, and a key
// whose press moved the keyboard into a field (or chose an entry of an open list, which takes that
// press) does nothing where it is let go. A multi-line text keeps Return for its new line: the key
// never leaves it. A field or list inside the form with an owner of its own keeps that owner.
class FormReturn : public QObject {
public:
    // Lives as a child of `form`. The form may be a single text field: its Return is then taken
    // whichever control has the keyboard.
    static FormReturn* install(QWidget* form, std::function<void()> run);

    // Return in `field` moves the keyboard on to `next` instead of running the form.
    void leadOn(QWidget* field, QWidget* next);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormReturn(QWidget* form, std::function<void()> run);
    // The form's text field or closed pick list that has the keyboard; none for anything else.
    QWidget* servedControl() const;

    QWidget* m_form;
    std::function<void()> m_run;
    // Compared by address only: a field goes with its form.
    QHash<const QWidget*, QPointer<QWidget>> m_next;
};
