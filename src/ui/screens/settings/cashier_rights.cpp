/*
 * Shows a cashier's access rights as checkboxes and sends the edited set to the middleware.
 * m_rights is the state that counts and the boxes mirror it: a toggle copies its section's boxes
 * into m_rights, applies the at-least-one rule and redraws, so a correction by the rule appears at
 * once. The boxes are built once, in the constructor, and looked up later by section and right.
 * Sending works on a copy of the record, which replaces m_record only when the middleware has
 * taken it.
 */
#include "screens/settings/cashier_rights.h"

#include "screens/settings/cashier_rights_table.h"
#include "screens/settings/settings_page.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The section is part of the key, so rights of the same name in two sections keep separate boxes;
// "Sale" of the invoice section becomes "invoice/Sale".
QString boxKey(const QString& section, const QString& right)
{
    return section + QLatin1Char('/') + right;
}

} // namespace

CashierRights::CashierRights(const QString& title, Cashier cashier, QWidget* parent)
    : QWidget(parent)
    , m_record(std::move(cashier))
    , m_rights(cashier_rights::workingCopy(m_record.accessRights))
{
    setObjectName(QStringLiteral("cashierRights"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(8), Scale::px(16), Scale::px(8));
    column->setSpacing(Scale::px(6));
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    // build() adds to this layout, so it has to exist first. The boxes get their ticks only from
    // redraw() at the end.
    m_sections = new QVBoxLayout;
    m_sections->setSpacing(Scale::px(4));
    column->addLayout(m_sections);
    build();
    auto* buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, Scale::px(8), 0, 0);
    buttonRow->setSpacing(Scale::px(12));
    m_confirm = new QPushButton(Icons::icon(QStringLiteral("check"), Qt::white, 18), translate(QStringLiteral("confirm")), buttons);
    m_reset = new QPushButton(Icons::icon(QStringLiteral("restart_alt"), Qt::white, 18), translate(QStringLiteral("resetRights")), buttons);
    for (QPushButton* button : { m_confirm, m_reset }) {
        button->setMinimumHeight(Scale::px(40));
        buttonRow->addWidget(button, 1);
    }
    connect(m_confirm, &QPushButton::clicked, this, &CashierRights::confirm);
    connect(m_reset, &QPushButton::clicked, this, &CashierRights::reset);
    column->addWidget(buttons);
    column->addStretch(1);
    redraw();
}

void CashierRights::build()
{
    // The boxes of the rights the working copy holds now; a right unknown to the table comes after
    // the known ones, as the working copy orders it.
    for (const QString& section : cashier_rights::shownSections()) {
        auto* header = new QPushButton(translate(section), this);
        header->setObjectName(QStringLiteral("rightsSection_") + section);
        header->setCheckable(true);
        // Only the invoice section starts open. The state is set before the toggled connection
        // exists, so the group's first visibility is set by hand below.
        header->setChecked(section == QLatin1String("invoice"));
        header->setStyleSheet(QStringLiteral("text-align: left;"));
        auto* group = new QWidget(this);
        auto* boxes = new QVBoxLayout(group);
        boxes->setContentsMargins(Scale::px(16), 0, 0, 0);
        boxes->setSpacing(Scale::px(2));
        for (const auto& [right, value] : m_rights[section.toStdString()].items()) {
            const QString name = QString::fromStdString(right);
            auto* box = new QCheckBox(translate(name), group);
            box->setObjectName(QStringLiteral("right_") + section + QLatin1Char('_') + name);
            boxes->addWidget(box);
            m_boxes.insert(boxKey(section, name), box);
            // The section is captured by value, since the loop variable is gone by the time a box
            // is toggled.
            connect(box, &QCheckBox::toggled, this, [this, section] { flip(section); });
        }
        group->setVisible(header->isChecked());
        connect(header, &QPushButton::toggled, group, &QWidget::setVisible);
        m_sections->addWidget(header);
        m_sections->addWidget(group);
        m_headers.insert(section, header);
        m_groups.insert(section, group);
    }
}

void CashierRights::redraw()
{
    for (const QString& section : cashier_rights::shownSections()) {
        const Json& rights = m_rights[section.toStdString()];
        for (const auto& [right, value] : rights.items()) {
            QCheckBox* box = m_boxes.value(boxKey(section, QString::fromStdString(right)));
            if (!box)
                continue;
            // Without the blocker, setChecked would emit toggled and call flip(), which would copy
            // boxes not yet redrawn back over m_rights.
            const QSignalBlocker block(box);
            // A value that is not a boolean shows as unticked.
            box->setChecked(value.is_boolean() && value.get<bool>());
        }
    }
}

// Unticking "Sale" while "Refund" is off writes false for both; the rule then sets "Sale" again
// and the redraw puts its tick back.
void CashierRights::flip(const QString& section)
{
    Json& rights = m_rights[section.toStdString()];
    for (auto& [right, value] : rights.items()) {
        if (QCheckBox* box = m_boxes.value(boxKey(section, QString::fromStdString(right))))
            value = box->isChecked();
    }
    cashier_rights::applyAtLeastOne(m_rights);
    redraw();
}

// A null stored value gives the default rights. Nothing is sent until confirm().
void CashierRights::reset()
{
    m_rights = cashier_rights::workingCopy(Json());
    redraw();
}

// The disabled button doubles as the busy flag, so a direct call while a save is running does
// nothing.
void CashierRights::confirm()
{
    if (!m_confirm->isEnabled())
        return;
    startDetached(send(), QStringLiteral("save access rights"));
}

QCoro::Task<void> CashierRights::send()
{
    QPointer<CashierRights> self(this);
    Cashier record = m_record;
    record.accessRights = m_rights;
    m_confirm->setEnabled(false);
    m_reset->setEnabled(false);
    // Names the access rights as the only property to update.
    QStringList properties(QString::fromLatin1("accessRights"));
    const auto stored = co_await PosMwUtils::updateUser(record, std::move(properties));
    if (!self)
        co_return;
    m_confirm->setEnabled(true);
    m_reset->setEnabled(true);
    if (!stored) {
        showToast(translate(QString::fromLatin1("genericError")), ToastOptions().inContext(this).withType(ToastType::error));
        co_return;
    }
    // After a refusal this line is not reached: m_record keeps the old rights while m_rights keeps
    // the edits, so confirm() can be tried again.
    m_record = record;
    Q_EMIT rightsChanged(m_record);
    SettingsPage::closeContaining(this);
}

// Null when no box was built for that pair.
QCheckBox* CashierRights::box(const QString& section, const QString& right) const
{
    return m_boxes.value(boxKey(section, right));
}

QPushButton* CashierRights::sectionButton(const QString& section) const
{
    return m_headers.value(section);
}
