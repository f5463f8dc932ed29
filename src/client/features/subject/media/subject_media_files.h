#pragma once

#include <QString>
#include <optional>

namespace models {
struct SubjectCollect;
}

namespace client {

// The folder of one subject's media files: <Documents>/<application>/subjects/<subjectId>.
QString subjectMediaFolder(qint64 subjectId);

// The local name of a server file: "<fileId>_" and the last segment of `name` ("/" and "\"
// both separate), made safe; a segment that is empty, ".", "..", starts with a dot or holds
// control or deceptive characters (framework::isDeceptiveCharacter) leaves the file id alone.
QString localMediaName(qint64 fileId, const QString& name);

// The local file of a server file when one is there: its server path when that resolves to a
// file inside `folder`, else the file of its local name (by `name`, or by its path when it has
// no name) in `folder` when that exists; none otherwise.
std::optional<QString> existingMediaFile(const models::SubjectCollect& file, const QString& folder);

// Where a download of `file` goes: its local name in `folder`.
QString mediaDownloadPath(const models::SubjectCollect& file, const QString& folder);

}  // namespace client
