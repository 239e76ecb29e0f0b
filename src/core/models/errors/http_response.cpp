/*
 * Keeps the body as bytes whichever way it was made; the raw flag decides only how toJson writes
 * it.
 */
#include "models/errors/http_response.h"

HttpResponse HttpResponse::fromText(int status, const QString& text)
{
    return HttpResponse { status, text.toUtf8(), false };
}

HttpResponse HttpResponse::fromBytes(int status, const QByteArray& bytes)
{
    return HttpResponse { status, bytes, true };
}

QString HttpResponse::text() const
{
    return QString::fromUtf8(data);
}

Json HttpResponse::toJson() const
{
    Json j = Json::object();
    j["status"] = status;
    if (raw) {
        Json bytes = Json::array();
        // The cast to unsigned char comes first because char may be signed: byte 0xFF must become
        // 255, not -1.
        for (const char c : data)
            bytes.push_back(int(static_cast<unsigned char>(c)));
        j["data"] = std::move(bytes);
    } else {
        j["data"] = text();
    }
    return j;
}
