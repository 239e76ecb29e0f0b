/*
 * Builds the headings, cards and lines of the info page once and afterwards just changes their
 * texts, colours and visibility. The values come from three places: the data handed in by the
 * owner, the status values pushed by the middleware, and the application state in DataService.
 * Construction, new data, the notifier's signal and a language change all end in refresh(), which
 * decides between the local and the virtual processor card and then fills each part. The screen
 * line is also updated separately, by an event filter on the window that holds the page.
 */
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

// A label that already has the colour is left alone, so repeated refreshes cause no needless
// palette changes.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    if (palette.color(QPalette::WindowText) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// ", valid from: <from> to <to>" of a certificate line.
QString validity(const QString& from, const QString& to)
{
    return QStringLiteral(", ") + translate(QStringLiteral("validFrom")).toLower() + QStringLiteral(": ") + from
        + QLatin1Char(' ') + translate(QStringLiteral("to")).toLower() + QLatin1Char(' ') + to;
}

} // namespace

// Each add call appends to the column or card at once, so the order of these calls is the order on
// screen. The gap labels never get a text here and serve as blank lines between groups.
GeneralInfo::GeneralInfo(GeneralInfoData data, InfoSource source, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
    , m_source(std::move(source))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("generalInfo"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(Scale::px(6));

    // Made once, in reading order; refresh() fills them in.
    m_fiscalHeading = addHeading();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("settingsProgress"));
    // A range of 0 to 0 makes the bar a busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(Scale::px(4));
    m_column->addWidget(m_progress);

    m_localCard = addCard();
    m_lpfrVersion = addLine(m_localCard);
    m_localGap1 = addLine(m_localCard);
    m_secureElement = addLine(m_localCard);
    m_localGap2 = addLine(m_localCard);
    m_outgoing = addPackagesLine(m_localCard);
    m_failed = addPackagesLine(m_localCard);
    m_amountSum = addLine(m_localCard);
    m_localPinGap1 = addLine(m_localCard);
    m_localPin = addPinButton(m_localCard);
    m_localPinGap2 = addLine(m_localCard);

    m_virtualCard = addCard();
    m_certificate = addLine(m_virtualCard);
    m_virtualPinGap1 = addLine(m_virtualCard);
    m_virtualPin = addPinButton(m_virtualCard);
    m_virtualPinGap2 = addLine(m_virtualCard);

    m_esirHeading = addHeading();
    m_esirCard = addCard();
    m_esirVersion = addLine(m_esirCard);
    m_esirNr = addLine(m_esirCard);
    m_esirGap = addLine(m_esirCard);
    m_syncQueueSize = addLine(m_esirCard);

    m_deviceHeading = addHeading();
    // Kept as a local because this card is never hidden as a whole; the other cards are members so
    // that a refresh can show or hide them.
    QFrame* deviceCard = addCard();
    m_deviceName = addLine(deviceCard);
    m_deviceModel = addLine(deviceCard);
    m_serialNumber = addLine(deviceCard);
    m_deviceInfo = addLine(deviceCard);
    m_screen = addLine(deviceCard);
    // Takes up the spare height, so the cards stay together at the top.
    m_column->addStretch(1);

    // The title and list are read at the moment of the click, so the sheet shows what the latest
    // refresh stored.
    connect(m_outgoing.search, &QToolButton::clicked, this,
        [this] { _showPackages(m_outgoing.listTitle, m_outgoing.packages); });
    connect(m_failed.search, &QToolButton::clicked, this,
        [this] { _showPackages(m_failed.listTitle, m_failed.packages); });

    // Connected by name because the notifier is a plain QObject here: it needs a signal changed(),
    // and refresh() must remain a slot.
    if (m_source.wsNotifier) {
        if (QObject* notifier = m_source.wsNotifier())
            connect(notifier, SIGNAL(changed()), this, SLOT(refresh()));
    }
    // Has to come after all widgets exist, since it writes to each of them without a null check.
    refresh();
}

void GeneralInfo::setData(GeneralInfoData data)
{
    m_data = std::move(data);
    refresh();
}

// Collects the two inputs of the decision, the pushed mode (none without a status source) and the
// loaded settings; the choice between them is made in info_texts.
bool GeneralInfo::_isVpfrEnabled() const
{
    const std::optional<bool> wsMode = m_source.wsValues ? m_source.wsValues().vpfrModeEnabled : std::nullopt;
    return info_texts::isVpfrEnabled(wsMode, m_data.settings);
}

