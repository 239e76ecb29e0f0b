/*
 * Builds the box once, with a heading, an article label and three value lines in one column, and a
 * close button beside them. From then on setContent only refills and shows or hides those same
 * labels, so nothing is created or deleted when the values change. The read methods take their
 * answers back from the labels, which are the only store of the content. The close button does not
 * hide the box itself; it only emits closeRequested and leaves the action to the listener.
 */
#include "screens/sales/legacy_value_box.h"

#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* textLabel(const QString& name, int pixelSize, bool bold)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(Scale::fontPx(pixelSize));
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    // Plain text keeps an article name that contains markup characters from being interpreted as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

LegacyValueBox::LegacyValueBox(QWidget* parent)
    : QFrame(parent)
    , m_heading(textLabel(QStringLiteral("echoHeading"), 15, false))
    , m_article(textLabel(QStringLiteral("echoArticle"), 17, true))
    , m_close(new QToolButton)
{
    setObjectName(QStringLiteral("legacyValueBox"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
    grey.setColor(QPalette::WindowText, QColor(0x21, 0x21, 0x21));
    setPalette(grey);
    setMinimumHeight(Scale::px(96));

    // The article name keeps to two lines.
    m_article->setMaximumHeight(m_article->fontMetrics().lineSpacing() * 2 + 2);

    m_close->setObjectName(QStringLiteral("valueBoxClose"));
    m_close->setAutoRaise(true);
    // A click on the close button must not take the keyboard away from the bill entry around the
    // box.
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setIcon(Icons::icon(QStringLiteral("close"), QColor(0x61, 0x61, 0x61), 20));
    m_close->setIconSize(Scale::size(20, 20));
    m_close->setAccessibleName(translate(QStringLiteral("close")));
    connect(m_close, &QToolButton::clicked, this, &LegacyValueBox::closeRequested);

    auto* column = new QVBoxLayout;
    column->setSpacing(Scale::px(2));
    column->addWidget(m_heading);
    column->addWidget(m_article);
    for (int i = 0; i < 3; ++i) {
        QLabel* line = textLabel(QStringLiteral("valueLine"), 16, false);
        m_lines.append(line);
        column->addWidget(line);
    }
    column->addStretch();

    // The labels and the button are created without a parent; installing this grid on the box
    // makes the box their parent and owner.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(Scale::margins(10, 6, 2, 6));
    grid->addLayout(column, 0, 0);
    grid->addWidget(m_close, 0, 1, Qt::AlignTop | Qt::AlignRight);
    grid->setColumnStretch(0, 1);
}

void LegacyValueBox::setContent(const QString& heading, const QString& article, const QList<Line>& lines)
{
    m_heading->setText(heading);
    m_heading->setVisible(!heading.isEmpty());
    m_article->setText(article);
    m_article->setVisible(!article.isEmpty());
    qsizetype shown = 0;
    // Filled lines move up over empty ones: with values "", "5,00" and "", the second line lands
    // in the first label and the other two labels are cleared.
    for (const Line& line : lines) {
        if (line.value.isEmpty() || shown >= m_lines.size())
            continue;
        m_lines[shown]->setText(line.caption + QStringLiteral(": ") + line.value);
        m_lines[shown]->show();
        ++shown;
    }
    for (qsizetype i = shown; i < m_lines.size(); ++i) {
        // Clearing matters as much as hiding, because lines() goes by the text and not by
        // visibility.
        m_lines[i]->clear();
        m_lines[i]->hide();
    }
}

QString LegacyValueBox::heading() const
{
    // isVisibleTo asks whether the label itself was hidden, so the answer is right even while the
    // box is not on screen.
    return m_heading->isVisibleTo(this) ? m_heading->text() : QString();
}

QString LegacyValueBox::article() const
{
    return m_article->isVisibleTo(this) ? m_article->text() : QString();
}

QStringList LegacyValueBox::lines() const
{
    QStringList out;
    for (const QLabel* line : m_lines) {
        if (!line->text().isEmpty())
            out.append(line->text());
    }
    return out;
}
