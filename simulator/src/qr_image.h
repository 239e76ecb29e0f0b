#pragma once

#include <QByteArray>
#include <QString>

namespace mwsim {

// A QR code as a PNG image, for the codes the simulated gateway shows to the buyer.
class QrImage
{
public:
    // Empty when the text does not fit a QR code.
    static QByteArray png(const QString& text, int moduleSize = 6);
};

} // namespace mwsim
