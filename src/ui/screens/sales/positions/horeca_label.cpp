/*
 * Shows the selected position as a bold name followed by an icon. The constructor connects refresh
 * to DataService's change signal and calls it once, so the label is filled from the start. Each
 * refresh reads the selection anew and applies a single colour to both parts.
 */
#include "screens/sales/positions/horeca_label.h"

#include "localization/theme_applier.h"
#include "models/catalogue/catalogue_color.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QHBoxLayout>
#include <QLabel>

HorecaLabel::HorecaLabel(QWidget* parent)
    : QWidget(parent)
    , m_name(new QLabel)
    , m_icon(new QLabel)
{
    setObjectName(QStringLiteral("horecaLabel"));
    m_name->setObjectName(QStringLiteral("horecaLabelName"));
    QFont font = m_name->font();
    font.setBold(true);
    font.setPixelSize(Scale::fontPx(14));
    m_name->setFont(font);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Scale::px(4));
    row->addWidget(m_name);
    row->addWidget(m_icon);
    connect(&DataService::instance(), &DataService::changed, this, &HorecaLabel::refresh);
    refresh();
}

QColor HorecaLabel::color() const
{
    const std::optional<Position>& selected = DataService::instance().selectedPosition;
    // A position without a colour of its own, or no selection at all, falls back to the theme's
    // primary colour.
    if (selected && selected->color)
        return catalogueColor::paint(selected->color);
    return theme_applier::activeTheme().colorScheme.primary;
}

void HorecaLabel::refresh()
{
    const std::optional<Position>& selected = DataService::instance().selectedPosition;
    m_name->setText(selected && selected->name && !selected->name->isEmpty()
            ? *selected->name
            : translate(QStringLiteral("horecaUndefinedName")));
    const QColor c = color();
    // HexArgb writes the alpha as well, so a translucent colour stays translucent in the style
    // sheet.
    m_name->setStyleSheet(QStringLiteral("color: %1;").arg(c.name(QColor::HexArgb)));
    m_icon->setPixmap(Icons::pixmap(QStringLiteral("book"), c, 16));
}
