#include "client/features/resource/resource_library_context.h"

#include "framework/core/errors.h"

namespace client {

ResourceLibraryContext ResourceLibraryContext::create(qint64 userId, QString tenantCode,
                                                      QString productLine, QString localeTag) {
    tenantCode = tenantCode.trimmed();
    productLine = productLine.trimmed();
    localeTag = localeTag.trimmed();
    if (userId <= 0 || tenantCode.isEmpty() || productLine.isEmpty() || localeTag.isEmpty())
        throw framework::StateError(QStringLiteral("resource_library.context_invalid"));
    return {userId, std::move(tenantCode), std::move(productLine), std::move(localeTag)};
}

}  // namespace client
