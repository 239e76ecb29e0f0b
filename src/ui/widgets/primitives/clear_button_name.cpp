#include "widgets/primitives/clear_button_name.h"

#include "services/translator.h"

#include <QAction>
#include <QLineEdit>

void nameClearButton(QLineEdit* edit)
{
    // Qt gives the clear action this fixed object name.
    for (QAction* action : edit->actions()) {
        if (action->objectName() == QLatin1String("_q_qlineeditclearaction"))
            action->setText(translate(QStringLiteral("delete")));
    }
}
