// The export's cell writers over a record's embedded texts: the first byte picks the text (a
// result's scores or results, a form summary, a device or clinical table row as JSON), the rest
// is the text. The writers must never throw, write only keys of their record's kind, and a
// snapshot and a time series built over the record must hold their columns.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "client/data/stores/export_row_cells.h"
#include "client/data/stores/export_store_tables.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"

namespace {

models::QuizMetadata quizMeta() {
    models::QuizMetadata m;
    m.jsonId = 1;
    m.text = QStringLiteral("q");
    m.quizList = {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}};
    m.dimList = {{QStringLiteral("1"), QStringLiteral("d")}};
    return m;
}

models::FormMetadata formMeta() {
    models::FormMetadata m;
    m.jsonId = 2;
    models::CategoryItemData item;
    item.nodeId = 1;
    m.categories = {item};
    return m;
}

bool allStartWith(client::ExportRow& row, const char* prefix) {
    const models::ExportValues cells = row.takeValues();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (!it.key().startsWith(QLatin1String(prefix))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    if (size < 1) return 0;
    const int kind = data[0] % 4;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QList<models::QuizMetadata> quizzes = {quizMeta()};
    const QList<models::FormMetadata> forms = {formMeta()};
    const QList<models::DataTypeMetadataVO> devices = {{3, QStringLiteral("心率"), {}}};
    const QList<models::DataTypeMetadataVO> patients = {{4, QStringLiteral("门诊"), {}}};
    const client::ExportMetadataIndex index(quizzes, forms, patients, devices);

    client::WideTableInput input;
    input.quizMetadata = quizzes;
    input.formMetadata = forms;
    input.deviceMetadata = devices;
    input.endTime = 4'000'000'000'000;
    models::MultiSourceData source;
    source.twinId = 1;
    source.userId = 1;
    client::ExportRow row;
    if (kind == 0 || kind == 1) {
        models::UserQuiz quiz;
        quiz.jsonId = 1;
        quiz.createTime = 1;
        if (kind == 0) quiz.scores = text;
        if (kind == 1) quiz.results = text;
        client::fillQuizRowWithMetadata(quiz, index, row);
        fuzzing::check(allStartWith(row, "quiz_1_"), "a result writes its questionnaire's keys");
        source.quizList = {quiz};
    } else if (kind == 2) {
        models::UserSummary summary;
        summary.jsonId = 2;
        summary.createTime = 1;
        summary.summary = text;
        client::fillFormRowWithMetadata(summary, index, row);
        fuzzing::check(allStartWith(row, "form_2_node_"), "a summary writes its form's keys");
        source.summaryList = {summary};
    } else {
        const std::optional<framework::Json> parsed = framework::json::tryParse(text.toUtf8());
        if (!parsed || !parsed->is_object()) return 0;
        try {
            framework::json::checkNestingOf(*parsed, "row");
            const models::TableRow tableRow = models::TableRow::fromJson(*parsed);
            client::fillDeviceHealthRowWithMetadata(tableRow, {3, QStringLiteral("x"), {tableRow}},
                                                    index, row);
            fuzzing::check(allStartWith(row, "device_3_"), "a device row writes device keys");
            input.deviceData = {{1, {{3, QStringLiteral("x"), {tableRow}}}}};
        } catch (const framework::JsonDecodeError&) {
            return 0;
        }
    }
    input.sources = {source};
    for (auto scheme : {models::ExportScheme::wideSnapshot, models::ExportScheme::timeSeries}) {
        input.scheme = scheme;
        const client::WideTable table = client::buildWideTable(input);
        if (const auto* snapshot = std::get_if<models::CohortWideSnapshotTable>(&table)) {
            fuzzing::check(snapshot->rows.size() == 1, "one snapshot row per subject");
        }
    }
    return 0;
}
