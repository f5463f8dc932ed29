#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

// ^[A-Za-z0-9][A-Za-z0-9._:-]*$, case-sensitive: the identifiers of every bench record.
bool isZareveStableId(const QString& text);
// An ISO-8601 date-time with "Z" or a numeric offset, with 0 to 6 fractional digits.
bool isZareveUtcTime(const QString& text);
// Now in UTC with six fractional digits and "Z" (2026-01-31T08:15:00.123456Z).
QString zareveUtcNow();

enum class ZareveLibraryLifecycle {
    draft,
    pendingReview,
    approvedCandidate,
    published,
    withdrawn,
    superseded,
    archived
};
enum class ZareveLibraryOwnerKind { organization, expert, family };
enum class ZareveLibraryRole { familyManager, author, evidenceReviewer, domainReviewer, publisher };

QString zareveWireName(ZareveLibraryLifecycle value);
QString zareveWireName(ZareveLibraryOwnerKind value);
QString zareveWireName(ZareveLibraryRole value);

// Readers shared by the "zareve-user-workbench/v1" records; each throws ZareveFormatError
// "zareve_workbench.invalid_<key>" unless said otherwise.
namespace workbench_record {
// Exactly these keys, else "zareve_workbench.unknown_or_missing_field".
Json object(const Json& value, std::initializer_list<const char*> keys);
// Every required key, others only from optional, else "zareve_workbench.unknown_or_missing_field".
Json objectWithOptional(const Json& value, std::initializer_list<const char*> required,
                        std::initializer_list<const char*> optional);
// "schemaVersion" is "zareve-user-workbench/v1", else "zareve_workbench.unsupported_schema".
void version(const Json& object);
// Not blank after trimming; returned untrimmed.
QString text(const Json& object, const char* key);
QString requiredId(const Json& object, const char* key);
Json list(const Json& object, const char* key);
// "updatedAt" as a UTC time text.
QString utcText(const Json& object);
}  // namespace workbench_record

struct ZareveLibraryOwnerRef {
    ZareveLibraryOwnerKind kind = ZareveLibraryOwnerKind::expert;
    QString subjectRef;

    Json toJson() const;
    static ZareveLibraryOwnerRef fromJson(const Json& value);
    bool operator==(const ZareveLibraryOwnerRef&) const = default;
};

struct ZareveLibraryAclEntry {
    QString principalRef;
    ZareveLibraryRole role = ZareveLibraryRole::author;

    Json toJson() const;
    static ZareveLibraryAclEntry fromJson(const Json& value);
    bool operator==(const ZareveLibraryAclEntry&) const = default;
};

// The kb.json record of one account-local knowledge library. Immutable; the constructor checks
// the fields and throws ZareveArgumentError "zareve_workbench.knowledge_library_invalid", or
// "zareve_workbench.knowledge_library_acl_invalid" for the access list.
class KnowledgeLibrary {
public:
    KnowledgeLibrary(QString libraryId, QString name, QString description, QString specialtyId,
                     ZareveLibraryOwnerRef owner, ZareveLibraryLifecycle lifecycle,
                     QList<ZareveLibraryAclEntry> acl, QString datasetVersion, QString updatedAt);

    const QString& libraryId() const { return _libraryId; }
    const QString& name() const { return _name; }
    const QString& description() const { return _description; }
    const QString& specialtyId() const { return _specialtyId; }
    const ZareveLibraryOwnerRef& owner() const { return _owner; }
    ZareveLibraryLifecycle lifecycle() const { return _lifecycle; }
    const QList<ZareveLibraryAclEntry>& acl() const { return _acl; }
    const QString& datasetVersion() const { return _datasetVersion; }
    const QString& updatedAt() const { return _updatedAt; }

    Json toJson() const;
    // Strict: throws ZareveFormatError, the constructor's ZareveArgumentError, or
    // framework::JsonTypeError for a description that is neither text nor null.
    static KnowledgeLibrary fromJson(const Json& value);
    bool operator==(const KnowledgeLibrary&) const = default;

private:
    QString _libraryId;
    QString _name;
    QString _description;
    QString _specialtyId;
    ZareveLibraryOwnerRef _owner;
    ZareveLibraryLifecycle _lifecycle;
    QList<ZareveLibraryAclEntry> _acl;
    QString _datasetVersion;
    QString _updatedAt;
};

// One entry of the host's library list.
struct ZareveBenchLibrary {
    KnowledgeLibrary library;
    bool launchable = false;
    QString statusText;
};

// What the creation dialog hands to the host, as entered.
struct ZareveBenchLibraryCreationRequest {
    QString name;
    QString description;
    QString specialtyId;
};

// One entry of a library folder. `relativePath` uses "/" and is empty for the root.
struct ZareveLibraryFileNode {
    QString name;
    QString relativePath;
    QString absolutePath;
    bool isDirectory = false;
    // Directories first, then by lower-cased name.
    QList<ZareveLibraryFileNode> children;

    static ZareveLibraryFileNode file(QString name, QString relativePath, QString absolutePath);
    // Sorts the children into the tree's order.
    static ZareveLibraryFileNode directory(QString name, QString relativePath, QString absolutePath,
                                           QList<ZareveLibraryFileNode> children);
};

struct ZareveLibraryFileTree {
    ZareveLibraryFileNode root;
};

}  // namespace agent_benches
