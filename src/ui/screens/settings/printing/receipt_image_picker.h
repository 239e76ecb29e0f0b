#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

// How the receipt texts form gets an image file: the system's open-file dialog for one JPEG, PNG or
// GIF file, whose bytes come back unchanged; none when the cashier cancels. Tests install their own.
namespace receipt_image_picker {

using Picker = std::function<QCoro::Task<std::optional<QByteArray>>(QPointer<QWidget> context)>;

// "jpg", "jpeg", "png", "gif".
const QStringList& extensions();
// The dialog's filter over those extensions.
QString nameFilter();
// Whether a file of that name may be taken (its extension, in any case).
bool accepts(const QString& fileName);

// The picker in use; the system's until another is installed.
Picker& current();
// Installs `picker` for the lifetime of the guard, then what was there before.
class Scope {
public:
    explicit Scope(Picker picker);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Picker m_previous;
};

// The system's dialog. Throws when the chosen file cannot be read or is of another kind.
QCoro::Task<std::optional<QByteArray>> pickFromSystem(QPointer<QWidget> context);

} // namespace receipt_image_picker
