#include "agent_benches/zareve/common/zareve_user_workbench.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <chrono>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_wire_names.h"

namespace agent_benches {

namespace {

constexpr std::array<const char*, 7> kLifecycleNames = {
    "draft",     "pendingReview", "approvedCandidate", "published",
    "withdrawn", "superseded",    "archived"};
constexpr std::array<const char*, 3> kOwnerKindNames = {"organization", "expert", "family"};
constexpr std::array<const char*, 5> kRoleNames = {"familyManager", "author", "evidenceReviewer",
                                                   "domainReviewer", "publisher"};
constexpr auto kWorkbenchSchema = "zareve-user-workbench/v1";
constexpr qsizetype kMaxDescriptionLength = 2000;

ZareveFormatError invalidKey(const char* key) {
    return ZareveFormatError(QStringLiteral("zareve_workbench.invalid_") + QLatin1String(key));
}

ZareveFormatError unknownOrMissingField() {
    return ZareveFormatError(QStringLiteral("zareve_workbench.unknown_or_missing_field"));
}

bool containsKey(std::initializer_list<const char*> keys, const std::string& key) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

template <class E, std::size_t N>
E workbenchEnum(const Json& object, const char* key, const std::array<const char*, N>& names) {
    const Json& value = object.at(key);
    if (!value.is_string()) throw invalidKey(key);
    const auto found =
        zareveValueNamed<E>(names, framework::json::utf8Text(value.get<std::string>()));
    if (!found) throw invalidKey(key);
    return *found;
}

}  // namespace

bool isZareveStableId(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._:-]*$"));
    return pattern.match(text).hasMatch();
}

