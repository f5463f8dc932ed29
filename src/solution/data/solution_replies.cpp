#include "solution/data/solution_replies.h"

#include "framework/core/errors.h"
#include "framework/core/json/json_text_form.h"

namespace solution::replies {

namespace {

// A list, or absent; anything else under the key fails the reply.
Json listUnder(const Json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return Json::array();
    if (!it->is_array()) {
        throw framework::JsonTypeError(
            key, "Expected a list: " + framework::json::textForm(*it).toStdString());
    }
    return *it;
}

// "result", or "records" when "result" is null or absent.
Json recordsOf(const Json& map) {
    const auto result = map.find("result");
    if (result != map.end() && !result->is_null()) return listUnder(map, "result");
    return listUnder(map, "records");
}

SolutionPageInfo pageInfoOf(const Json& map) {
    const auto page = map.find("page");
    if (page != map.end() && page->is_object()) return SolutionPageInfo::fromJson(*page);
    return SolutionPageInfo::fromJson(map);
}

template <class R>
SolutionPage<R> page(const Json& reply) {
    const Json map = payloadMap(reply);
    SolutionPage<R> out;
    for (const Json& element : recordsOf(map)) {
        out.records.append(R::fromJson(SolutionWire::map(element)));
    }
    out.pageInfo = pageInfoOf(map);
    return out;
}

}  // namespace

Json payload(const Json& reply) {
    if (reply.is_array()) return reply;
    const Json map = SolutionWire::map(reply);
    const auto data = map.find("data");
    return data != map.end() ? *data : map;
}

Json payloadMap(const Json& reply) { return SolutionWire::map(payload(reply)); }

SolutionPage<DigitalSolution> solutionPage(const Json& reply) {
    const Json map = payloadMap(reply);
    SolutionPage<DigitalSolution> out;
    for (const Json& element : recordsOf(map)) {
        // Here a null element is refused, not read as an empty map.
        if (!element.is_object()) {
            throw framework::FormatError(QStringLiteral("Expected a map: ") +
                                         framework::json::textForm(element));
        }
        out.records.append(DigitalSolution::fromJson(element));
    }
    out.pageInfo = pageInfoOf(map);
    return out;
}

DigitalSolutionVersion solutionVersion(const Json& reply) {
    return DigitalSolutionVersion::fromJson(payloadMap(reply));
}

SolutionSnapshot snapshot(const Json& reply) {
    return SolutionSnapshot::fromJson(payloadMap(reply));
}

SolutionBinding binding(const Json& reply) {
    Json chosen = payload(reply);
    if (chosen.is_array()) {
        if (chosen.empty())
            throw framework::StateError(QStringLiteral("Binding response is empty."));
        chosen = Json(chosen.front());
    }
    return SolutionBinding::fromJson(SolutionWire::map(chosen));
}

SolutionPage<ExecutionSession> executionPage(const Json& reply) {
    return page<ExecutionSession>(reply);
}

QList<QualityAssessment> qualityList(const Json& reply) {
    const Json body = payload(reply);
    const Json list = body.is_array() ? body : listUnder(SolutionWire::map(body), "records");
    QList<QualityAssessment> out;
    for (const Json& element : list) {
        out.append(QualityAssessment::fromJson(SolutionWire::map(element)));
    }
    return out;
}

SolutionPage<SolutionReport> reportPage(const Json& reply) { return page<SolutionReport>(reply); }

LongitudinalAnalysis longitudinal(const Json& reply) {
    return LongitudinalAnalysis::fromJson(payloadMap(reply));
}

}  // namespace solution::replies
