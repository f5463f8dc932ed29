#pragma once

#include <QString>
#include <QtGlobal>

namespace client {

// Whose resources the resource library shows: the signed-in account, its tenant, the product
// line (decimal) and the locale's language tag. create() throws framework::StateError
// "resource_library.context_invalid" unless the user id is above 0 and the three texts are
// non-blank after trimming.
struct ResourceLibraryContext {
    qint64 userId = 0;
    QString tenantCode;
    QString productLine;
    QString localeTag;

    static ResourceLibraryContext create(qint64 userId, QString tenantCode, QString productLine,
                                         QString localeTag);
};

}  // namespace client
