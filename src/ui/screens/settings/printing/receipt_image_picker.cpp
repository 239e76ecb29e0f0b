/*
 * Lets the user choose an image file and returns its bytes, through a replaceable function.
 * Callers go through current(), which starts as pickFromSystem(); a Scope swaps in another picker
 * and puts the previous one back when it ends. One extension list feeds both the dialog's filter
 * and the check of the chosen name.
 */
#include "screens/settings/printing/receipt_image_picker.h"

#include "utils/file_choice.h"
#include "utils/file_reading.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace receipt_image_picker {

const QStringList& extensions()
{
    static const QStringList list { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("gif") };
    return list;
}

QString nameFilter()
{
    QStringList patterns;
    for (const QString& extension : extensions())
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

bool accepts(const QString& fileName)
{
    // Only the part after the last dot counts: "scan.old.PNG" gives "png" and is taken, while a
    // name without a dot is refused.
    return extensions().contains(QFileInfo(fileName).suffix().toLower());
}

Picker& current()
{
    static Picker picker = &pickFromSystem;
    return picker;
}

Scope::Scope(Picker picker)
    : m_previous(std::exchange(current(), std::move(picker)))
{
}

Scope::~Scope()
{
    current() = std::move(m_previous);
}

QCoro::Task<std::optional<QByteArray>> pickFromSystem(QPointer<QWidget> context)
{
    const std::optional<QString> chosen = co_await chooseExistingFile(
        std::move(context), nameFilter(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // No choice gives no value, while the failures below throw, so ReceiptImageBox::pick() can
    // stay silent on one and show a toast on the other.
    if (!chosen)
        co_return std::nullopt;
    // A name typed into the dialog passes its filter: check the kind again.
    if (!accepts(*chosen))
        throw std::runtime_error("the chosen file is not a JPEG, PNG or GIF image");
    const std::optional<QByteArray> bytes = co_await readFileInBackground(*chosen);
    if (!bytes)
        throw std::runtime_error("the chosen file cannot be read");
    co_return bytes;
}

} // namespace receipt_image_picker
