#pragma once

#include <QString>
#include <stdexcept>

namespace agent_benches {

// The bench's failures carry a stable dotted code (or a reader's fixed text) as their message.
// Bad input to a constructor or setter.
class ZareveArgumentError : public std::invalid_argument {
public:
    explicit ZareveArgumentError(const QString& code) : std::invalid_argument(code.toStdString()) {}
    QString code() const { return QString::fromUtf8(what()); }
};

// JSON that does not read as the record.
class ZareveFormatError : public std::runtime_error {
public:
    explicit ZareveFormatError(const QString& code) : std::runtime_error(code.toStdString()) {}
    QString code() const { return QString::fromUtf8(what()); }
};

}  // namespace agent_benches
