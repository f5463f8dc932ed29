#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "models/resource/resource.h"

namespace velmora {

enum class KbContentType { document, guide, memory, searchIndex };

// "document", "guide", "memory" or "searchIndex".
QString kbContentTypeName(KbContentType type);

// A knowledge base as a node of the resource graph: a file or a folder of Markdown on disk.
class KbResource : public models::Resource {
public:
    KbResource(models::ResourceUrn urn, models::ResourceOrigin origin,
               models::ResourceManifest manifest, models::ResourceMetadata metadata, QString kbId,
               std::optional<QString> localPath, KbContentType contentType, bool enabled = true);

    const QString& kbId() const { return _kbId; }
    const std::optional<QString>& localPath() const { return _localPath; }
    KbContentType contentType() const { return _contentType; }

    // The file's text; for a folder every ".md" file below it, ordered by path and joined by
    // a blank line; "" when the path is missing or neither. A file that cannot be read as UTF-8
    // throws framework::IoError "<failure>: <path>". Reads on a worker thread.
    QCoro::Task<QString> fullText() const;

private:
    QString _kbId;
    std::optional<QString> _localPath;
    KbContentType _contentType;
};

}  // namespace velmora
