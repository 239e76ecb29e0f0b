#include "screens/invoice/print_road_seams.h"

#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "widgets/placeholder_page.h"

namespace {

// A sheet with the name of the dialog that is not built yet; it never goes on with the road.
QCoro::Task<void> placeholderSheet(QPointer<QWidget> context, QString name)
{
    auto* page = new PlaceholderPage(name, QString());
    page->setObjectName(QStringLiteral("placeholder_") + name);
    co_await myModal(context, page);
}

QCoro::Task<std::optional<InstantPaymentMethod>> noInstantPayment(QPointer<QWidget> context)
{
    AlertOptions options;
    options.context = context;
    co_await showAlertDialog(translate(QStringLiteral("ipsNoPaymentMethodAllowed")), options);
    co_return std::nullopt;
}

QCoro::Task<InstantPaymentOutcome> notPaid(QPointer<PrintRoad>, std::optional<QString>)
{
    InstantPaymentOutcome outcome;
    outcome.status = InstantPaymentOutcome::Status::Failed;
    co_return outcome;
}

PrintRoadSeams defaults()
{
    PrintRoadSeams seams;
    seams.advancePayment = [](QPointer<QWidget> context, PrintRoadSeams::Proceed) {
        return placeholderSheet(context, QStringLiteral("AdvancePaymentDialog"));
    };
    seams.chooseInstantPayment = noInstantPayment;
    seams.instantPayment = notPaid;
    // The middleware drives the terminal while it handles the invoice; without the dialog there
    // is only no way to cancel from here.
    seams.cardTerminal = [](PrintRoad&) {};
    seams.emailDialog = [](QPointer<QWidget> context, PrintRoadSeams::Send) {
        return placeholderSheet(context, QStringLiteral("EmailDialog"));
    };
    return seams;
}

} // namespace

PrintRoadSeams& PrintRoadSeams::instance()
{
    static PrintRoadSeams seams = defaults();
    return seams;
}

void PrintRoadSeams::restoreDefaults()
{
    instance() = defaults();
}
