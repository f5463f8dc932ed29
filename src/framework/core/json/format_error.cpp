#include "framework/core/json/format_error.h"

namespace framework {

FormatError::FormatError(const QString& message)
    : JsonDecodeError(std::string(), message.toStdString()), _message(message.toStdString()) {}

}  // namespace framework
