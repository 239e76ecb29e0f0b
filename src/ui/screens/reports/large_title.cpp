/*
 * Makes a bold, word-wrapping label in a scaled pixel size, owned by the given parent and named
 * for style sheets.
 */
#include "screens/reports/large_title.h"

#include "utils/scale.h"

#include <QLabel>

QLabel* largeTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(Scale::fontPx(20));
    font.setBold(true);
    label->setFont(font);
    return label;
}
