#pragma once

#include <QString>

#include <stdexcept>

// A record could not be read from its JSON form. `path` names where reading failed, from the
// outermost key in ("items[2].quantity"); `reason` says what was wrong there.
class FormatException : public std::runtime_error {
public:
    FormatException(QString path, QString reason);

    const QString& path() const { return m_path; }
    const QString& reason() const { return m_reason; }
    QString message() const;

    // The same failure seen from one level further out: "quantity" inside "items[2]".
    FormatException within(const QString& outer) const;

private:
    QString m_path;
    QString m_reason;
};