void GeneralInfo::refresh()
{
    const bool vpfr = _isVpfrEnabled();
    const WsStatusValues ws = m_source.wsValues ? m_source.wsValues() : WsStatusValues {};
    m_fiscalHeading->setText(translate(vpfr ? QStringLiteral("vpfr") : QStringLiteral("lpfr")));
    m_progress->setVisible(!m_data.settings);
    // At most one processor card shows. Without settings both stay hidden and the progress bar
    // runs; with settings and virtual mode the virtual card shows; with settings and local mode
    // the local card shows, but not before the internal status is there. The conditions also
    // protect the two methods, which dereference these optionals once told to show.
    refreshLocalProcessorCard(m_data.internalStatus && m_data.settings && !vpfr, ws);
    refreshVirtualProcessorCard(m_data.settings && vpfr);
    refreshEsirCard(ws);
    refreshDeviceCard();
}

QLabel* GeneralInfo::addHeading()
{
    auto* heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("infoHeading"));
    // Long headings ("… (LPFR)") wrap rather than being cut in a narrow body.
    heading->setWordWrap(true);
    QFont font = heading->font();
    font.setPixelSize(Scale::fontPx(22));
    font.setBold(true);
    heading->setFont(font);
    m_column->addWidget(heading);
    return heading;
}

// The card's layout must stay a QVBoxLayout: addPinButton casts it to that type.
QFrame* GeneralInfo::addCard()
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

