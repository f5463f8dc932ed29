#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "models/library/library_items.h"
#include "models/library/res_types.h"

namespace models {
class LibraryApi;
}

namespace client {

enum class LibraryMediaKind { image, video, audio };
enum class LibraryConfigKind { tools, quiz };

// Which server resource type and sub-types one media kind lists.
struct LibraryMediaKindSpec {
    models::ResType type;
    models::ResSubTypes defaultSubType;
    QList<models::ResSubTypes> subTypes;  // in the order the user sees them
};

LibraryMediaKindSpec libraryMediaKindSpec(LibraryMediaKind kind);

// The resource library's media and configuration lists, each read whole from the server on every
// call, the keyword applied here. Failures of the client reach the caller unchanged.
class LibraryMediaService {
public:
    explicit LibraryMediaService(std::shared_ptr<models::LibraryApi> api);

    // The sub-type is sent as given, even when it belongs to another kind.
    QCoro::Task<QList<models::LibraryMediaItem>> query(LibraryMediaKind kind, QString keyword,
                                                       models::ResSubTypes subType) const;
    QCoro::Task<QList<models::LibraryConfigItem>> queryConfigs(LibraryConfigKind kind,
                                                               qint64 languageType,
                                                               QString keyword) const;

private:
    std::shared_ptr<models::LibraryApi> _api;
};

}  // namespace client
