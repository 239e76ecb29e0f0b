/*
 * Shows the terms card and reports the accept press through a signal, leaving it to the receiver
 * to act and to close the card. The accept button and the Enter key both end in the button's
 * click, so setBusy blocks both by disabling it. The link is opened by openTerms, reached by mouse
 * through the label's signal and by keyboard through eventFilter. retranslate sets the texts, at
 * construction and again on a language change.
 */
#include "screens/intro/terms_of_use_dialog.h"

#include "keyboard/dialog_keys.h"
#include "keyboard/escape_route.h"
#include "localization/theme_applier.h"
#include "screens/help/help_navigation.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/env.h"
#include "utils/scale.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The page name is appended to the base as it stands, so the base has to bring its own closing
// slash: "docs/" gives "docs/uslovi-koriscenja.html". An unset and an empty base both give an
// empty address.
QString TermsOfUseDialog::termsAddress()
{
    const auto base = Env::value(QStringLiteral("MW_DOC_URL"));
    if (!base || base->isEmpty())
        return {};
    return *base + QStringLiteral("uslovi-koriscenja.html");
}

TermsOfUseDialog::TermsOfUseDialog(QWidget* parent)
    : QFrame(parent)
    , m_title(new QLabel(this))
    , m_text(new QLabel(this))
    , m_accept(new QPushButton(this))
{
    setObjectName(QStringLiteral("termsOfUseDialog"));
    setAutoFillBackground(true);
    setFixedWidth(Scale::px(450));

    m_title->setObjectName(QStringLiteral("termsOfUseTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(Scale::fontPx(22));
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);

    m_text->setObjectName(QStringLiteral("termsOfUseText"));
    m_text->setWordWrap(true);
    // Fits inside the card: at a scale of 1, 450 less the two side margins of 24 leaves 402.
    // Change the three numbers together.
    m_text->setFixedWidth(Scale::px(400));
    m_text->setTextFormat(Qt::RichText);
    // The keyboard meets the text as one stop that stands for its link, and Enter or Space opens it:
    // left to the label, Tab would step through the link one way and not the other.
    m_text->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_text->setFocusPolicy(Qt::StrongFocus);
    // The filter lets the card see the label's key presses before the label does.
    m_text->installEventFilter(this);
    m_text->setStyleSheet(QStringLiteral("QLabel { border: %1px solid transparent; } QLabel:focus { border-color: %2; }")
                              .arg(Scale::px(2))
                              .arg(theme_applier::focusRingColour(theme_applier::activeTheme()).name()));
    // Only a web address is handed to the browser; without a documentation address nothing opens.
    connect(m_text, &QLabel::linkActivated, this, &TermsOfUseDialog::openTerms);

    m_accept->setObjectName(QStringLiteral("termsOfUseButton"));
    m_accept->setMinimumHeight(Scale::px(50));
    m_accept->setStyleSheet(QStringLiteral("border-radius: %1px;").arg(Scale::px(5)));
    connect(m_accept, &QPushButton::clicked, this, &TermsOfUseDialog::acceptRequested);
    m_accept->setDefault(true);
    // Focus given to the card lands on the accept button.
    setFocusProxy(m_accept);
    // Enter accepts; the terms cannot be dismissed, so Escape does nothing.
    new DialogKeys(this, [this] { m_accept->click(); });
    escape_route::refuse(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Scale::margins(24, 24, 24, 16));
    layout->setSpacing(Scale::px(16));
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    layout->addWidget(m_accept);
    retranslate();
}

// The address is read afresh on each use; the "terms" target in the label's markup only makes the
// link clickable and is not passed on.
void TermsOfUseDialog::openTerms()
{
    startDetached(helpNavigation(termsAddress()), QStringLiteral("terms of use link"));
}

// Repeats of a held key are consumed without opening the page again. Other keys, Tab among them,
// go on to the label.
bool TermsOfUseDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
            if (!key->isAutoRepeat())
                openTerms();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// The label shows rich text, so the translations are escaped first; a "<" or "&" in one of them
// would otherwise be read as markup.
void TermsOfUseDialog::retranslate()
{
    m_title->setText(translate(QStringLiteral("termsOfUseTitle")));
    m_text->setText(translate(QStringLiteral("termsOfUseInfo")).toHtmlEscaped() + QStringLiteral(" ")
                    + QStringLiteral("<a href=\"terms\" style=\"color:#2196F3; text-decoration:underline;\">")
                    + translate(QStringLiteral("termsOfUseLink")).toHtmlEscaped() + QStringLiteral("</a>"));
    m_accept->setText(translate(QStringLiteral("termsOfUseButton")));
    // A screen reader announces the label by its link, which is what Enter acts on, and gets the
    // full text as the description.
    m_text->setAccessibleName(translate(QStringLiteral("termsOfUseLink")));
    m_text->setAccessibleDescription(translate(QStringLiteral("termsOfUseInfo")));
}

void TermsOfUseDialog::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Clicking a disabled button by code does nothing either, so this also stops Enter.
void TermsOfUseDialog::setBusy(bool busy)
{
    m_accept->setEnabled(!busy);
}
