#include "agent_benches/zareve/zareve_bench_records.h"

#include <array>

#include "agent_benches/zareve/common/zareve_wire_names.h"
#include "framework/core/json/json_fields.h"

namespace agent_benches {

namespace {

namespace json = framework::json;

constexpr std::array<const char*, 3> kFileTypeNames = {"txt", "md", "pdf"};
constexpr std::array<const char*, 5> kImportStatusNames = {"pending", "approved", "rejected",
                                                           "failed", "built"};

template <class E, std::size_t N>
E importEnum(const Json& value, const std::array<const char*, N>& names, const char* key) {
    const auto named =
        value.is_string()
            ? zareveValueNamed<E>(names, framework::json::utf8Text(value.get<std::string>()))
            : std::nullopt;
    if (!named) throw framework::JsonTypeError(key, "unknown value");
    return *named;
}

ZareveImportFileType readFileType(const Json& value) {
    return importEnum<ZareveImportFileType>(value, kFileTypeNames, "fileType");
}
ZareveImportStatus readImportStatus(const Json& value) {
    return importEnum<ZareveImportStatus>(value, kImportStatusNames, "status");
}
Json writeFileType(ZareveImportFileType value) { return zareveWireName(value); }
Json writeImportStatus(ZareveImportStatus value) { return zareveWireName(value); }

constexpr auto kImportSummaryFields = json::fields<ZareveImportedDocumentSummary>(
    "ZareveImportedDocumentSummary",
    json::required("importId", &ZareveImportedDocumentSummary::importId),
    json::required("fileName", &ZareveImportedDocumentSummary::fileName),
    json::readWith("fileType", &ZareveImportedDocumentSummary::fileType, &readFileType,
                   &writeFileType),
    json::readWith("status", &ZareveImportedDocumentSummary::status, &readImportStatus,
                   &writeImportStatus),
    json::required("importedAt", &ZareveImportedDocumentSummary::importedAt),
    json::required("sourcePath", &ZareveImportedDocumentSummary::sourcePath),
    json::required("contentPath", &ZareveImportedDocumentSummary::contentPath),
    json::field("errorCode", &ZareveImportedDocumentSummary::errorCode),
    json::field("characterCount", &ZareveImportedDocumentSummary::characterCount));

}  // namespace

QString zareveWireName(ZareveImportFileType value) { return zareveNameOf(kFileTypeNames, value); }
QString zareveWireName(ZareveImportStatus value) { return zareveNameOf(kImportStatusNames, value); }

Json ZareveImportedDocumentSummary::toJson() const { return kImportSummaryFields.encode(*this); }

ZareveImportedDocumentSummary ZareveImportedDocumentSummary::fromJson(const Json& value) {
    return kImportSummaryFields.decode(value);
}

namespace {
const QString kSessionPointerSchema = QStringLiteral("zareve-session-pointer/v1");
}  // namespace

framework::Json ZareveSessionPointer::toJson() const {
    return framework::Json{{"schemaVersion", kSessionPointerSchema},
                           {"libraryId", libraryId},
                           {"sessionId", sessionId}};
}

std::optional<ZareveSessionPointer> ZareveSessionPointer::fromJson(const framework::Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto text = [&value](const char* key) -> std::optional<QString> {
        const auto it = value.find(key);
        if (it == value.end() || !it->is_string()) return std::nullopt;
        return it->get<QString>();
    };
    const std::optional<QString> libraryId = text("libraryId");
    const std::optional<QString> sessionId = text("sessionId");
    if (text("schemaVersion") != kSessionPointerSchema || !libraryId || !sessionId ||
        sessionId->trimmed().isEmpty())
        return std::nullopt;
    return ZareveSessionPointer{*libraryId, *sessionId};
}

}  // namespace agent_benches
