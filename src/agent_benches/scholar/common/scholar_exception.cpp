#include "agent_benches/scholar/common/scholar_exception.h"

#include <utility>

namespace agent_benches {

ScholarCodedException::ScholarCodedException(const char* className, QString code, QString message)
    : std::runtime_error(
          (QString::fromLatin1(className) + u'(' + code + QStringLiteral("): ") + message)
              .toStdString()),
      _code(std::move(code)),
      _message(std::move(message)) {}

}  // namespace agent_benches
