#include "widgets/alert_dialog.h"

#include "keyboard/dialog_keys.h"
#include "utils/scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr double kWidth = 400;
constexpr double kPadding = 24;

QLabel* makeLabel(const QString& text, const QString& name, int pixelSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Messages often carry texts of other systems (middleware, e-invoice system): never markup.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPixelSize(Scale::fontPx(pixelSize));
    label->setFont(font);
    return label;
}

} // namespace

AlertDialog::AlertDialog(const QString& title, const QString& message, const QString& details, QWidget* parent)
    : QFrame(parent)
    , m_title(makeLabel(title, QStringLiteral("dialogTitle"), 20, this))
    , m_body(new QWidget)
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("dialogCard"));
    setProperty("dialogCard", true);
    setAttribute(Qt::WA_StyledBackground);

    m_message = makeLabel(message, QStringLiteral("dialogMessage"), 16, m_body);
    m_details = makeLabel(details, QStringLiteral("dialogDetails"), 14, m_body);
    m_details->setVisible(!details.isEmpty());
    // Wrapped labels would otherwise claim the height they need at their narrowest, and the body
    // would scroll although it fits; the scroll area sizes them by height-for-width instead.
    m_message->setMinimumSize(1, 1);
    m_details->setMinimumSize(1, 1);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(Scale::px(10));
    bodyLayout->addWidget(m_message);
    bodyLayout->addWidget(m_details);
    bodyLayout->addStretch();

    auto* scroll = new QScrollArea(this);
    // Out of the Tab order, as it shows no focus; a click still gives it the keys that scroll a
    // long message.
    scroll->setFocusPolicy(Qt::ClickFocus);
    scroll->setObjectName(QStringLiteral("dialogBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_body);
    scroll->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);

    // The button's label is the same in every language.
    m_ok->setObjectName(QStringLiteral("dialogOk"));
    m_ok->setProperty("flat", true);
    connect(m_ok, &QPushButton::clicked, this, &AlertDialog::finish);
    m_ok->setDefault(true);
    setFocusProxy(m_ok);
    // Enter and Escape both close the alert: it only informs.
    new DialogKeys(this, [this] { finish(); }, [this] { finish(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Scale::margins(kPadding, kPadding, kPadding, 8));
    layout->setSpacing(Scale::px(16));
    layout->addWidget(m_title);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
}

AlertDialog::~AlertDialog()
{
    // Whoever awaits the alert must not wait forever when it goes away unanswered.
    if (!m_finished) {
        m_finished = true;
        Q_EMIT finished();
    }
}

QString AlertDialog::title() const
{
    return m_title->text();
}

QString AlertDialog::message() const
{
    return m_message->text();
}

QString AlertDialog::details() const
{
    return m_details->isVisibleTo(m_body) ? m_details->text() : QString();
}

QSize AlertDialog::sizeHint() const
{
    const int width = Scale::px(kWidth);
    return { width, heightForWidth(width) };
}

int AlertDialog::heightForWidth(int width) const
{
    // What the texts need at this width; the scroll area's own hint says nothing about them.
    const int inner = std::max(1, width - 2 * Scale::px(kPadding));
    const int spacing = layout()->spacing();
    const QMargins margins = layout()->contentsMargins();
    const int height = margins.top() + m_title->heightForWidth(inner) + spacing
        + m_body->layout()->totalHeightForWidth(inner) + spacing + m_ok->sizeHint().height() + margins.bottom();
    return height;
}

void AlertDialog::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished();
}