// The line starts out black; a refresh may turn it to the error colour and has to set it back
// itself.
QLabel* GeneralInfo::addLine(QFrame* card)
{
    auto* label = new QLabel(card);
    label->setObjectName(QStringLiteral("infoLine"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPixelSize(Scale::fontPx(kLineFontPx));
    label->setFont(font);
    setTextColor(label, Qt::black);
    card->layout()->addWidget(label);
    return label;
}

// Builds a text with a search button beside it, inside a row widget so that both can be hidden
// together. The list and its title are filled in later by setPackagesLine().
GeneralInfo::PackagesLine GeneralInfo::addPackagesLine(QFrame* card)
{
    PackagesLine result;
    result.row = new QWidget(card);
    auto* layout = new QHBoxLayout(result.row);
    layout->setContentsMargins(0, 0, 0, 0);
    result.text = new QLabel(result.row);
    result.text->setObjectName(QStringLiteral("infoLine"));
    result.text->setWordWrap(true);
    result.text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = result.text->font();
    font.setPixelSize(Scale::fontPx(kLineFontPx));
    result.text->setFont(font);
    setTextColor(result.text, Qt::black);
    result.search = new QToolButton(result.row);
    result.search->setObjectName(QStringLiteral("showPackages"));
    result.search->setIcon(Icons::icon(QStringLiteral("search"), theme_applier::activeTheme().iconColor));
    // The text takes the row (a wrapping label squeezed to its hint would break after the colon).
    layout->addWidget(result.text, 1);
    layout->addWidget(result.search, 0, Qt::AlignTop);
    card->layout()->addWidget(result.row);
    return result;
}

QPushButton* GeneralInfo::addPinButton(QFrame* card)
{
    auto* button = new QPushButton(card);
    button->setObjectName(QStringLiteral("pinRequired"));
    connect(button, &QPushButton::clicked, this, [this] {
        // The navigator is looked up at the click, not when the button is built; if there is none,
        // the click does nothing.
        if (Navigator* navigator = Navigator::of(this))
            navigator->pushNamed(QStringLiteral("cardPin"));
    });
    // The cast is needed because QLayout::addWidget() takes no alignment.
    static_cast<QVBoxLayout*>(card->layout())->addWidget(button, 0, Qt::AlignHCenter);
    return button;
}

// The text is updated even for a hidden line, so it is current when the line is shown again.
void GeneralInfo::setLine(QLabel* label, const QString& text, bool shown)
{
    if (label->text() != text)
        label->setText(text);
    label->setVisible(shown);
}

void GeneralInfo::setPackagesLine(
    PackagesLine& line, const QString& text, const QString& listTitle, const QList<Json>& packages, bool shown)
{
    setLine(line.text, text);
    line.packages = packages;
    line.listTitle = listTitle;
    line.search->setToolTip(listTitle);
    line.search->setAccessibleName(listTitle);
    // The button depends on the list alone and the row on `shown`, so a row can show its number
    // without offering a list.
    line.search->setVisible(!packages.isEmpty());
    line.row->setVisible(shown);
}

void GeneralInfo::refreshLocalProcessorCard(bool shown, const WsStatusValues& ws)
{
    m_localCard->setVisible(shown);
    // Stops before the dereference below, which needs an internal status.
    if (!shown)
        return;
    const InternalStatus& status = *m_data.internalStatus;
    const bool serial = status.serialNumber.has_value();
    setLine(m_lpfrVersion, line(translate(QStringLiteral("lpfrVersion")), info_texts::lpfrVersion(status)));
    // A missing serial number stands for a missing secure element: the line then holds a message
    // in the error colour, and the outgoing packages and the amount are hidden.
    if (!serial) {
        setLine(m_secureElement, translate(QStringLiteral("secureElementNotAvailable")));
        setTextColor(m_secureElement, theme_applier::activeTheme().colorScheme.error);
    } else {
        // Absent values become empty strings and keep their place between the commas: serial
        // number "S1" and city "C" alone give "S1, , , , C, ".
        const QStringList parts { *status.serialNumber, status.businessName.value_or(QString()),
            status.shopName.value_or(QString()), status.address.value_or(QString()),
            status.city.value_or(QString()), status.tin.value_or(QString()) };
        setLine(m_secureElement,
            line(translate(QStringLiteral("secureElement")),
                parts.join(QStringLiteral(", "))
                    + validity(info_texts::date(status.certificateNotValidBefore),
                        info_texts::date(status.certificateNotValidAfter))));
        // The same label is used for both cases, so the error colour of an earlier refresh must be
        // undone.
        setTextColor(m_secureElement, Qt::black);
    }
    // The number comes from the pushed status values but the list from the loaded internal status,
    // so they can differ for a while: a pushed 3 with no list yet shows 3 and no search button.
    setPackagesLine(m_outgoing,
        line(translate(QStringLiteral("secureElementOutgoingPackages")), QString::number(ws.taxCoreQueueSize),
            QStringLiteral(":  ")),
        translate(QStringLiteral("secureElementOutgoingPackagesList")),
        status.outgoingPackages.value_or(QList<Json> {}), serial);
    // Here number and list have the same origin. An absent list hides the row; an empty one shows
    // 0 without a search button.
    setPackagesLine(m_failed,
        line(translate(QStringLiteral("secureElementFailedPackages")),
            QString::number(status.failedPackages ? status.failedPackages->size() : 0), QStringLiteral(":  ")),
        translate(QStringLiteral("secureElementFailedPackagesList")), status.failedPackages.value_or(QList<Json> {}),
        status.failedPackages.has_value());
    setLine(m_amountSum,
        line(translate(QStringLiteral("secureElementAmountSum")), getDoubleInPriceFormat(ws.secureElementAmountSum),
            QStringLiteral(":  ")),
        serial);
    // The button and the blank lines around it appear and vanish together, so no empty space stays
    // behind when no PIN is needed.
    const bool pin = info_texts::pinRequired(m_data.internalStatus, DataService::instance().lpfrStatus);
    m_localPinGap1->setVisible(pin);
    m_localPin->setText(translate(QStringLiteral("cardPinRequired")));
    m_localPin->setVisible(pin);
    m_localPinGap2->setVisible(pin);
}

void GeneralInfo::refreshVirtualProcessorCard(bool shown)
{
    m_virtualCard->setVisible(shown);
    if (!shown)
        return;
    const Json& settings = *m_data.settings;
    // Settings that are not an object, or lack the serial number key, count as having no
    // certificate.
    if (settings.is_object() && settings.contains("vpfrCertificateSerialNumber")) {
        QStringList parts;
        for (const char* key : { "vpfrCertificateSerialNumber", "vpfrCertificateBusinessName",
                 "vpfrCertificateShopName", "vpfrCertificateAddress", "vpfrCertificateCity" })
            parts << info_texts::mapText(settings, key);
        setLine(m_certificate,
            line(translate(QStringLiteral("certificate")),
                parts.join(QStringLiteral(", "))
                    + validity(info_texts::settingsDate(settings, "vpfrCertificateValidFrom"),
                        info_texts::settingsDate(settings, "vpfrCertificateValidTo"))));
        setTextColor(m_certificate, Qt::black);
    } else {
        setLine(m_certificate, translate(QStringLiteral("certificateNotAvailable")));
        setTextColor(m_certificate, theme_applier::activeTheme().colorScheme.error);
    }
    // Uses the same test as the local card; the two cards differ in the text on the button.
    const bool pin = info_texts::pinRequired(m_data.internalStatus, DataService::instance().lpfrStatus);
    m_virtualPinGap1->setVisible(pin);
    m_virtualPin->setText(translate(QStringLiteral("pakRequired")));
    m_virtualPin->setVisible(pin);
    m_virtualPinGap2->setVisible(pin);
}

void GeneralInfo::refreshEsirCard(const WsStatusValues& ws)
{
    m_esirHeading->setText(translate(QStringLiteral("esir")));
    const DataService& state = DataService::instance();
    // The card needs device data with a "posId"; without it the heading stays and stands alone.
    const bool shown = state.deviceData && state.deviceData->is_object() && state.deviceData->contains("posId");
    m_esirCard->setVisible(shown);
    if (!shown)
        return;
    setLine(m_esirVersion,
        line(translate(QStringLiteral("esirVersion")),
            info_texts::esirVersion(state.esirNr(), state.versionCode(), state.branch())));
    setLine(m_esirNr, line(translate(QStringLiteral("esirNr")), state.esirNr()));
    setLine(m_syncQueueSize, line(translate(QStringLiteral("syncQueueSize")), QString::number(ws.syncQueueSize)));
}

// The lines depend on separate sources: name and model need the login data, serial number and info
// need the loaded device, and the screen line always shows. One pair can therefore be visible
// without the other.
void GeneralInfo::refreshDeviceCard()
{
    m_deviceHeading->setText(translate(QStringLiteral("device")));
    const DataService& state = DataService::instance();
    const bool auth = state.authData.has_value();
    setLine(m_deviceName,
        line(translate(QStringLiteral("deviceName")),
            auth ? state.authData->profile.deviceName.value_or(QString()) : QString()),
        auth);
    setLine(m_deviceModel,
        line(translate(QStringLiteral("deviceModel")),
            auth ? state.authData->profile.deviceModel.value_or(QString()) : QString()),
        auth);
    const bool device = m_data.device.has_value();
    setLine(m_serialNumber,
        line(translate(QStringLiteral("serialNumber")),
            device ? info_texts::mapText(*m_data.device, "serialNumber") : QString()),
        device);
    setLine(m_deviceInfo,
        line(translate(QStringLiteral("info")), device ? info_texts::mapText(*m_data.device, "info") : QString()),
        device);
    setLine(m_screen, screenLine());
}

QString GeneralInfo::screenLine() const
{
    // Measures the top-level window, not this widget, which is why its size changes have to be
    // watched separately.
    const QWidget* frame = window();
    return line(translate(QStringLiteral("screen")),
        info_texts::screenSize(frame->width(), frame->height(), frame->devicePixelRatioF()));
}

void GeneralInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page may sit in another window than at its last showing. The filter then moves along, so
    // a single window is watched at a time.
    if (m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    // The constructor's refresh may have run before the page was placed in its window, so the size
    // is read again now.
    setLine(m_screen, screenLine());
}

bool GeneralInfo::eventFilter(QObject* watched, QEvent* event)
{
    // The window already has its new size when the resize event is delivered. The event is
    // observed and still passed on.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        setLine(m_screen, screenLine());
    return QWidget::eventFilter(watched, event);
}

void GeneralInfo::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // All the texts are translated while refreshing, so this is enough to switch the language.
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void GeneralInfo::_showPackages(const QString& title, const QList<Json>& packages)
{
    myModal(this, new PackageList(title, packages, window()->height()));
}

QStringList GeneralInfo::texts() const
{
    QStringList texts;
    // Children are found in the order they were created, which matches the reading order set up in
    // the constructor. Visible gap labels contribute empty strings, and the search buttons are
    // left out since they are tool buttons.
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
