// The export's large replies read as simdjson documents (the device and hospital wide tables, a
// patient profile): a text makes a document exactly when it parses, its envelope is the parsed
// value with the data's contents left out, and each record reads from the document as from the
// parsed value: equal records, or the same refusal.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_document.h"
#include "framework/core/json/json_fields_dom.h"
#include "framework/data/network/http/base_api.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/export/export_tables.h"
#include "models/hospital/torvanel/ora_patient_profile.h"

namespace {

using framework::Json;
namespace json = framework::json;

// Reaches the envelope readers every API client uses.
struct EnvelopeReader : framework::BaseAPI {
    using BaseAPI::dataOf;
    using BaseAPI::documentDataOf;
};

// The records as Json, or the text of the refusal.
template <class Read>
std::pair<std::optional<Json>, std::string> outcomeOf(Read read) {
    try {
        return {read(), {}};
    } catch (const framework::JsonTypeError& e) {
        return {std::nullopt, std::string("type: ") + e.what()};
    } catch (const framework::JsonFormatError& e) {
        return {std::nullopt, std::string("format: ") + e.what()};
    }
}

template <class T>
Json asJson(const QList<T>& records) {
    Json out = Json::array();
    for (const T& r : records) out.push_back(r.toJson());
    return out;
}

template <class T>
void checkList(const Json& data, const json::DomValue& dom, const char* property) {
    const auto before =
        outcomeOf([&] { return asJson(json::toList<T>(data, "data", &T::fromJson)); });
    const auto after = outcomeOf([&] {
        QList<T> list;
        json::fields_detail::readDom(dom, "data", list);
        return asJson(list);
    });
    fuzzing::check(before.second == after.second, property);
    if (before.first) fuzzing::check(fuzzing::sameJson(*before.first, *after.first), property);
}

// The parsed value with every top-level "data" array or object emptied.
Json withoutDataContents(Json value) {
    if (!value.is_object()) return value;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.key() == "data" && it->is_array()) *it = Json::array();
        if (it.key() == "data" && it->is_object()) *it = Json::object();
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Json> parsed = json::tryParse(text);
    const std::shared_ptr<const json::DomDocument> document = json::DomDocument::parse(text);
    fuzzing::check(parsed.has_value() == (document != nullptr),
                   "a text makes a document exactly when it parses");
    if (!parsed) return 0;
    fuzzing::check(fuzzing::sameJson(withoutDataContents(*parsed), document->envelope()),
                   "the envelope is the value without the data's contents");
    framework::HttpResponse reply;
    reply.data = document->envelope();
    reply.document = document;
    const auto before = outcomeOf([&] { return EnvelopeReader::dataOf(*parsed); });
    const auto after =
        outcomeOf([&] { return json::jsonOfDom(EnvelopeReader::documentDataOf(reply)); });
    fuzzing::check(before.second == after.second, "both envelope readers refuse alike");
    if (!before.first) return 0;
    fuzzing::check(fuzzing::sameJson(*before.first, *after.first), "both find the same data");
    const Json& jsonData = EnvelopeReader::dataOf(*parsed);
    const json::DomValue domData = EnvelopeReader::documentDataOf(reply);
    checkList<models::DevicesHealthExportVO>(jsonData, domData, "device tables read alike");
    checkList<models::OraPatientsExportVO>(jsonData, domData, "hospital tables read alike");
    if (jsonData.is_object()) {
        const auto profile =
            outcomeOf([&] { return models::OraPatientProfile::fromJson(jsonData).toJson(); });
        const auto domProfile =
            outcomeOf([&] { return models::OraPatientProfile::fromDom(domData).toJson(); });
        fuzzing::check(profile.second == domProfile.second, "profiles refuse alike");
        if (profile.first) {
            fuzzing::check(fuzzing::sameJson(*profile.first, *domProfile.first),
                           "profiles read alike");
        }
    }
    return 0;
}