bool isZareveUtcTime(const QString& text) {
    // Qt reads at most milliseconds; the zone designator is checked here, since Qt reads a text
    // without one as local time.
    static const QRegularExpression pattern(QStringLiteral(
        "^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d{1,6})?(Z|[+-]\\d{2}:\\d{2})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return false;
    QString withoutFraction = text;
    if (match.capturedLength(1) > 0)
        withoutFraction.remove(match.capturedStart(1), match.capturedLength(1));
    return QDateTime::fromString(withoutFraction, Qt::ISODate).isValid();
}

QString zareveUtcNow() {
    const auto now = std::chrono::system_clock::now();
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    const QString seconds = QDateTime::fromSecsSinceEpoch(micros / 1'000'000, Qt::UTC)
                                .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return seconds + QLatin1Char('.') +
           QStringLiteral("%1").arg(micros % 1'000'000, 6, 10, QLatin1Char('0')) + QLatin1Char('Z');
}

QString zareveWireName(ZareveLibraryLifecycle value) {
    return zareveNameOf(kLifecycleNames, value);
}
QString zareveWireName(ZareveLibraryOwnerKind value) {
    return zareveNameOf(kOwnerKindNames, value);
}
QString zareveWireName(ZareveLibraryRole value) { return zareveNameOf(kRoleNames, value); }

namespace workbench_record {

Json object(const Json& value, std::initializer_list<const char*> keys) {
    if (!value.is_object() || value.size() != keys.size()) throw unknownOrMissingField();
    for (const auto& [key, _] : value.items()) {
        if (!containsKey(keys, key)) throw unknownOrMissingField();
    }
    return value;
}

Json objectWithOptional(const Json& value, std::initializer_list<const char*> required,
                        std::initializer_list<const char*> optional) {
    if (!value.is_object()) throw unknownOrMissingField();
    for (const auto& [key, _] : value.items()) {
        if (!containsKey(required, key) && !containsKey(optional, key)) {
            throw unknownOrMissingField();
        }
    }
    for (const char* key : required) {
        if (!value.contains(key)) throw unknownOrMissingField();
    }
    return value;
}

void version(const Json& object) {
    const Json& value = object.at("schemaVersion");
    if (!value.is_string() || value.get<std::string>() != kWorkbenchSchema) {
        throw ZareveFormatError(QStringLiteral("zareve_workbench.unsupported_schema"));
    }
}

QString text(const Json& object, const char* key) {
    const Json& value = object.at(key);
    if (!value.is_string()) throw invalidKey(key);
    const QString result = framework::json::utf8Text(value.get<std::string>());
    if (result.trimmed().isEmpty()) throw invalidKey(key);
    return result;
}

QString requiredId(const Json& object, const char* key) {
    const Json& value = object.at(key);
    if (!value.is_string()) throw invalidKey(key);
    const QString result = framework::json::utf8Text(value.get<std::string>());
    if (!isZareveStableId(result)) throw invalidKey(key);
    return result;
}

Json list(const Json& object, const char* key) {
    const Json& value = object.at(key);
    if (!value.is_array()) throw invalidKey(key);
    return value;
}

QString utcText(const Json& object) {
    const Json& value = object.at("updatedAt");
    if (!value.is_string()) throw invalidKey("updatedAt");
    const QString result = framework::json::utf8Text(value.get<std::string>());
    if (!isZareveUtcTime(result)) throw invalidKey("updatedAt");
    return result;
}

}  // namespace workbench_record

Json ZareveLibraryOwnerRef::toJson() const {
    Json j = Json::object();
    j["kind"] = zareveWireName(kind);
    j["subjectRef"] = subjectRef;
    return j;
}

ZareveLibraryOwnerRef ZareveLibraryOwnerRef::fromJson(const Json& value) {
    const Json o = workbench_record::object(value, {"kind", "subjectRef"});
    return {workbenchEnum<ZareveLibraryOwnerKind>(o, "kind", kOwnerKindNames),
            workbench_record::requiredId(o, "subjectRef")};
}

Json ZareveLibraryAclEntry::toJson() const {
    Json j = Json::object();
    j["principalRef"] = principalRef;
    j["role"] = zareveWireName(role);
    return j;
}

ZareveLibraryAclEntry ZareveLibraryAclEntry::fromJson(const Json& value) {
    const Json o = workbench_record::object(value, {"principalRef", "role"});
    return {workbench_record::requiredId(o, "principalRef"),
            workbenchEnum<ZareveLibraryRole>(o, "role", kRoleNames)};
}

KnowledgeLibrary::KnowledgeLibrary(QString libraryId, QString name, QString description,
                                   QString specialtyId, ZareveLibraryOwnerRef owner,
                                   ZareveLibraryLifecycle lifecycle,
                                   QList<ZareveLibraryAclEntry> acl, QString datasetVersion,
                                   QString updatedAt)
    : _libraryId(std::move(libraryId)),
      _name(std::move(name)),
      _description(std::move(description)),
      _specialtyId(std::move(specialtyId)),
      _owner(std::move(owner)),
      _lifecycle(lifecycle),
      _acl(std::move(acl)),
      _datasetVersion(std::move(datasetVersion)),
      _updatedAt(std::move(updatedAt)) {
    if (!isZareveStableId(_libraryId) || _name.trimmed().isEmpty() ||
        _description.size() > kMaxDescriptionLength || !isZareveStableId(_specialtyId) ||
        !isZareveStableId(_owner.subjectRef) || !isZareveStableId(_datasetVersion) ||
        !isZareveUtcTime(_updatedAt)) {
        throw ZareveArgumentError(QStringLiteral("zareve_workbench.knowledge_library_invalid"));
    }
    QSet<QString> principals;
    for (const auto& entry : _acl) principals.insert(entry.principalRef);
    if (principals.size() != _acl.size() || !principals.contains(_owner.subjectRef)) {
        throw ZareveArgumentError(QStringLiteral("zareve_workbench.knowledge_library_acl_invalid"));
    }
}

Json KnowledgeLibrary::toJson() const {
    Json acl = Json::array();
    for (const auto& entry : _acl) acl.push_back(entry.toJson());
    Json j = Json::object();
    j["schemaVersion"] = kWorkbenchSchema;
    j["libraryId"] = _libraryId;
    j["name"] = _name;
    j["description"] = _description;
    j["specialtyId"] = _specialtyId;
    j["owner"] = _owner.toJson();
    j["lifecycle"] = zareveWireName(_lifecycle);
    j["acl"] = std::move(acl);
    j["datasetVersion"] = _datasetVersion;
    j["updatedAt"] = _updatedAt;
    return j;
}

KnowledgeLibrary KnowledgeLibrary::fromJson(const Json& value) {
    const Json o = workbench_record::objectWithOptional(
        value,
        {"schemaVersion", "libraryId", "name", "specialtyId", "owner", "lifecycle", "acl",
         "datasetVersion", "updatedAt"},
        {"description"});
    workbench_record::version(o);
    QList<ZareveLibraryAclEntry> acl;
    for (const Json& item : workbench_record::list(o, "acl")) {
        acl.append(ZareveLibraryAclEntry::fromJson(item));
    }
    QString libraryId = workbench_record::requiredId(o, "libraryId");
    QString name = workbench_record::text(o, "name");
    QString description;
    if (const auto it = o.find("description"); it != o.end() && !it->is_null()) {
        if (!it->is_string()) {
            throw framework::JsonTypeError(
                "description", std::string("expected string, found ") + it->type_name());
        }
        description = framework::json::utf8Text(it->get<std::string>());
    }
    QString specialtyId = workbench_record::requiredId(o, "specialtyId");
    ZareveLibraryOwnerRef owner = ZareveLibraryOwnerRef::fromJson(o.at("owner"));
    const auto lifecycle = workbenchEnum<ZareveLibraryLifecycle>(o, "lifecycle", kLifecycleNames);
    QString datasetVersion = workbench_record::requiredId(o, "datasetVersion");
    QString updatedAt = workbench_record::utcText(o);
    return KnowledgeLibrary(std::move(libraryId), std::move(name), std::move(description),
                            std::move(specialtyId), std::move(owner), lifecycle, std::move(acl),
                            std::move(datasetVersion), std::move(updatedAt));
}

ZareveLibraryFileNode ZareveLibraryFileNode::file(QString name, QString relativePath,
                                                  QString absolutePath) {
    return {std::move(name), std::move(relativePath), std::move(absolutePath), false, {}};
}

ZareveLibraryFileNode ZareveLibraryFileNode::directory(QString name, QString relativePath,
                                                       QString absolutePath,
                                                       QList<ZareveLibraryFileNode> children) {
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
        if (a.isDirectory != b.isDirectory) return a.isDirectory;
        return a.name.toLower() < b.name.toLower();
    });
    return {std::move(name), std::move(relativePath), std::move(absolutePath), true,
            std::move(children)};
}

}  // namespace agent_benches
