/*
 * Builds the button in one of two forms and opens the positions grid on a click. The plain form is
 * a QToolButton with an icon; the named form lays a text label and an icon label over the button
 * and refits the text on each change of DataService. Fitting picks a font size from the length of
 * the name, then cuts the text until it takes two lines.
 */
#include "screens/sales/positions/horeca_button.h"

#include "localization/theme_applier.h"
#include "screens/sales/positions/horeca_positions.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QHBoxLayout>
#include <QLabel>

// Sizes are in unscaled units, and the width is 50 when none is given. The label exists only with
// showName, so m_name stays null in the plain form.
HorecaButton::HorecaButton(double height, std::optional<double> width, bool showName, QWidget* parent)
    : QToolButton(parent)
    , m_width(width.value_or(50))
{
    setObjectName(QStringLiteral("horecaButton"));
    setFixedSize(Scale::px(m_width), Scale::px(height));
    setFocusPolicy(Qt::StrongFocus);
    const ColorScheme& scheme = theme_applier::activeTheme().colorScheme;
    setStyleSheet(QStringLiteral("QToolButton#horecaButton { background: %1; border: none; border-radius: %2px; }"
                                 "QToolButton#horecaButton:focus { border: 2px solid %3; }")
                      .arg(scheme.primary.name())
                      .arg(Scale::px(6))
                      .arg(scheme.onPrimary.name()));
    const QIcon apps = Icons::icon(QStringLiteral("apps"), scheme.onPrimary, 24);
    if (!showName) {
        setIcon(apps);
        setIconSize(Scale::size(24, 24));
    } else {
        m_name = new QLabel;
        m_name->setObjectName(QStringLiteral("horecaButtonName"));
        m_name->setWordWrap(true);
        m_name->setAlignment(Qt::AlignCenter);
        m_name->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(scheme.onPrimary.name()));
        // The name gets what is left beside the icon and margins, but at least 10 units: a width
        // of 160 leaves 104, while 50 would give -6 and is raised to 10.
        m_name->setFixedWidth(Scale::px(std::max(10.0, m_width - 56)));
        // Both labels let the mouse through, so a press on the text or icon reaches the button
        // beneath.
        m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* icon = new QLabel;
        icon->setPixmap(Icons::pixmap(QStringLiteral("apps"), scheme.onPrimary, 24));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Scale::margins(8, 2, 8, 2));
        row->addWidget(m_name, 1);
        row->addWidget(icon);
        // updateName uses m_name without a check, so it may be connected and called only in this
        // form.
        connect(&DataService::instance(), &DataService::changed, this, &HorecaButton::updateName);
        updateName();
    }
    setToolTip(translate(QStringLiteral("horecaUndefinedName")));
    setAccessibleName(toolTip());
    connect(this, &QToolButton::clicked, this, &HorecaButton::openGrid);
}

// Steps by character count: up to 5 gives 16, 6 to 8 gives 14, 9 or 10 gives 11, and anything
// longer gives 9.
int HorecaButton::fontSizeFor(qsizetype length)
{
    if (length <= 5)
        return 16;
    if (length <= 8)
        return 14;
    if (length <= 10)
        return 11;
    return 9;
}

void HorecaButton::updateName()
{
    const std::optional<Position>& selected = DataService::instance().selectedPosition;
    QString name = selected && selected->name && !selected->name->isEmpty() ? *selected->name
                                                                            : translate(QStringLiteral("horecaUndefinedName"));
    // The size follows the full name and stays the same when the text is cut below.
    QFont font = m_name->font();
    font.setPixelSize(Scale::fontPx(fontSizeFor(name.size())));
    m_name->setFont(font);
    // Two lines at most, the rest cut with an ellipsis.
    const QFontMetrics metrics(font);
    const int width = m_name->width();
    QString shown = name;
    if (metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, name).height() > 2 * metrics.lineSpacing()) {
        // One character goes at a time, and the ellipsis is measured along with the rest, so
        // adding it afterwards cannot open a third line. The loop also ends when nothing is left
        // to cut.
        while (!shown.isEmpty()
            && metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, shown + QStringLiteral("…")).height()
                > 2 * metrics.lineSpacing())
            shown.chop(1);
        shown += QStringLiteral("…");
    }
    m_name->setText(shown);
    m_name->setToolTip(name);
}

void HorecaButton::openGrid()
{
    auto* grid = new HorecaPositions;
    // The grid asks for nine tenths of the window height less 60 units: in a 1000 px window at
    // scale 1 that is 840 px.
    if (QWidget* top = window())
        grid->setMinimumHeight(int(top->height() * 0.9) - Scale::px(60));
    ModalOptions options;
    options.anchor = QStringLiteral("pozicija-računa");
    // The sheet runs as a detached task, so the click handler returns without waiting for it to
    // close.
    startDetached(myModal(this, grid, options), QStringLiteral("the positions grid"));
}
