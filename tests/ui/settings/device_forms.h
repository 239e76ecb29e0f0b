#pragma once

// What the device-form suites share: opening a form the way its section does, choosing a
// dropdown entry through its popup, and reading what a dropdown offers and shows.

#include "screens/settings/settings_choice.h"
#include "settings_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace device_forms {

// Opens a form with its section's opener over the window's current page and gives it.
template <class Form>
Form* open(SettingsFixture& f, void (*opener)(QWidget*))
{
    opener(f.navigator()->currentPage() ? f.navigator()->currentPage() : &f.window());
    Form* form = nullptr;
    (void)QTest::qWaitFor([&] {
        QWidget* content = f.sheetContent();
        return content && (form = content->findChild<Form*>()) != nullptr;
    }, 15000);
    return form;
}

// Opens the dropdown and clicks its entry at `index`, as a person does.
inline bool pick(SettingsChoice* choice, int index)
{
    QComboBox* combo = choice->combo();
    if (!combo->isEnabled() || index < 0 || index >= combo->count())
        return false;
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }, 15000))
        return false;
    const QRect rect = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    return QTest::qWaitFor([view] { return !view->isVisible(); }, 15000);
}

inline bool pick(SettingsChoice* choice, const QString& text)
{
    return pick(choice, int(choice->entries().indexOf(text)));
}

// Clicks a check box on its mark.
inline void tick(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

// The shown entry's text; "<hint>" while nothing is chosen.
inline QString shown(SettingsChoice* choice)
{
    return choice->current() < 0 ? QStringLiteral("<hint>") : choice->currentText();
}

} // namespace device_forms
