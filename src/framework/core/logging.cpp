#include "framework/core/logging.h"

Q_LOGGING_CATEGORY(lcFramework, "framework")

namespace framework {

void applyDefaultLoggingRules() {
    // Rules of the environment variable take precedence over these.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
}

}  // namespace framework
