/*
 * Edits a buyer's identification as an optional code, picked from a menu, and a number typed
 * beside it. The code lives in m_code and every change to it goes through setCode(), whose
 * refresh() derives the caption, prefix, accessible names and menu mark from it. The number lives
 * only in the line edit. Checking happens when the owner calls validate(), not while typing, and
 * the search button only emits a signal.
 */
#include "screens/catalogue/clients/buyer_id_row.h"

#include "keyboard/choice_menu.h"
#include "models/invoice/buyer_codes.h"
#include "screens/catalogue/clients/client_form_rules.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/primitives/spoken_name.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

BuyerIdRow::BuyerIdRow(QWidget* parent)
    : QWidget(parent)
    , m_caption(new QLabel)
    , m_type(new QToolButton)
    , m_menu(new QMenu(this))
    , m_number(new QLineEdit)
    , m_prefix(new QLabel(m_number))
    , m_search(new QToolButton)
    , m_error(new QLabel)
{
    setObjectName(QStringLiteral("buyerIdRow"));
    const QColor iconColor = palette().color(QPalette::Text);
    m_caption->setObjectName(QStringLiteral("settingsFieldLabel"));

    m_type->setObjectName(QStringLiteral("buyerIdType"));
    m_type->setFixedWidth(Scale::px(58));
    m_type->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_type->setLayoutDirection(Qt::RightToLeft); // the arrow after the code
    m_type->setIcon(Icons::icon(QStringLiteral("arrow_drop_down"), iconColor, 18));
    m_type->setIconSize(Scale::size(18, 18));
    m_type->setFocusPolicy(Qt::StrongFocus);
    m_type->setToolTip(translate(QStringLiteral("buyerId")));
    m_menu->setObjectName(QStringLiteral("buyerIdTypeMenu"));
    m_menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: %1px; }").arg(Scale::px(48) - 8));
    // One code at most is the current one, marked so that a screen reader says which.
    for (const int code : kBuyerIdCodes) {
        QAction* action = choice_menu::add(m_menu,
            QString::number(code) + QStringLiteral(": ") + translate(QStringLiteral("buyerId") + QString::number(code)),
            code);
        // The menu may already be open when the row becomes read-only, so the action checks again.
        // refresh() then puts the mark back on the code still in force.
        connect(action, &QAction::triggered, this, [this, code] {
            if (m_readOnly) {
                refresh();
                return;
            }
            setCode(code);
            // The number is normally typed next, so focus moves there straight after the choice.
            m_number->setFocus();
        });
    }
    connect(m_type, &QToolButton::clicked, this, &BuyerIdRow::openTypeMenu);

    m_number->setObjectName(QStringLiteral("buyerIdNumber"));
    m_prefix->setObjectName(QStringLiteral("buyerIdPrefix"));
    // The prefix lies on top of the line edit; clicks on it have to reach the field below to place
    // the cursor.
    m_prefix->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clear = m_number->addAction(Icons::icon(QStringLiteral("clear"), iconColor, 20), QLineEdit::TrailingPosition);
    m_clear->setText(translate(QStringLiteral("delete"))); // a screen reader's name for the icon
    // Clears the code along with the number. The read-only check is needed because QLineEdit's
    // read-only state does not by itself stop this handler.
    connect(m_clear, &QAction::triggered, this, [this] {
        if (m_readOnly)
            return;
        m_number->clear();
        setCode(std::nullopt);
    });
    // The prefix is positioned by hand, outside any layout, so the row has to watch the field's
    // size itself.
    m_number->installEventFilter(this);

    m_search->setObjectName(QStringLiteral("buyerIdSearch"));
    m_search->setAutoRaise(true);
    m_search->setIcon(Icons::icon(QStringLiteral("person_search"), iconColor, 28));
    m_search->setIconSize(Scale::size(28, 28));
    m_search->setToolTip(translate(QStringLiteral("companySearch")));
    m_search->setAccessibleName(m_search->toolTip());
    m_search->setFocusPolicy(Qt::StrongFocus);
    connect(m_search, &QToolButton::clicked, this, &BuyerIdRow::searchRequested);

    m_error->setObjectName(QStringLiteral("settingsFieldError"));
    QPalette red = m_error->palette();
    red.setColor(QPalette::WindowText, QColor(0xD3, 0x2F, 0x2F));
    m_error->setPalette(red);
    m_error->setWordWrap(true);
    m_error->hide();

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_type, 0, Qt::AlignVCenter);
    line->addWidget(m_number, 1);
    line->addWidget(m_search, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_caption);
    m_caption->setBuddy(m_number);
    column->addLayout(line);
    column->addWidget(m_error);
    setFocusProxy(m_number);
    setTabOrder(m_type, m_number);
    setTabOrder(m_number, m_search);
    // Fills in the texts for the initial state without a code; it needs the menu and all labels to
    // exist.
    refresh();
}

