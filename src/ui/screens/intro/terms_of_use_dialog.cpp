#include "screens/intro/terms_of_use_dialog.h"

#include "screens/help/help_navigation.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/env.h"
#include "utils/scale.h"
#include "widgets/primitives/dialog_keys.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
    , m_link(new QPushButton(this))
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
    m_text->setFixedWidth(Scale::px(400));
    // The link is a control of its own: inside the text it took one Tab more one way than the other.
    m_link->setObjectName(QStringLiteral("termsOfUseLink"));
    m_link->setFlat(true);
    m_link->setCursor(Qt::PointingHandCursor);
    QFont linkFont = m_link->font();
    linkFont.setUnderline(true);
    m_link->setFont(linkFont);
    m_link->setStyleSheet(QStringLiteral("color: #2196F3; padding-left: 0; padding-right: 0;"));
    // Only a web address is handed to the browser; without a documentation address nothing opens.
    connect(m_link, &QPushButton::clicked, this,
            [] { startDetached(helpNavigation(termsAddress()), QStringLiteral("terms of use link")); });

    m_accept->setObjectName(QStringLiteral("termsOfUseButton"));
    m_accept->setMinimumHeight(Scale::px(50));
    m_accept->setStyleSheet(QStringLiteral("border-radius: %1px;").arg(Scale::px(5)));
    connect(m_accept, &QPushButton::clicked, this, &TermsOfUseDialog::acceptRequested);
    m_accept->setDefault(true);
    setFocusProxy(m_accept);
    // Enter accepts; the terms cannot be dismissed, so Escape does nothing.
    new DialogKeys(this, [this] { m_accept->click(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Scale::margins(24, 24, 24, 16));
    layout->setSpacing(Scale::px(16));
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    layout->addWidget(m_link, 0, Qt::AlignLeft);
    layout->addWidget(m_accept);
    retranslate();
}

void TermsOfUseDialog::retranslate()
{
    m_title->setText(translate(QStringLiteral("termsOfUseTitle")));
    m_text->setText(translate(QStringLiteral("termsOfUseInfo")));
    m_link->setText(translate(QStringLiteral("termsOfUseLink")));
    m_accept->setText(translate(QStringLiteral("termsOfUseButton")));
}

void TermsOfUseDialog::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TermsOfUseDialog::setBusy(bool busy)
{
    m_accept->setEnabled(!busy);
}
