// The research bench's files and replies: the first byte picks "project.json", a batch
// "manifest.json", "sync_state.json", a batch "data.csv", a subject data download reply, a chart
// description, an agent's delivery envelope or a batch to profile; the rest is the file. A
// decoded document must write bytes that read back equal; a reply's rows must write CSV that reads
// back as the same cells, and a reply or manifest read from simdjson's tree is the one read from
// its Json.

#include <simdjson.h>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "agent_benches/scholar/charts/scholar_chart_spec.h"
#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/common/scholar_json.h"
#include "agent_benches/scholar/drafts/scholar_artifact_draft.h"
#include "agent_benches/scholar/sync/scholar_batch_manifest.h"
#include "agent_benches/scholar/sync/scholar_batch_store.h"
#include "agent_benches/scholar/sync/scholar_data_type.h"
#include "agent_benches/scholar/sync/scholar_subject_batches.h"
#include "agent_benches/scholar/sync/scholar_sync_state.h"
#include "agent_benches/scholar/tools/scholar_dataset_profile.h"
#include "agent_benches/scholar/workspace/scholar_project_manifest.h"
#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_document.h"
#include "framework/core/json/value_text.h"
#include "fuzz_check.h"
#include "models/download/subject_download.h"

namespace {

using framework::Json;

bool survivesUtf8(const QList<QStringList>& rows) {
    for (const QStringList& row : rows) {
        for (const QString& cell : row) {
            if (QString::fromUtf8(cell.toUtf8()) != cell) return false;
        }
    }
    return true;
}

void projectManifest(const QByteArray& bytes) {
    const std::optional<Json> json = framework::json::tryParse(bytes);
    if (!json) return;
    try {
        const agent_benches::ScholarProjectManifest m =
            agent_benches::ScholarProjectManifest::fromJson(*json);
        const agent_benches::ScholarProjectManifest again =
            agent_benches::ScholarProjectManifest::fromJson(
                framework::json::parse(m.toFileBytes()));
        fuzzing::check(again.projectId == m.projectId && again.projectName == m.projectName &&
                           again.layoutVersion == m.layoutVersion,
                       "project.json reads back");
    } catch (const agent_benches::ScholarWorkspaceException&) {
    }
}

// The manifest as its file bytes, or the code and message that refused it.
template <class Decode>
QByteArray manifestOutcome(Decode decode) {
    try {
        return decode().toFileBytes();
    } catch (const agent_benches::ScholarCodedException& e) {
        return (e.code() + u' ' + e.message()).toUtf8();
    }
}

void batchManifest(const QByteArray& bytes) {
    const std::optional<Json> json = framework::json::tryParse(bytes);
    if (!json) return;
    const auto document = framework::json::DomDocument::parse(bytes);
    fuzzing::check(document != nullptr, "a text that parses also parses as a document");
    fuzzing::check(
        manifestOutcome([&] {
            return agent_benches::ScholarBatchManifest::fromDom(document->root());
        }) == manifestOutcome([&] { return agent_benches::ScholarBatchManifest::fromJson(*json); }),
        "a manifest reads from simdjson's tree as from its Json");
    try {
        const agent_benches::ScholarBatchManifest m =
            agent_benches::ScholarBatchManifest::fromJson(*json);
        const agent_benches::ScholarBatchManifest again =
            agent_benches::ScholarBatchManifest::fromJson(framework::json::parse(m.toFileBytes()));
        fuzzing::check(again.recordKeys.size() == m.recordKeys.size() && again.type == m.type &&
                           again.rowCount == m.rowCount,
                       "manifest.json reads back");
        fuzzing::check(m.toFileBytes() == agent_benches::scholar_json::prettyBytes(m.toJson()),
                       "manifest.json is laid out as its tree");
    } catch (const agent_benches::ScholarCodedException&) {
    }
}

void syncState(const QByteArray& bytes) {
    try {
        const agent_benches::ScholarSyncStateDocument d =
            agent_benches::ScholarSyncStateStore::decode(bytes);
        const QByteArray written = agent_benches::ScholarSyncStateStore::encode(d);
        fuzzing::check(agent_benches::ScholarSyncStateStore::decode(written) == d,
                       "sync_state.json reads back");
    } catch (const agent_benches::ScholarCodedException&) {
    }
}

void dataCsv(const QByteArray& bytes) {
    const QList<QStringList> rows = agent_benches::ScholarBatchStore::csvDataRows(bytes);
    const QList<QStringList> again = agent_benches::ScholarBatchStore::csvDataRows(
        agent_benches::ScholarBatchStore::csvBytes({"h"}, rows));
    // An empty line reads as one empty cell, which the writer cannot tell from no row at the end.
    if (survivesUtf8(rows) && (rows.isEmpty() || rows.back() != QStringList{QString()})) {
        fuzzing::check(again == rows, "data.csv rows read back");
    }
}

// The bundle with the quiz titles and times its encoding leaves out, or the error that refused it.
template <class Decode>
std::string replyOutcome(Decode decode) {
    try {
        const models::SubjectDownloadVO bundle = decode();
        std::string text = framework::json::dump(bundle.toJson()).toStdString();
        for (const models::UserQuiz& quiz : bundle.quizList) {
            text += "\n" + quiz.title.toStdString() + " " + std::to_string(quiz.dateTime);
        }
        return text;
    } catch (const framework::JsonDecodeError& error) {
        return std::string("error ") + error.key() + ": " + error.what();
    }
}

// The reply's "data" decoded from its Json, titles and times included.
models::SubjectDownloadVO bundleOfJson(const Json& data) {
    models::SubjectDownloadVO bundle = models::SubjectDownloadVO::fromJson(data);
    for (qsizetype i = 0; i < bundle.quizList.size(); ++i) {
        const Json& raw = data["quizList"][std::size_t(i)];
        bundle.quizList[i].title = framework::json::stringOr(raw, "title", QString());
        bundle.quizList[i].dateTime = framework::json::intOr(raw, "dateTime", 0);
    }
    return bundle;
}

void compareReplyReads(const QByteArray& bytes) {
    const std::optional<Json> parsed = framework::json::tryParse(bytes);
    if (!parsed || !parsed->is_object()) return;
    const Json& data = framework::json::memberOrNull(*parsed, "data");
    const std::optional<qint64> code =
        agent_benches::scholar_json::integerOf(framework::json::memberOrNull(*parsed, "code"));
    if (!data.is_object() || (code && *code != 200)) return;
    fuzzing::check(replyOutcome([&] { return agent_benches::decodeSubjectReply(bytes); }) ==
                       replyOutcome([&] { return bundleOfJson(data); }),
                   "a reply reads from simdjson's tree as from its Json");
}

void reply(const QByteArray& bytes) {
    compareReplyReads(bytes);
    models::SubjectDownloadVO bundle;
    try {
        bundle = agent_benches::decodeSubjectReply(bytes);
    } catch (const std::exception&) {
        return;
    }
    for (const agent_benches::ScholarDataType& type : agent_benches::ScholarDataType::all()) {
        const agent_benches::ScholarTypeRows rows = type.extract(bundle);
        const QList<QStringList> cells = rows.rows();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            fuzzing::check(cells[i].size() == rows.columns.size(), "a cell per column");
            fuzzing::check(cells[i].front() == rows.keys[i], "the key is the first cell");
        }
        if (!survivesUtf8(cells)) continue;
        fuzzing::check(
            agent_benches::ScholarBatchStore::csvDataRows(
                agent_benches::ScholarBatchStore::csvBytes(rows.columns, cells)) == cells,
            "batch cells read back");
    }
}

