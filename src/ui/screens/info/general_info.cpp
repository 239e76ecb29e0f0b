#include "screens/info/general_info.h"

#include "localization/theme_applier.h"
#include "screens/info/info_texts.h"
#include "screens/info/package_list.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/formats.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/scale.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr double kLineFontPx = 16;

// "label: value"
QString line(const QString& label, const QString& value, const QString& separator = QStringLiteral(": "))
{
    return label + separator + value;
}

} // namespace

GeneralInfo::GeneralInfo(GeneralInfoData data, InfoSource source, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
    , m_source(std::move(source))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("generalInfo"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(Scale::px(6));
    if (m_source.wsNotifier) {
        if (QObject* notifier = m_source.wsNotifier())
            connect(notifier, SIGNAL(changed()), this, SLOT(refresh()));
    }
    refresh();
}

void GeneralInfo::setData(GeneralInfoData data)
{
    m_data = std::move(data);
    refresh();
}

bool GeneralInfo::_isVpfrEnabled() const
{
    const std::optional<bool> wsMode = m_source.wsValues ? m_source.wsValues().vpfrModeEnabled : std::nullopt;
    return info_texts::isVpfrEnabled(wsMode, m_data.settings);
}

void GeneralInfo::refresh()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const bool vpfr = _isVpfrEnabled();
    addHeading(vpfr ? translate(QStringLiteral("vpfr")) : translate(QStringLiteral("lpfr")));
    if (!m_data.settings) {
        auto* progress = new QProgressBar(this);
        progress->setObjectName(QStringLiteral("settingsProgress"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedHeight(Scale::px(4));
        m_column->addWidget(progress);
    }
    if (m_data.internalStatus && m_data.settings && !vpfr)
        addLocalProcessorCard();
    if (m_data.settings && vpfr)
        addVirtualProcessorCard();
    addEsirCard();
    addDeviceCard();
    m_column->addStretch(1);
}

void GeneralInfo::addHeading(const QString& text)
{
    auto* heading = new QLabel(text, this);
    heading->setObjectName(QStringLiteral("infoHeading"));
    QFont font = heading->font();
    font.setPixelSize(Scale::fontPx(22));
    font.setBold(true);
    heading->setFont(font);
    m_column->addWidget(heading);
}

QWidget* GeneralInfo::addCard()
{
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("infoCard"));
    card->setAutoFillBackground(true);
    QPalette palette = card->palette();
    palette.setColor(QPalette::Window, theme_applier::activeTheme().cardColor);
    card->setPalette(palette);
    card->setFrameShape(QFrame::StyledPanel);
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(Scale::px(12), Scale::px(10), Scale::px(12), Scale::px(10));
    lines->setSpacing(Scale::px(2));
    m_column->addWidget(card);
    return card;
}

void GeneralInfo::addLine(QWidget* card, const QString& text, const QColor& color)
{
    auto* label = new QLabel(text, card);
    label->setObjectName(QStringLiteral("infoLine"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPixelSize(Scale::fontPx(kLineFontPx));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    card->layout()->addWidget(label);
}

void GeneralInfo::addEmptyLine(QWidget* card)
{
    addLine(card, QString());
}

void GeneralInfo::addPackagesLine(
    QWidget* card, const QString& text, const QString& listTitle, const QList<Json>& packages)
{
    if (packages.isEmpty()) {
        addLine(card, text);
        return;
    }
    auto* row = new QWidget(card);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    addLine(row, text);
    row->findChild<QLabel*>()->setWordWrap(false);
    auto* search = new QToolButton(row);
    search->setObjectName(QStringLiteral("showPackages"));
    search->setIcon(Icons::icon(QStringLiteral("search"), theme_applier::activeTheme().iconColor));
    search->setToolTip(listTitle);
    connect(search, &QToolButton::clicked, this,
        [this, listTitle, packages] { _showPackages(listTitle, packages); });
    layout->addWidget(search);
    layout->addStretch(1);
    card->layout()->addWidget(row);
}

void GeneralInfo::addPinBlock(QWidget* card, const QString& buttonText)
{
    if (!info_texts::pinRequired(m_data.internalStatus, DataService::instance().lpfrStatus))
        return;
    addEmptyLine(card);
    auto* button = new QPushButton(buttonText, card);
    button->setObjectName(QStringLiteral("pinRequired"));
    connect(button, &QPushButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->pushNamed(QStringLiteral("cardPin"));
    });
    static_cast<QVBoxLayout*>(card->layout())->addWidget(button, 0, Qt::AlignHCenter);
    addEmptyLine(card);
}

void GeneralInfo::addLocalProcessorCard()
{
    const InternalStatus& status = *m_data.internalStatus;
    const WsStatusValues ws = m_source.wsValues ? m_source.wsValues() : WsStatusValues {};
    QWidget* card = addCard();
    addLine(card, line(translate(QStringLiteral("lpfrVersion")), info_texts::lpfrVersion(status)));
    addEmptyLine(card);
    if (!status.serialNumber) {
        addLine(card, translate(QStringLiteral("secureElementNotAvailable")),
            theme_applier::activeTheme().colorScheme.error);
    } else {
        const QStringList parts { *status.serialNumber, status.businessName.value_or(QString()),
            status.shopName.value_or(QString()), status.address.value_or(QString()),
            status.city.value_or(QString()), status.tin.value_or(QString()) };
        addLine(card,
            line(translate(QStringLiteral("secureElement")),
                parts.join(QStringLiteral(", ")) + QStringLiteral(", ")
                    + translate(QStringLiteral("validFrom")).toLower() + QStringLiteral(": ")
                    + info_texts::date(status.certificateNotValidBefore) + QLatin1Char(' ')
                    + translate(QStringLiteral("to")).toLower() + QLatin1Char(' ')
                    + info_texts::date(status.certificateNotValidAfter)));
    }
    addEmptyLine(card);
    if (status.serialNumber) {
        addPackagesLine(card,
            line(translate(QStringLiteral("secureElementOutgoingPackages")),
                QString::number(ws.taxCoreQueueSize), QStringLiteral(":  ")),
            translate(QStringLiteral("secureElementOutgoingPackagesList")),
            status.outgoingPackages.value_or(QList<Json> {}));
    }
    if (status.failedPackages) {
        addPackagesLine(card,
            line(translate(QStringLiteral("secureElementFailedPackages")),
                QString::number(status.failedPackages->size()), QStringLiteral(":  ")),
            translate(QStringLiteral("secureElementFailedPackagesList")), *status.failedPackages);
    }
    if (status.serialNumber)
        addLine(card,
            line(translate(QStringLiteral("secureElementAmountSum")),
                getDoubleInPriceFormat(ws.secureElementAmountSum), QStringLiteral(":  ")));
    addPinBlock(card, translate(QStringLiteral("cardPinRequired")));
}

void GeneralInfo::addVirtualProcessorCard()
{
    const Json& settings = *m_data.settings;
    QWidget* card = addCard();
    if (settings.is_object() && settings.contains("vpfrCertificateSerialNumber")) {
        QStringList parts;
        for (const char* key : { "vpfrCertificateSerialNumber", "vpfrCertificateBusinessName",
                 "vpfrCertificateShopName", "vpfrCertificateAddress", "vpfrCertificateCity" })
            parts << info_texts::mapText(settings, key);
        addLine(card,
            line(translate(QStringLiteral("certificate")),
                parts.join(QStringLiteral(", ")) + QStringLiteral(", ")
                    + translate(QStringLiteral("validFrom")).toLower() + QStringLiteral(": ")
                    + info_texts::settingsDate(settings, "vpfrCertificateValidFrom") + QLatin1Char(' ')
                    + translate(QStringLiteral("to")).toLower() + QLatin1Char(' ')
                    + info_texts::settingsDate(settings, "vpfrCertificateValidTo")));
    } else {
        addLine(card, translate(QStringLiteral("certificateNotAvailable")),
            theme_applier::activeTheme().colorScheme.error);
    }
    addPinBlock(card, translate(QStringLiteral("pakRequired")));
}

void GeneralInfo::addEsirCard()
{
    addHeading(translate(QStringLiteral("esir")));
    const DataService& state = DataService::instance();
    if (!state.deviceData || !state.deviceData->is_object() || !state.deviceData->contains("posId"))
        return;
    const WsStatusValues ws = m_source.wsValues ? m_source.wsValues() : WsStatusValues {};
    QWidget* card = addCard();
    addLine(card,
        line(translate(QStringLiteral("esirVersion")),
            info_texts::esirVersion(state.esirNr(), state.versionCode(), state.branch())));
    addLine(card, line(translate(QStringLiteral("esirNr")), state.esirNr()));
    addEmptyLine(card);
    addLine(card, line(translate(QStringLiteral("syncQueueSize")), QString::number(ws.syncQueueSize)));
}

void GeneralInfo::addDeviceCard()
{
    addHeading(translate(QStringLiteral("device")));
    QWidget* card = addCard();
    const DataService& state = DataService::instance();
    if (state.authData) {
        addLine(card,
            line(translate(QStringLiteral("deviceName")),
                state.authData->profile.deviceName.value_or(QString())));
        addLine(card,
            line(translate(QStringLiteral("deviceModel")),
                state.authData->profile.deviceModel.value_or(QString())));
    }
    if (m_data.device) {
        addLine(card,
            line(translate(QStringLiteral("serialNumber")),
                info_texts::mapText(*m_data.device, "serialNumber")));
        addLine(card, line(translate(QStringLiteral("info")), info_texts::mapText(*m_data.device, "info")));
    }
    addLine(card, screenLine());
    m_screen = card->findChildren<QLabel*>(QStringLiteral("infoLine")).last();
}

QString GeneralInfo::screenLine() const
{
    const QWidget* frame = window();
    return line(translate(QStringLiteral("screen")),
        info_texts::screenSize(frame->width(), frame->height(), frame->devicePixelRatioF()));
}

void GeneralInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    if (m_screen)
        m_screen->setText(screenLine());
}

bool GeneralInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize && m_screen)
        m_screen->setText(screenLine());
    return QWidget::eventFilter(watched, event);
}

void GeneralInfo::_showPackages(const QString& title, const QList<Json>& packages)
{
    myModal(this, new PackageList(title, packages, window()->height()));
}

QStringList GeneralInfo::texts() const
{
    QStringList texts;
    for (const QWidget* widget : findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(this))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QPushButton*>(widget))
            texts << button->text();
    }
    return texts;
}
