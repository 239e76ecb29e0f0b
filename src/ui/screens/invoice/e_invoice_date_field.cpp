/*
 * Pairs a validated text field with a calendar button, both working on one TextController that the
 * caller passes in. Typed text goes straight to that controller; openCalendar() reads it to pick
 * the starting day and writes the chosen day back. The calendar lives in an overlay of the
 * window's Navigator, outside this widget, so its handlers hold guarded pointers to both sides.
 */
#include "screens/invoice/e_invoice_date_field.h"

#include "keyboard/calendar_page.h"
#include "keyboard/escape_route.h"
#include "localization/theme_applier.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/primitives/spoken_name.h"
#include "widgets/settings/settings_field.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace {

// Used for reading the text and for writing the chosen day, so a day taken from the calendar is
// found again when it reopens.
constexpr auto kDateFormat = "dd.MM.yyyy";

} // namespace

EInvoiceDateField::EInvoiceDateField(TextController* controller, const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_calendar(new QToolButton(this))
{
    m_field = new SettingsField(controller, label, QStringLiteral("calendar_today"), SettingsField::KeyboardType::number,
                                [](const QString& text) -> std::optional<QString> {
                                    // Only blank text is refused here: "31.02.2024" passes, and
                                    // whoever reads the date must handle it.
                                    if (text.trimmed().isEmpty())
                                        return translate(QStringLiteral("errorInformationRequired"));
                                    return std::nullopt;
                                },
                                false, this);
    m_calendar->setObjectName(QStringLiteral("dateFieldCalendar"));
    m_calendar->setIcon(Icons::icon(QStringLiteral("event"), theme_applier::activeTheme().iconColor));
    m_calendar->setIconSize(Scale::size(24, 24));
    m_calendar->setToolTip(label);
    m_calendar->setAccessibleName(label);
    m_calendar->setFocusPolicy(Qt::StrongFocus);
    connect(m_calendar, &QToolButton::clicked, this, &EInvoiceDateField::openCalendar);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Scale::px(6));
    row->addWidget(m_field, 1);
    row->addWidget(m_calendar, 0, Qt::AlignBottom);
    // Focus given to the whole widget lands in the text.
    setFocusProxy(m_field->lineEdit());
}

void EInvoiceDateField::openCalendar()
{
    // Looked up before the calendar is created, so without a navigator nothing is left over.
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("eInvoiceCalendar"));
    calendar->setDateRange(QDate(2021, 1, 1), QDate(2100, 1, 1));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // "05.03.2024" opens on 5 March 2024; "31.02.2024" or an empty text gives an invalid date and
    // opens on today.
    const QDate current = QDate::fromString(m_controller->text().trimmed(), QLatin1String(kDateFormat));
    calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    calendar->setMinimumSize(Scale::size(320, 260));
    // Return takes the day on the page in sight, not one left on a page turned away.
    calendar_page::selectsTheDayShown(calendar);
    // Its days are named after the date they give, as the button that opened it.
    spoken_name::nameCalendar(calendar, [name = m_calendar->accessibleName()] { return name; });
    // The overlay and this field can go in either order, so each is checked before use.
    QPointer<EInvoiceDateField> self(this);
    QPointer<QCalendarWidget> shown(calendar);
    // Goes through the calendar's own navigator, so it works even when the field is already gone.
    auto close = [shown] {
        if (shown)
            if (Navigator* nav = Navigator::of(shown))
                nav->removeOverlay(shown);
    };
    // 5 March 2024 is written as "05.03.2024". The calendar closes even if there is no field left
    // to fill.
    connect(calendar, &QCalendarWidget::activated, calendar, [self, close](const QDate& date) {
        if (self) {
            self->m_controller->setText(date.toString(QLatin1String(kDateFormat)));
            self->m_field->lineEdit()->setFocus();
        }
        close();
    });
    // A single click is passed on as an activation, so mouse and Enter share the handler above.
    connect(calendar, &QCalendarWidget::clicked, calendar, [calendar](const QDate& date) { Q_EMIT calendar->activated(date); });
    escape_route::onEscape(calendar, [close] {
        close();
        return true;
    });
    navigator->showOverlay(calendar, { OverlayPlacement::Center, true });
    // The arrow keys and Enter work on the days at once, without a click first.
    calendar->setFocus(Qt::OtherFocusReason);
}
