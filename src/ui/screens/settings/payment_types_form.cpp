/*
 * Shows a row for each payment type the middleware accepts, with one box for "allowed" and one for
 * "default", and a separate switch for denominations. The constructor loads the choices into
 * m_allowed, m_default and m_denominationsOn; the handlers change these, store them and call
 * refresh(), which redraws every control from them. The default type is kept among the allowed
 * ones: setDefault() adds it when missing, and setActive() refuses to remove it.
 */
#include "screens/settings/payment_types_form.h"

#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
#include "widgets/primitives/spoken_name.h"
#include "widgets/toggle_switch.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The middleware's accepted payment types as codes; none while the map is not loaded.
std::optional<QList<int>> middlewareTypes()
{
    // Codes may come as integers or as numeric texts, and other entries are skipped: [1, "4", "x"]
    // gives 1 and 4. An empty result means a list without usable codes, unlike none, which means
    // there was no list.
    const Json list = settings_save::setting("allowedPaymentTypes");
    if (!list.is_array())
        return std::nullopt;
    QList<int> codes;
    for (const Json& value : list) {
        if (value.is_number_integer())
            codes << value.get<int>();
        else if (value.is_string()) {
            bool ok = false;
            const int code = QString::fromStdString(value.get<std::string>()).toInt(&ok);
            if (ok)
                codes << code;
        }
    }
    return codes;
}

QString lowerName(PaymentType type)
{
    return toShortString(type).toLower();
}

} // namespace

PaymentTypesForm::PaymentTypesForm(QWidget* parent)
    : QWidget(parent)
    , m_denominationsLabel(new QLabel)
    , m_denominations(new ToggleSwitch)
{
    setObjectName(QStringLiteral("paymentTypesForm"));
    DataService& state = DataService::instance();
    // The local list, once written, replaces the middleware's.
    if (state.prefs && state.prefs->contains(pref::allowedPaymentTypes)) {
        for (const QString& text : state.prefs->get(pref::allowedPaymentTypes).value_or(QStringList())) {
            bool ok = false;
            const int code = text.toInt(&ok);
            // Texts that are not numbers and repeated codes are dropped: "4", "1", "4", "x" gives
            // 4 and 1.
            if (ok && !m_allowed.contains(code))
                m_allowed << code;
        }
    } else if (const auto codes = middlewareTypes()) {
        m_allowed = *codes;
    }
    if (state.prefs) {
        m_default = state.prefs->get(pref::defaultPaymentType);
        m_denominationsOn = state.prefs->get(pref::denominationsPaymentInput);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(8), Scale::px(16), Scale::px(8));
    column->setSpacing(Scale::px(8));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(Scale::px(12));
    auto* activeHeader = new QLabel(this);
    auto* defaultHeader = new QLabel(this);
    for (QLabel* header : { activeHeader, defaultHeader }) {
        header->setObjectName(QStringLiteral("dialogTitle"));
        header->setWordWrap(true);
    }
    grid->addWidget(activeHeader, 0, 0);
    grid->addWidget(defaultHeader, 0, 1);
    // refresh() finds the texts by position: the two headers at 0 and 1, then the two notes added
    // below at 2 and 3.
    m_texts << activeHeader << defaultHeader;
    int line = 1;
    for (const auto& [type, name] : EnumNames<PaymentType>::values) {
        Row row { type, new QCheckBox(this), new QCheckBox(this), new QLabel(this) };
        const QString key = lowerName(type);
        row.active->setObjectName(QStringLiteral("paymentActive_") + key);
        row.isDefault->setObjectName(QStringLiteral("paymentDefault_") + key);
        // The boxes show no text: each is named after its row and the heading of its column.
        spoken_name::fromKeys(row.active, key, QStringLiteral("paymentTypesActive"));
        spoken_name::fromKeys(row.isDefault, key, QStringLiteral("paymentTypesDefault"));
        row.label->setWordWrap(true);
        // Room for two lines of text and 2 pixels more: a line spacing of 16 gives 34.
        row.label->setMaximumHeight(row.label->fontMetrics().lineSpacing() * 2 + 2);
        grid->addWidget(row.active, line, 0, Qt::AlignHCenter);
        grid->addWidget(row.isDefault, line, 1, Qt::AlignHCenter);
        grid->addWidget(row.label, line, 2);
        const int code = getInt(type);
        connect(row.active, &QCheckBox::toggled, this, [this, code](bool on) { setActive(code, on); });
        connect(row.isDefault, &QCheckBox::toggled, this, [this, code](bool on) {
            // Unticking the default does nothing: the default moves only by ticking another row.
            if (on)
                setDefault(code);
            else
                refresh();
        });
        m_rows << row;
        ++line;
    }
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);
    for (int i = 0; i < 2; ++i) {
        auto* note = new QLabel(this);
        note->setWordWrap(true);
        column->addWidget(note);
        m_texts << note;
    }
    auto* switchRow = new QHBoxLayout;
    m_denominationsLabel->setParent(this);
    m_denominationsLabel->setWordWrap(true);
    m_denominations->setParent(this);
    m_denominations->setObjectName(QStringLiteral("denominationsSwitch"));
    m_denominationsLabel->setBuddy(m_denominations); // the switch is named after the text beside it
    switchRow->addWidget(m_denominationsLabel, 1);
    switchRow->addWidget(m_denominations);
    column->addLayout(switchRow);
    column->addStretch(1);
    connect(m_denominations, &ToggleSwitch::toggled, this, [this](bool on) {
        m_denominationsOn = on;
        if (auto& prefs = DataService::instance().prefs)
            prefs->set(pref::denominationsPaymentInput, on);
        settings_save::changed();
        refresh();
    });
    refresh();
}

