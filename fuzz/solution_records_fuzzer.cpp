// The solution records, the wire readers under them and the repository's reply readers over
// arbitrary JSON, the composer's publish reply and the norm administration's readers, and the
// norm editor's text readers over any text: the first byte picks a reader, a record or a reply,
// the rest is the value. A value either decodes or fails with a decoding or state error; a
// decoded record encodes and decodes to an equal one.
#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "solution/admin/norm_admin_records.h"
#include "solution/admin/norm_admin_replies.h"
#include "solution/admin/norm_text_readers.h"
#include "solution/composer/composer_draft.h"
#include "solution/core/quality_input_summary.h"
#include "solution/core/solution_catalogue.h"
#include "solution/core/solution_runtime.h"
#include "solution/core/solution_wire.h"
#include "solution/data/solution_replies.h"

namespace {

using framework::Json;
namespace wire = solution::SolutionWire;

template <class R>
void roundTrip(const Json& value) {
    std::optional<R> record;
    try {
        record = R::fromJson(value);
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    const Json encoded = record->toJson();
    const R again = R::fromJson(Json::parse(encoded.dump()));
    fuzzing::check(again == *record, "a solution record decodes its own encoding to an equal one");
    fuzzing::check(again.toJson() == encoded, "a solution record encodes the same twice");
}

void readWire(std::uint8_t pick, const Json& value) {
    try {
        switch (pick % 6) {
            case 0:
                (void)wire::map(value);
                break;
            case 1:
                (void)wire::stringList(value);
                break;
            case 2:
                (void)wire::nullableInt(value);
                break;
            case 3:
                (void)wire::nullableDouble(value);
                break;
            case 4:
                (void)wire::doubleMapToJson(wire::doubleMap(value));
                break;
            default: {
                const std::optional<QDateTime> time = wire::dateTimeFromJson(value);
                const Json text = wire::dateTimeToJson(time);
                fuzzing::check(wire::dateTimeFromJson(text) == time,
                               "a solution time reads back its own text");
            }
        }
    } catch (const framework::JsonDecodeError&) {
    }
}

// A reply as the transport hands it on; only the subsystem's decode and state errors escape.
void readReply(std::uint8_t pick, const Json& reply) {
    namespace replies = solution::replies;
    try {
        switch (pick % 8) {
            case 0:
                (void)replies::solutionPage(reply);
                break;
            case 1:
                (void)replies::solutionVersion(reply);
                break;
            case 2:
                (void)replies::snapshot(reply);
                break;
            case 3:
                (void)replies::binding(reply);
                break;
            case 4:
                (void)replies::executionPage(reply);
                break;
            case 5:
                (void)replies::qualityList(reply);
                break;
            case 6:
                (void)replies::reportPage(reply);
                break;
            default:
                (void)replies::longitudinal(reply);
        }
    } catch (const framework::JsonDecodeError&) {
    } catch (const framework::StateError&) {
    }
}

// The composer's publish reply: read or refused with the decoding error, a status always set.
void readPublishReply(const Json& reply) {
    try {
        const auto result = solution::PublishSolutionDraftResult::fromResponse(reply);
        fuzzing::check(!result.status.isEmpty(), "a publish reply always has a status");
    } catch (const framework::JsonDecodeError&) {
    }
}

// The norm administration's readers: a value is read or refused with a decoding error.
void readAdmin(std::uint8_t pick, const Json& value) {
    namespace replies = solution::admin_replies;
    try {
        switch (pick % 4) {
            case 0: {
                const auto norm = solution::NormAdminRecord::fromJson(value);
                fuzzing::check(!norm.normId.isEmpty() && norm.normId == norm.normId.trimmed(),
                               "a norm id is held trimmed and never blank");
                break;
            }
            case 1:
                (void)replies::normPage(value);
                break;
            case 2:
                (void)replies::capabilities(value);
                break;
            default:
                (void)solution::NormAdminMutationResult::fromResponse(value);
        }
    } catch (const framework::JsonDecodeError&) {
    }
}

// The norm editor's text readers take any typed text; what they accept is a usable value.
void readEditorText(const QString& text) {
    if (const auto date = solution::readNormDate(text))
        fuzzing::check(date->isValid(), "an accepted norm date is a valid time");
    if (const auto real = solution::readNormRealNumber(text))
        fuzzing::check(std::isfinite(*real), "an accepted norm real is finite");
    (void)solution::readNormWholeNumber(text);
    const solution::NormCutoffs cutoffs = solution::readNormCutoffs(text);
    fuzzing::check(cutoffs.problem == solution::NormCutoffProblem::none || cutoffs.values.isEmpty(),
                   "refused cut-offs carry no values");
}

// The quality detail's readers of a free-form input summary never fail: what they cannot read
// they leave out.
void readInputSummary(const Json& summary) {
    const auto device = solution::qualityDeviceSummary(summary);
    fuzzing::check(device.size() <= 3, "a device summary has at most three entries");
    const solution::QualitySourceRecords records = solution::qualitySourceRecords(summary);
    fuzzing::check(records.skipped >= 0, "skipped source records are counted up");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] % 39 == 38) {
        readEditorText(QString::fromUtf8(text));
        return 0;
    }
    const std::optional<Json> parsed = framework::json::tryParse(text);
    if (!parsed) return 0;
    using namespace solution;
    switch (data[0] % 39) {
        case 0:
            roundTrip<DigitalSolution>(*parsed);
            break;
        case 1:
            roundTrip<DigitalSolutionVersion>(*parsed);
            break;
        case 2:
            roundTrip<ExecutionRules>(*parsed);
            break;
        case 3:
            roundTrip<DeviceRequirements>(*parsed);
            break;
        case 4:
            roundTrip<SolutionStepSummary>(*parsed);
            break;
        case 5:
            roundTrip<SolutionSnapshot>(*parsed);
            break;
        case 6:
            roundTrip<SolutionBinding>(*parsed);
            break;
        case 7:
            roundTrip<ExecutionSession>(*parsed);
            break;
        case 8:
            roundTrip<ToolExecution>(*parsed);
            break;
        case 9:
            roundTrip<QualityAssessment>(*parsed);
            break;
        case 10:
            roundTrip<QualityIssue>(*parsed);
            break;
        case 11:
            roundTrip<SourceRecordReference>(*parsed);
            break;
        case 12:
            roundTrip<SolutionReport>(*parsed);
            break;
        case 13:
            roundTrip<ReportDimensionResult>(*parsed);
            break;
        case 14:
            roundTrip<NormMatchResult>(*parsed);
            break;
        case 15:
            roundTrip<LongitudinalAnalysis>(*parsed);
            break;
        case 16:
            roundTrip<LongitudinalPoint>(*parsed);
            break;
        case 17:
            roundTrip<LongitudinalMeasure>(*parsed);
            break;
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
            readReply(data[0], *parsed);
            break;
        case 32:
            readInputSummary(*parsed);
            break;
        case 33:
            readPublishReply(*parsed);
            break;
        case 34:
        case 35:
        case 36:
        case 37:
            readAdmin(data[0] - 34, *parsed);
            break;
        default:
            readWire(data[0], *parsed);
    }
    return 0;
}
