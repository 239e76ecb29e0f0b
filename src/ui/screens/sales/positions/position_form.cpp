/*
 * Builds a small form with a name field, a colour picker and action buttons, and hands the result
 * to a callback supplied by the caller. The picker writes each choice into m_color, and save()
 * reads it together with the name field. Saving does not close the form; close() is a separate
 * step.
 */
#include "screens/sales/positions/position_form.h"

#include "localization/theme_applier.h"
#include "models/catalogue/catalogue_color.h"
#include "services/translator.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "widgets/modal_sheet.h"
#include "widgets/my_color_picker.h"
#include "widgets/primitives/action_buttons.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The first entry is the colour a new position starts with. The second follows the active theme,
// so the list is built anew for each form.
QList<QColor> swatches()
{
    const ColorScheme& scheme = theme_applier::activeTheme().colorScheme;
    return { QColor::fromRgba(0xFFAAAAAA), scheme.primary, QColor::fromRgba(0xFF2196F3), QColor::fromRgba(0xFF4CAF50),
        QColor::fromRgba(0xFFFFC107), QColor::fromRgba(0xFFF44336), QColor::fromRgba(0xFF9C27B0),
        QColor::fromRgba(0xFF795548), QColor::fromRgba(0xFF607D8B) };
}

} // namespace

PositionForm::PositionForm(std::optional<Position> position, OnSave onSave, QWidget* parent)
    : QWidget(parent)
    , m_onSave(std::move(onSave))
    , m_name(new QLineEdit)
{
    setObjectName(QStringLiteral("positionForm"));
    const QList<QColor> colors = swatches();
    // An edited position keeps its own colour at the start, even if it is not among the swatches.
    m_color = position && position->color ? catalogueColor::paint(position->color) : colors.constFirst();
    m_picker = new MyColorPicker([this](const QColor& color) { m_color = color; }, colors, m_color, 42);
    m_buttons = new ActionButtons([this] { save(); }, std::nullopt, [this] { close(); });

    auto* label = new QLabel(translate(QStringLiteral("horecaPosName")));
    label->setBuddy(m_name);
    m_name->setObjectName(QStringLiteral("positionName"));
    m_name->setMinimumHeight(Scale::px(40));
    if (position)
        m_name->setText(position->name.value_or(QString()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 16, 16, 16));
    column->setSpacing(Scale::px(12));
    column->addWidget(label);
    column->addWidget(m_name);
    column->addWidget(m_picker);
    column->addStretch(1);
    column->addWidget(m_buttons);
    setFocusProxy(m_name);
}

// Pads to eight digits so that a low alpha keeps its leading zeros: the opaque colour 2196F3 gives
// "ff2196f3", a fully transparent black "00000000".
QString PositionForm::colorText(const QColor& color)
{
    return QStringLiteral("%1").arg(color.rgba(), 8, 16, QLatin1Char('0'));
}

void PositionForm::save()
{
    // One save per form: a second press must not store the position twice.
    if (std::exchange(m_saved, true))
        return;
    if (m_onSave)
        m_onSave(m_name->text().trimmed(), colorText(m_color));
}

// Walks up the parents to the nearest ModalSheet and removes it from its navigator. Only when no
// sheet is found is the form taken to be a page of the wide layout, and that page is popped.
void PositionForm::close()
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* sheet = qobject_cast<ModalSheet*>(w)) {
            if (Navigator* navigator = Navigator::of(sheet))
                navigator->removeOverlay(sheet);
            return;
        }
    }
    AdaptiveLayoutRoute::instance().pop(this);
}

// Both keys are consumed here, so a surrounding widget does not act on the same press.
void PositionForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        return;
    }
    QWidget::keyPressEvent(event);
}
