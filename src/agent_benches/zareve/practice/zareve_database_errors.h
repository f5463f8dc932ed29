#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

// The file's schema cannot be handled.
class ZareveDatabaseSchemaException : public std::runtime_error {
public:
    explicit ZareveDatabaseSchemaException(const QString& message)
        : std::runtime_error(("ZareveDatabaseSchemaException: " + message).toStdString()) {}
};

// The file is not a consistent snapshot of one release.
class ZareveDatabaseIntegrityException : public std::runtime_error {
public:
    explicit ZareveDatabaseIntegrityException(const QString& message)
        : std::runtime_error(("ZareveDatabaseIntegrityException: " + message).toStdString()) {}
};

}  // namespace velmora