// The pointer leads into m_rows and holds only while that list is unchanged; null when the type
// has no row.
const PaymentTypesForm::Row* PaymentTypesForm::row(PaymentType type) const
{
    for (const Row& r : m_rows) {
        if (r.type == type)
            return &r;
    }
    return nullptr;
}

// Sorts a copy, so m_allowed keeps its own order: 4, 0, 1 is stored as "0", "1", "4". Codes whose
// rows are hidden are written too, as the whole list is stored.
void PaymentTypesForm::storeAllowed()
{
    QList<int> sorted = m_allowed;
    std::sort(sorted.begin(), sorted.end());
    QStringList texts;
    for (int code : sorted)
        texts << QString::number(code);
    if (auto& prefs = DataService::instance().prefs)
        prefs->set(pref::allowedPaymentTypes, texts);
}

void PaymentTypesForm::setActive(int code, bool on)
{
    // The default type stays allowed: its box is locked, and a late toggle changes nothing.
    if (code == m_default && !on) {
        refresh();
        return;
    }
    // Removed before it is added, so a repeated "on" does not list the code twice.
    m_allowed.removeAll(code);
    if (on)
        m_allowed << code;
    storeAllowed();
    settings_save::changed();
    refresh();
}

// With 0 and 1 allowed and 0 the default, choosing 4 stores 0, 1, 4 as allowed and then 4 as the
// default. Row 4's active box is then locked and row 0's is released, with 0 still allowed.
void PaymentTypesForm::setDefault(int code)
{
    // The allowed list is written before the default, so the stored default is not missing from a
    // list that is stored later.
    if (!m_allowed.contains(code)) {
        m_allowed << code;
        storeAllowed();
    }
    m_default = code;
    if (auto& prefs = DataService::instance().prefs)
        prefs->set(pref::defaultPaymentType, code);
    settings_save::changed();
    refresh();
}

// Reads the middleware's list anew each time to decide which rows are visible, while the ticks
// come from the members loaded by the constructor.
void PaymentTypesForm::refresh()
{
    const std::optional<QList<int>> accepted = middlewareTypes();
    const bool all = DataService::instance().includeAllPaymentMethods();
    m_texts.at(0)->setText(translate(QStringLiteral("paymentTypesActive")));
    m_texts.at(1)->setText(translate(QStringLiteral("paymentTypesDefault")));
    m_texts.at(2)->setText(QStringLiteral("• ") + translate(QStringLiteral("paymentTypesActiveDesc")));
    m_texts.at(3)->setText(QStringLiteral("• ") + translate(QStringLiteral("paymentTypesDefaultDesc")));
    for (const Row& row : m_rows) {
        const int code = getInt(row.type);
        // Until the middleware's list is loaded every row is hidden, even when all payment methods
        // are to be included; `all` only widens a list that is there.
        const bool shown = accepted && (accepted->contains(code) || all);
        row.active->setVisible(shown);
        row.isDefault->setVisible(shown);
        row.label->setVisible(shown);
        // Keep the setChecked() calls below from running setActive() and setDefault(), which would
        // store the values and call refresh() again.
        const QSignalBlocker a(row.active);
        const QSignalBlocker d(row.isDefault);
        row.active->setChecked(m_allowed.contains(code));
        // The default's active box is locked; another type has to become the default before this
        // one can be unticked.
        row.active->setEnabled(code != m_default);
        row.isDefault->setChecked(code == m_default);
        row.label->setText(translate(lowerName(row.type)));
    }
    m_denominationsLabel->setText(translate(QStringLiteral("denominationsPaymentInput")));
    m_denominations->showState(m_denominationsOn);
}

// The labels hold translated text, so a language change has to set them again; refresh() does that
// without storing anything.
void PaymentTypesForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}
