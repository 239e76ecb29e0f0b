/*
 * Lets the user fill a read-only field with a date range, from a menu of presets or from the range
 * picker. The field's click, its calendar icon and the arrow button all lead to openMenu(); a menu
 * entry leads to choose(), which works out a range and hands it to deliver(). From there it goes
 * into the range controller and then to the callback. The text shown is the sole record of the
 * choice, so presetShown() works back from it to find the entry to check.
 */
#include "widgets/date_dropdown_item.h"

#include "keyboard/choice_menu.h"
#include "services/translator.h"
#include "utils/clock.h"
#include "utils/date_presets.h"
#include "utils/date_range.h"
#include "utils/format_exception.h"
#include "utils/icons.h"
#include "utils/text_controller.h"
#include "widgets/date_range_picker.h"
#include "widgets/primitives/spoken_name.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

DateDropdownItem::DateDropdownItem(TextController* controller, TextController* rangeController,
                                   std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_rangeController(rangeController)
    , m_onChanged(std::move(onChanged))
    , m_field(new QLineEdit)
    , m_menuButton(new QToolButton)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("dateDropdownItem"));
    m_field->setReadOnly(true);
    m_field->setPlaceholderText(translate(QStringLiteral("dateRangeSelect")));
    m_field->setToolTip(m_field->placeholderText());
    spoken_name::fromKey(m_field, QStringLiteral("dateRangeSelect")); // kept when a range fills it
    m_field->setInputMethodHints(Qt::ImhNoPredictiveText);
    const QColor iconColor = palette().color(QPalette::Text);
    m_calendar = m_field->addAction(Icons::icon(QStringLiteral("calendar_today"), iconColor, 20), QLineEdit::LeadingPosition);
    m_clear = m_field->addAction(Icons::icon(QStringLiteral("clear"), iconColor, 20), QLineEdit::TrailingPosition);
    // The icons are buttons to a screen reader, named by their action's text (never drawn).
    m_calendar->setText(m_field->placeholderText());
    m_clear->setText(translate(QStringLiteral("delete")));
    if (m_controller)
        m_controller->bind(m_field);
    connect(m_calendar, &QAction::triggered, this, &DateDropdownItem::openMenu);
    connect(m_clear, &QAction::triggered, this, [this] {
        if (m_controller)
            m_controller->clear();
    });
    m_field->installEventFilter(this);

    for (const QString& key : datePresetKeys()) {
        QAction* entry = choice_menu::add(m_menu, translate(key), key);
        connect(entry, &QAction::triggered, this, [this, key] { choose(key); });
    }
    // Marked at each opening, since both the field's text and the current day may have changed
    // since the last one.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { choice_menu::mark(m_menu, presetShown()); });
    m_menuButton->setIcon(Icons::icon(QStringLiteral("arrow_drop_down"), iconColor, 24));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setFixedWidth(32);
    m_menuButton->setAccessibleName(m_field->placeholderText());
    connect(m_menuButton, &QToolButton::clicked, this, &DateDropdownItem::openMenu);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_field, 1);
    row->addWidget(m_menuButton);
}

bool DateDropdownItem::eventFilter(QObject* watched, QEvent* event)
{
    // A click into the read-only field opens the menu as the calendar icon does.
    if (watched == m_field && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that began in the field but is released outside it does not count as a click.
        if (mouse->button() == Qt::LeftButton && m_field->rect().contains(mouse->position().toPoint()))
            openMenu();
    }
    return QWidget::eventFilter(watched, event);
}

QString DateDropdownItem::presetShown() const
{
    const QString shown = m_field->text();
    if (shown.isEmpty())
        return {};
    // Compared by the days, not the text: "17.12.2026-17.12.2026" is today's.
    const auto days = [](const QString& range) {
        // A text that is no date makes the parsing throw. Both ends then become empty, so that the
        // exception does not leave the slot that marks the menu.
        try {
            return std::pair(getFromDate(range), getToDate(range));
        } catch (const FormatException&) {
            return std::pair(QString(), QString());
        }
    };
    const auto shownDays = days(shown);
    const QDate today = Clock::today();
    // The first match wins: of two presets that cover the same days today, the earlier in the key
    // order is checked. Presets without a range are skipped.
    for (const QString& key : datePresetKeys()) {
        const std::optional<QString> range = datePresetRange(key, today);
        if (range && days(*range) == shownDays)
            return key;
    }
    // A range no preset gives was picked on the calendars.
    return QStringLiteral("select");
}

void DateDropdownItem::openMenu()
{
    // popup() returns at once, so the choice arrives later through the triggered signal of an
    // entry.
    m_menu->popup(m_field->mapToGlobal(QPoint(0, m_field->height())));
}

// The key is taken by value because the coroutine can outlive the caller's string. A preset is
// delivered without suspending; "select" waits for the picker.
QCoro::Task<void> DateDropdownItem::choose(QString key)
{
    if (key != QLatin1String("select")) {
        if (const auto range = datePresetRange(key, Clock::today()))
            deliver(*range);
        co_return;
    }
    // The widget may be destroyed while the picker is open, so it is tested again after the wait.
    // A dismissed picker gives no range and leaves the field as it was.
    QPointer<DateDropdownItem> self(this);
    const auto picked = co_await showDateRangePicker(this);
    if (self && picked)
        deliver(dateRangeText(picked->first, picked->second));
}

void DateDropdownItem::deliver(const QString& range)
{
    // The controller is written first, so that a callback reading it finds the new range. Either
    // of the two may be absent.
    if (m_rangeController)
        m_rangeController->setText(range);
    if (m_onChanged)
        m_onChanged(range);
}

std::optional<QString> DateDropdownItem::validate() const
{
    // The controller's text counts before the field's. The test is for emptiness alone; the form
    // of the date is not examined.
    const QString text = m_controller ? m_controller->text() : m_field->text();
    if (text.isEmpty())
        return QStringLiteral("Please enter a value");
    return std::nullopt;
}
