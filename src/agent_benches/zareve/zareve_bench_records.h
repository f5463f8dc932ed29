#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

enum class ZareveImportFileType { txt, md, pdf };
enum class ZareveImportStatus { pending, approved, rejected, failed, built };
QString zareveWireName(ZareveImportFileType value);
QString zareveWireName(ZareveImportStatus value);

// One user-imported document as its import record holds it.
struct ZareveImportedDocumentSummary {
    QString importId;
    QString fileName;
    ZareveImportFileType fileType = ZareveImportFileType::txt;
    ZareveImportStatus status = ZareveImportStatus::pending;
    QString importedAt;
    QString sourcePath;
    // The extracted Markdown file, relative to the workspace root with "/".
    QString contentPath;
    std::optional<QString> errorCode;
    qint64 characterCount = 0;

    Json toJson() const;
    // Throws framework::JsonTypeError naming the key (an unknown file type or status included).
    static ZareveImportedDocumentSummary fromJson(const Json& value);
    bool operator==(const ZareveImportedDocumentSummary&) const = default;
};

struct ZareveImportDetail {
    ZareveImportedDocumentSummary summary;
    QString content;
    QString sourceSha256;
    QString contentSha256;
};

struct ZareveLibraryResourceSummary {
    QString resourceId;
    QString name;
    QString resourceType;
    std::optional<QString> summary;
};

struct ZareveLibraryEvidenceSummary {
    QString title;
    QString evidenceType;
    std::optional<qint64> publicationYear;
};

// A read-only view of the library's active local database.
struct ZareveLibraryOverview {
    QString releaseId;
    QString profileLabel;
    std::optional<QString> artifactPath;
    qint64 resourceCount = 0;
    qint64 evidenceDocumentCount = 0;
    qint64 relationCount = 0;
    // In first-seen order.
    QList<std::pair<QString, qint64>> resourceTypeCounts;
    // At most 200 each.
    QList<ZareveLibraryResourceSummary> resources;
    QList<ZareveLibraryEvidenceSummary> evidence;
};

// runs/zareve-session.json: the chat session a library's next launch continues.
struct ZareveSessionPointer {
    QString libraryId;
    QString sessionId;

    // "schemaVersion" "zareve-session-pointer/v1", "libraryId", "sessionId".
    framework::Json toJson() const;
    // None unless an object of that schema with a text library id and a session id that is not
    // blank; never throws.
    static std::optional<ZareveSessionPointer> fromJson(const framework::Json& value);
    bool operator==(const ZareveSessionPointer&) const = default;
};

}  // namespace agent_benches