void chartSpec(const QByteArray& bytes) {
    try {
        const agent_benches::ScholarChartSpec spec = agent_benches::ScholarChartSpec::parse(bytes);
        fuzzing::check(!spec.title.isEmpty() && !spec.series.isEmpty(), "a title and a series");
        for (const agent_benches::ScholarChartSeries& series : spec.series) {
            fuzzing::check(!series.data.isEmpty(), "every series has a point");
        }
    } catch (const agent_benches::ScholarFormatError&) {
    }
}

void deliveryEnvelope(const QByteArray& bytes) {
    const std::optional<Json> json = framework::json::tryParse(bytes);
    if (!json) return;
    try {
        const agent_benches::ScholarArtifactDraft draft =
            agent_benches::ScholarArtifactDraft::fromJson(*json);
        fuzzing::check(!draft.title.isEmpty() && !draft.draftFileName().contains(u'/'),
                       "a titled draft with a plain file name");
    } catch (const agent_benches::ScholarFormatError&) {
    }
}

// A profile is either a coded refusal or a document that writes and reads back as JSON; it
// refuses as not UTF-8 exactly what Qt's decoder cannot read whole.
void batchProfile(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder reads only when its result is taken as a string.
    const QString decoded = decoder.decode(bytes);
    const bool utf8 = !decoder.hasError();
    try {
        const Json profile =
            agent_benches::profileScholarCsv(bytes, QStringLiteral("row/1/2/a.csv"));
        const std::optional<Json> back =
            framework::json::tryParse(framework::json::dumpUtf8(profile));
        fuzzing::check(back && *back == profile, "the profile reads back as JSON");
        fuzzing::check(profile["columns"].size() == profile["columnCount"].get<std::size_t>(),
                       "one profile per header cell");
        fuzzing::check(utf8, "only UTF-8 is profiled");
    } catch (const agent_benches::ScholarProfileException& e) {
        fuzzing::check(e.code().startsWith(QLatin1String("scholar.profile.read_failed")) != utf8,
                       "refused as not UTF-8 exactly when it is not");
    }
}

// A profile's number reading answers as QString's own, on any text.
void profileNumber(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    double fast = 0;
    const bool read = agent_benches::parseScholarNumber(text.toUtf8(), &fast);
    bool ok = false;
    const double slow = QStringView(text).toDouble(&ok);
    const bool expected = ok && std::isfinite(slow);
    fuzzing::check(read == expected, "a number exactly when QString reads a finite one");
    fuzzing::check(!read || fast == slow, "the same number as QString reads");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 8) {
        case 0:
            projectManifest(bytes);
            break;
        case 1:
            batchManifest(bytes);
            break;
        case 2:
            syncState(bytes);
            break;
        case 3:
            dataCsv(bytes);
            break;
        case 4:
            reply(bytes);
            break;
        case 5:
            chartSpec(bytes);
            break;
        case 6:
            deliveryEnvelope(bytes);
            break;
        default:
            batchProfile(bytes);
            for (const QByteArray& line : bytes.split('\n'))
                for (const QByteArray& cell : line.split(',')) profileNumber(cell);
            break;
    }
    return 0;
}
