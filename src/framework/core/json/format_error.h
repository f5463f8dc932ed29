#pragma once

#include <QString>
#include <string>

#include "framework/core/json/json.h"

namespace framework {

// A text or value that does not have the form a reader needs, naming no key: JSON values, YAML,
// URNs, versions, event streams, Office parts. A JsonDecodeError, so that readers of records
// refuse with one family; what() is the message alone.
class FormatError : public JsonDecodeError {
public:
    explicit FormatError(const QString& message);
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
};

}  // namespace framework
