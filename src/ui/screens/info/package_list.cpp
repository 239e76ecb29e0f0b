/*
 * Builds a titled, scrolling column of cards from the package maps it is given. The constructor
 * takes each card's texts from packageLines, which needs no instance and reads the map through
 * info_texts, so absent fields still give a line. The cards are built once; a later change of the
 * packages or of the language does not reach them.
 */
#include "screens/info/package_list.h"

#include "screens/info/info_texts.h"
#include "services/translator.h"
#include "utils/scale.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

QStringList PackageList::packageLines(int number, const Json& package)
{
    return { QString::number(number) + QStringLiteral(". ") + translate(QStringLiteral("invoice"))
            + QLatin1Char(' ') + info_texts::mapText(package, "objectName"),
        translate(QStringLiteral("timeOfIssue")) + QStringLiteral(": ") + info_texts::packageTime(package) };
}

PackageList::PackageList(const QString& title, const QList<Json>& packages, int windowHeight, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("packageList"));
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont font = heading->font();
    font.setPixelSize(Scale::fontPx(22));
    heading->setFont(font);
    column->addWidget(heading);
    column->addSpacing(Scale::px(10));

    // Made without a parent because the scroll area takes ownership of it in setWidget below.
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < packages.size(); ++index) {
        auto* card = new QFrame(list);
        card->setObjectName(QStringLiteral("packageCard"));
        card->setFrameShape(QFrame::StyledPanel);
        auto* lines = new QVBoxLayout(card);
        for (const QString& text : packageLines(index + 1, packages.at(index))) {
            auto* label = new QLabel(text, card);
            label->setObjectName(QStringLiteral("packageLine"));
            lines->addWidget(label);
        }
        rows->addWidget(card);
    }
    // The stretch takes up spare height, so a few cards stay at the top instead of spreading out.
    rows->addStretch(1);
    auto* scroll = new QScrollArea(this);
    // Out of the Tab order, as it shows no focus; a click still gives it the keys that scroll.
    scroll->setFocusPolicy(Qt::ClickFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    // The floor keeps the list usable in a low window: at a scale of 1, a height of 600 gives 520,
    // while 100 would give 20 and is raised to 80.
    scroll->setFixedHeight(qMax(Scale::px(80), windowHeight - Scale::px(80)));
    column->addWidget(scroll);
}
