#include "screens/settings/printing/receipt_image_picker.h"

#include "utils/file_reading.h"
#include "utils/signal_latch.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>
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
    auto* dialog = new QFileDialog(context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(nameFilter());
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    SignalLatch closed;
    auto chosen = std::make_shared<QString>();
    QObject::connect(dialog, &QFileDialog::fileSelected, &closed, [chosen](const QString& file) { *chosen = file; });
    QObject::connect(dialog, &QDialog::finished, &closed, &SignalLatch::release);
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    dialog->open();
    co_await closed.wait();
    if (chosen->isEmpty())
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
