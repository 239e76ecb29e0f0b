/*
 * Shows one of two built-in Markdown texts in a read-only browser. The script is chosen from the
 * active locale when the widget is constructed, so a card that is already open keeps its text if
 * the locale changes. Escape closes the settings page that contains the card.
 */
#include "screens/settings/warranty_card.h"

#include "keyboard/escape_route.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/settings/settings_page.h"
#include "utils/scale.h"

#include <QKeyEvent>

namespace {

// The pieces are joined by the compiler into one string. A piece that breaks off in mid-sentence
// must end with a space, or two words run together; the empty lines (two line breaks) separate the
// Markdown paragraphs and lists. A change of terms here must be made in the Cyrillic text as well.
const char* const kLatin
    = "# Garantni list\n\n"
      "Proizvod ima propisane, odnosno deklarisane karakteristike kvaliteta. Garantni rok iznosi "
      "12 meseci od dana kupovine za uređaje na koje se garancija odnosi, 6 meseci za bateriju i "
      "6 meseci za punjač.\n\n"
      "Korisnik ima pravo na garanciju:\n\n"
      "- ako je uređaj korišćen prema uputstvu;\n"
      "- ako na uređaju nema mehaničkih oštećenja, niti je kvar nastao usled mehaničkog oštećenja "
      "pri rukovanju;\n"
      "- ako uređaj nije otvaran niti popravljan od strane neovlašćenog lica.\n\n"
      "Garancija ne važi:\n\n"
      "- u slučaju više sile (požar, udar groma, poplava, pad napona i slično);\n"
      "- ako nisu poštovana uputstva za instalaciju ili upotrebu;\n"
      "- ako su na uređaj instalirane aplikacije koje proizvođač nije odobrio;\n"
      "- ako je korišćen potrošni materijal ili prateća oprema (kablovi i slično) koju nije "
      "isporučio ovlašćeni servis po preporuci proizvođača.\n\n"
      "Na prava potrošača primenjuju se odredbe Zakona o zaštiti potrošača, članovi 20 do 32, i "
      "Zakona o obligacionim odnosima, članovi 501 do 507.\n\n"
      "**Neovlašćene intervencije na fiskalnim uređajima koje utvrdi ovlašćeno servisno osoblje "
      "dovode do oduzimanja fiskalnog uređaja i prijave vlasnika Poreskoj upravi, u skladu sa "
      "zakonom Republike Srbije.**\n";

// The same text, paragraph by paragraph, in Cyrillic. The periods (12 months for the device, 6 for
// battery and charger) and the cited articles have to match the Latin text.
const char* const kCyrillic
    = "# Гарантни лист\n\n"
      "Производ има прописане, односно декларисане карактеристике квалитета. Гарантни рок износи "
      "12 месеци од дана куповине за уређаје на које се гаранција односи, 6 месеци за батерију и "
      "6 месеци за пуњач.\n\n"
      "Корисник има право на гаранцију:\n\n"
      "- ако је уређај коришћен према упутству;\n"
      "- ако на уређају нема механичких оштећења, нити је квар настао услед механичког оштећења "
      "при руковању;\n"
      "- ако уређај није отваран нити поправљан од стране неовлашћеног лица.\n\n"
      "Гаранција не важи:\n\n"
      "- у случају више силе (пожар, удар грома, поплава, пад напона и слично);\n"
      "- ако нису поштована упутства за инсталацију или употребу;\n"
      "- ако су на уређај инсталиране апликације које произвођач није одобрио;\n"
      "- ако је коришћен потрошни материјал или пратећа опрема (каблови и слично) коју није "
      "испоручио овлашћени сервис по препоруци произвођача.\n\n"
      "На права потрошача примењују се одредбе Закона о заштити потрошача, чланови 20 до 32, и "
      "Закона о облигационим односима, чланови 501 до 507.\n\n"
      "**Неовлашћене интервенције на фискалним уређајима које утврди овлашћено сервисно особље "
      "доводе до одузимања фискалног уређаја и пријаве власника Пореској управи, у складу са "
      "законом Републике Србије.**\n";

} // namespace

WarrantyCard::WarrantyCard(QWidget* parent)
    : QTextBrowser(parent)
{
    escape_route::onEscape(this, [this] {
        SettingsPage::closeContaining(this);
        return true;
    });
    setObjectName(QStringLiteral("warrantyCard"));
    // A click on a link must not make the browser leave the card for another document.
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
    // The margins belong to the viewport and not to the document, so they stay in place while the
    // text scrolls.
    setViewportMargins(Scale::px(20), Scale::px(20), Scale::px(20), Scale::px(20));
    // Both Serbian locales have the country code "RS".
    const Localization* localization = Localization::active();
    // With no active localization the default locale decides, so the card always has a text.
    const AppLocale locale = localization ? localization->locale() : defaultLocale();
    setMarkdown(markdown(locale.country == QLatin1String("RS")));
}

QString WarrantyCard::markdown(bool cyrillic)
{
    // The literals are read as UTF-8, so this source has to be saved in that encoding.
    return QString::fromUtf8(cyrillic ? kCyrillic : kLatin);
}