// Only the typed text: the code shown in front of it is a separate label and never part of the
// number.
QString BuyerIdRow::number() const
{
    return m_number->text();
}

// Leaves the number alone and does not check the code against kBuyerIdCodes. std::nullopt means no
// code chosen.
void BuyerIdRow::setCode(std::optional<int> code)
{
    m_code = code;
    refresh();
}

void BuyerIdRow::setNumber(const QString& number)
{
    m_number->setText(number);
}

// Disables the type button but leaves the search button as it is. The menu's actions and the clear
// icon test m_readOnly themselves.
void BuyerIdRow::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_type->setEnabled(!readOnly);
    m_number->setReadOnly(readOnly);
}

void BuyerIdRow::openTypeMenu()
{
    if (m_readOnly)
        return;
    // popup(), not exec(): the menu must not run an event loop of its own.
    m_menu->popup(m_type->mapToGlobal(QPoint(0, m_type->height())));
}

// The rule returns a translation key for the message, or nothing when the number passes. Only the
// number is checked, not the code. A message stays on display until the next call, as neither
// typing nor setCode() removes it.
bool BuyerIdRow::validate()
{
    const std::optional<QString> key = client_form::checkBuyerIdNumber(m_number->text());
    m_error->setText(key ? translate(*key) : QString());
    m_error->setVisible(key.has_value());
    return !key;
}

// isVisible() also depends on the parents, so the result is empty while the row itself is not on
// screen, even after a failed validate().
QString BuyerIdRow::errorText() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

// Safe to repeat, as it only derives from m_code. With code 10 the caption and placeholder read
// "10", the button and prefix "10:"; without one they show the translated "buyerId", "-" and no
// prefix.
void BuyerIdRow::refresh()
{
    const QString label = m_code ? QString::number(*m_code) : translate(QStringLiteral("buyerId"));
    m_caption->setText(label);
    m_number->setPlaceholderText(label);
    m_type->setText(m_code ? QString::number(*m_code) + QLatin1Char(':') : QStringLiteral("-"));
    // Named after what it chooses, as the invoice details name their code box ("Шифра: ID
    // купца"), and the code chosen said in the name: its text is only that code, or "-".
    spoken_name::follow(m_type, [code = m_code] {
        const QString name = spoken_name::joined(translate(QStringLiteral("sifra")), translate(QStringLiteral("buyerId")));
        return code ? name + QStringLiteral(", ") + QString::number(*code) : name;
    });
    // Named by what it holds: the caption over it is only the code.
    spoken_name::follow(m_number, [code = m_code] {
        return translate(QStringLiteral("buyerId") + (code ? QString::number(*code) : QString()));
    });
    m_prefix->setText(m_code ? QString::number(*m_code) + QLatin1Char(':') : QString());
    m_prefix->setVisible(m_code.has_value());
    // Has to follow setText(), because the margin is computed from the prefix's new width.
    placePrefix();
    // An invalid QVariant stands for no code chosen.
    choice_menu::mark(m_menu, m_code ? QVariant(*m_code) : QVariant());
}

// Centres the prefix vertically in the field and reserves room for it, so that typed text starts
// after it. Without a code the margin returns to zero.
void BuyerIdRow::placePrefix()
{
    const int indent = Scale::px(8);
    if (!m_code) {
        m_number->setTextMargins(0, 0, 0, 0);
        return;
    }
    m_prefix->adjustSize();
    m_prefix->move(indent, (m_number->height() - m_prefix->height()) / 2);
    // At scale 1, a prefix 30 pixels wide gives a left margin of 30 + 4 + 2 = 36.
    m_number->setTextMargins(m_prefix->width() + indent / 2 + Scale::px(2), 0, 0, 0);
}

// Only looks at the resize and passes the event on, so the line edit still handles it.
bool BuyerIdRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_number && event->type() == QEvent::Resize)
        placePrefix();
    return QWidget::eventFilter(watched, event);
}
