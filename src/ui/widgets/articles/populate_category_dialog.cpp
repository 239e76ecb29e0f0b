/*
 * Shows a card with a message and three buttons that add all categories, add the missing ones or
 * delete all, each running a callback from the options. The constructor builds the buttons through
 * addButton, which records each one with its full text at the same index. Showing the card sets
 * its width from the window, and resizing shortens the button texts to fit. The callbacks leave
 * the card open; closing goes through closeSelf.
 */
#include "widgets/articles/populate_category_dialog.h"

#include "adaptive_scaffold/breakpoints.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/scale.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr double kButtonHeight = 44;
constexpr double kButtonInset = 48;
constexpr double kIcon = 20;
const QRgb kDeleteRed = 0xFFD32F2F;
} // namespace

PopulateCategoryDialog::PopulateCategoryDialog(PopulateCategoryOptions options, QWidget* parent)
    : CornerCloseCard(new QWidget, 36, 40, parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("populateCategoryDialog"));
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Scale::px(8));
    auto* message = new QLabel(translate(QStringLiteral("populateCategoryMessage")));
    message->setObjectName(QStringLiteral("populateCategoryMessage"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    column->addSpacing(Scale::px(8));

    const auto count = [](int value) {
        return Translator::Args { { QStringLiteral("count"), QString::number(value) } };
    };
    // Enabled even without a callback; the click handler in addButton then does nothing.
    addButton(translate(QStringLiteral("addAllCategories"), count(m_options.allCount)), QStringLiteral("add"),
        m_options.onAddAll, true);
    // Needs both a callback and at least one missing category.
    addButton(translate(QStringLiteral("addMissingCategories"), count(m_options.missingCount)),
        QStringLiteral("add_circle_outline"), m_options.onAddMissing,
        m_options.missingCount >= 1 && bool(m_options.onAddMissing));
    QPushButton* remove = addButton(translate(QStringLiteral("deleteAllCategories")),
        QStringLiteral("delete"), m_options.onDeleteAll, bool(m_options.onDeleteAll));
    // Replaces the icon addButton drew in the palette's text colour, so that it matches the white
    // text on red.
    remove->setIcon(Icons::icon(QStringLiteral("delete"), Qt::white, kIcon));
    remove->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: white; }"
                       "QPushButton:disabled { background-color: rgba(0, 0, 0, 31); color: %2; }")
            .arg(QColor::fromRgba(kDeleteRed).name(),
                palette().color(QPalette::Disabled, QPalette::ButtonText).name()));
    connect(this, &CornerCloseCard::closeRequested, this, &PopulateCategoryDialog::closeSelf);
    // Lets the setFocus call in open land on a button and not on the card.
    setFocusProxy(addAllButton());
}

QPushButton* PopulateCategoryDialog::addButton(
    const QString& text, const QString& icon, std::function<void()> action, bool enabled)
{
    auto* button = new QPushButton(text);
    // The button is not in the list yet, so the names count from 1.
    button->setObjectName(QStringLiteral("populateCategoryButton%1").arg(m_buttons.size() + 1));
    button->setIcon(Icons::icon(icon, palette().color(QPalette::ButtonText), kIcon));
    button->setIconSize(Scale::size(kIcon, kIcon));
    button->setFixedHeight(Scale::px(kButtonHeight));
    button->setToolTip(text);
    button->setEnabled(enabled);
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, this, [action] {
        if (action)
            action();
    });
    // Relies on the constructor having given body() its QVBoxLayout before the first call; the
    // cast would be null otherwise.
    qobject_cast<QVBoxLayout*>(body()->layout())->addWidget(button, 0, Qt::AlignHCenter);
    // Both lists must grow together: fullText and resizeEvent match button and text by index.
    m_buttons.append(button);
    m_texts.append(text);
    return button;
}

QString PopulateCategoryDialog::fullText(QPushButton* button) const
{
    // A button that is not in the list gives an empty text.
    return m_texts.value(m_buttons.indexOf(button));
}

double PopulateCategoryDialog::boxWidth(double windowWidth)
{
    // A window of 400 gives 320; one of 300 gives 240, raised to 280; one of 1000 gives 800, cut
    // to 400.
    return std::clamp(windowWidth * 0.8, 280.0, 400.0);
}

// Takes over the dialog: with no navigator to show it, the dialog is deleted, so the caller must
// not use it afterwards.
void PopulateCategoryDialog::open(QWidget* context, PopulateCategoryDialog* dialog)
{
    Navigator* navigator = context ? Navigator::of(context) : Navigator::root();
    if (!navigator) {
        delete dialog;
        return;
    }
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
    dialog->setFocus();
}

void PopulateCategoryDialog::showEvent(QShowEvent* event)
{
    CornerCloseCard::showEvent(event);
    fitWidth();
}

void PopulateCategoryDialog::resizeEvent(QResizeEvent* event)
{
    CornerCloseCard::resizeEvent(event);
    // Labels that do not fit end in an ellipsis.
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton* button = m_buttons.at(i);
        const int room = button->width() - button->iconSize().width() - Scale::px(40);
        // Shortens the stored full text and not the shown one, so a wider button gets its words
        // back. The 40 leave space around icon and text.
        button->setText(button->fontMetrics().elidedText(m_texts.at(i), Qt::ElideRight, std::max(room, 0)));
    }
}

void PopulateCategoryDialog::fitWidth()
{
    // The box follows the window it shows in.
    const double window = WidthPlatformBreakpoint::windowWidth(this);
    // The buttons are 48 narrower than the box: 352 in a box of 400.
    const double box = boxWidth(window);
    card()->setFixedWidth(Scale::px(box));
    for (QPushButton* button : std::as_const(m_buttons))
        button->setFixedWidth(Scale::px(box - kButtonInset));
}

void PopulateCategoryDialog::closeSelf()
{
    // When no navigator removes the card as an overlay, it disposes of itself. deleteLater waits
    // for the event loop, since this runs inside the card's own closeRequested signal.
    if (Navigator* navigator = Navigator::of(this); !navigator || !navigator->removeOverlay(this))
        deleteLater();
}
