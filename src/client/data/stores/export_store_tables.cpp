#include "client/data/stores/export_store_tables.h"

#include <QDateTime>
#include <QtConcurrent>
#include <algorithm>
#include <exception>
#include <functional>
#include <mutex>
#include <numeric>
#include <vector>

#include "client/data/export/export_logging.h"
#include "client/data/stores/export_data_types.h"
#include "client/data/stores/export_row.h"
#include "client/data/stores/export_row_cells.h"
#include "framework/core/errors.h"

namespace client {

namespace {

using framework::Json;
using models::ExportColumn;
using Columns = QList<ExportColumn>;
using Layout = std::shared_ptr<const models::ExportKeyLayout>;
using Slots = std::vector<qsizetype>;

const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm");

// Runs job(i) for every i below `count` on the global thread pool and waits for all of them:
// subjects' rows and sheets depend on nothing but the shared, read-only input. The first failure
// is thrown again here.
template <class Job>
void forEachSubjectInParallel(qsizetype count, const Job& job) {
    std::vector<qsizetype> indices(size_t(std::max<qsizetype>(count, 0)));
    std::iota(indices.begin(), indices.end(), qsizetype(0));
    std::mutex failed;
    std::exception_ptr failure;
    QtConcurrent::blockingMap(indices, [&](qsizetype i) {
        try {
            job(i);
        } catch (...) {
            const std::lock_guard lock(failed);
            if (!failure) failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
}

// The public tables take the rows' cells over; their columns are the layout's own list, so the
// writers read each cell by slot.
struct PersonalWideTable {
    Layout layout;
    std::vector<ExportRow> rows;
    qint64 subjectId = -1;
    QString subjectNickname;
    QDateTime generatedAt;

    models::SubjectTimeSeriesTable toPublicType() && {
        models::SubjectTimeSeriesTable out;
        out.subjectId = subjectId;
        out.subjectNickname = subjectNickname;
        out.generatedAt = generatedAt;
        out.columns = layout->columns();
        out.rows.reserve(qsizetype(rows.size()));
        for (ExportRow& row : rows) {
            const Json* stamp = row.find(QStringLiteral("timestamp"));
            const QDateTime time =
                QDateTime::fromString(stamp ? exportCellText(*stamp) : QString(), kTimePattern);
            out.rows.append({time, row.takeValues()});
        }
        return out;
    }
};

struct CohortSnapshotWideTable {
    Layout layout;
    std::vector<ExportRow> rows;
    QDateTime generatedAt;

    models::CohortWideSnapshotTable toPublicType() && {
        models::CohortWideSnapshotTable out;
        out.generatedAt = generatedAt;
        out.columns = layout->columns();
        out.rows.reserve(qsizetype(rows.size()));
        for (ExportRow& row : rows) {
            const Json* id = row.find(QStringLiteral("subject_id"));
            const Json* nickname = row.find(QStringLiteral("nickname"));
            const qint64 subjectId = id && id->is_number_integer() ? id->get<qint64>() : -1;
            out.subjectIds.append(subjectId);
            QString name = nickname ? exportCellText(*nickname) : QString();
            out.rows.append({subjectId, std::move(name), row.takeValues()});
        }
        return out;
    }
};

// Finds a subject's own clinical and device entries. Clinical entries are found through two
// maps, so a subject number that equals another patient's index cannot pick that patient.
class SubjectRecords {
public:
    explicit SubjectRecords(const WideTableInput& input) : _input(input) {
        for (const auto& patient : input.patientData) {
            if (!patient.patIdNo.isEmpty()) _byIdNo.insert(patient.patIdNo, &patient);
            if (!patient.patIndex.isEmpty()) _byIndex.insert(patient.patIndex, &patient);
        }
        for (const auto& device : input.deviceData) _byUser.insert(device.userId, &device);
    }

    const models::UserSubject* subject(const models::MultiSourceData& source) const {
        const auto it = _input.selectedSubjectsMap.constFind(source.twinId);
        return it == _input.selectedSubjectsMap.constEnd() ? nullptr : &*it;
    }
    const PatientExportData* clinical(const models::MultiSourceData& source) const {
        const models::UserSubject* s = subject(source);
        if (!s) return nullptr;
        if (s->subjectNo && !s->subjectNo->isEmpty()) {
            if (const auto* found = _byIdNo.value(*s->subjectNo, nullptr)) return found;
        }
        if (s->subjectIndex && !s->subjectIndex->isEmpty()) {
            return _byIndex.value(*s->subjectIndex, nullptr);
        }
        return nullptr;
    }
    const DeviceHealthExportData* device(const models::MultiSourceData& source) const {
        return source.userId > 0 ? _byUser.value(source.userId, nullptr) : nullptr;
    }

private:
    const WideTableInput& _input;
    QHash<QString, const PatientExportData*> _byIdNo;
    QHash<QString, const PatientExportData*> _byIndex;
    QHash<qint64, const DeviceHealthExportData*> _byUser;
};

bool demographicsOn(const WideTableInput& input) {
    return input.selectedPatientDataTypes.contains(kPatientProfileType);
}

QString formItemName(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return QStringLiteral("未命名");
    if (text->size() > 50) return text->left(47) + QStringLiteral("...");
    return *text;
}

enum class Shape { personal, snapshot };

void appendQuizColumns(Columns& out, const models::QuizMetadata& quiz, Shape shape) {
    out.append({ExportKeys::quizName(quiz.jsonId), QStringLiteral("问卷名称"),
                QStringLiteral("quiz_name")});
    for (const auto& dim : quiz.dimList) {
        out.append({ExportKeys::quizDimScore(quiz.jsonId, dim.dimId),
                    dim.text + QStringLiteral(" 得分"), QStringLiteral("quiz_dimension")});
        out.append({ExportKeys::quizDimResult(quiz.jsonId, dim.dimId),
                    dim.text + QStringLiteral(" 结果"), QStringLiteral("quiz_dimension")});
    }
    for (const auto& question : quiz.quizList) {
        out.append({ExportKeys::quizNode(quiz.jsonId, question.nodeId),
                    shape == Shape::snapshot ? question.text
                                             : quiz.text + QLatin1Char('_') + question.text,
                    QStringLiteral("quiz")});
    }
    if (shape == Shape::snapshot) {
        out.append({ExportKeys::quizStartTime(quiz.jsonId), quiz.text + QStringLiteral(" 开始时间"),
                    QStringLiteral("quiz_timestamp")});
        out.append({ExportKeys::quizTimestamp(quiz.jsonId), quiz.text + QStringLiteral(" 结束时间"),
                    QStringLiteral("quiz_timestamp")});
    }
}

void appendFormColumns(Columns& out, const models::FormMetadata& form, Shape shape) {
    for (const auto& item : form.categories) {
        out.append({ExportKeys::formNode(form.jsonId, item.nodeId), formItemName(item.text),
                    QStringLiteral("form")});
    }
    if (shape == Shape::snapshot) {
        out.append({ExportKeys::formStartTime(form.jsonId), form.text + QStringLiteral(" 开始时间"),
                    QStringLiteral("form_timestamp")});
        out.append({ExportKeys::formTimestamp(form.jsonId), form.text + QStringLiteral(" 结束时间"),
                    QStringLiteral("form_timestamp")});
    }
}

void appendTypeColumns(Columns& out, const WideTableInput& input) {
    for (const auto& device : input.deviceMetadata) {
        for (const auto& header : device.headers) {
            out.append({ExportKeys::device(device.type, header.prop),
                        deviceHealthTypeName(device.type) + QLatin1Char(' ') + header.label,
                        QStringLiteral("device_health")});
        }
    }
    for (const auto& patient : input.patientMetadata) {
        for (const auto& header : patient.headers) {
            out.append({ExportKeys::patient(patient.type, header.prop),
                        patientTypeName(patient.type) + QLatin1Char(' ') + header.label,
                        QStringLiteral("patient")});
        }
    }
}

Columns buildMetadataColumns(const WideTableInput& input) {
    const QString base = QStringLiteral("base");
    Columns out = {
        {QStringLiteral("start_time"), QStringLiteral("开始时间"), base},
        {QStringLiteral("timestamp"), QStringLiteral("结束时间"), base},
        {QStringLiteral("subject_nickname"), QStringLiteral("被试昵称"), base},
        {QStringLiteral("subject_code"), QStringLiteral("被试编号"), base},
        {QStringLiteral("data_source"), QStringLiteral("数据来源"), base},
    };
    if (demographicsOn(input)) out.append(demographicColumns());
    for (const auto& quiz : input.quizMetadata) appendQuizColumns(out, quiz, Shape::personal);
    for (const auto& form : input.formMetadata) appendFormColumns(out, form, Shape::personal);
    appendTypeColumns(out, input);
    return out;
}

Columns buildSnapshotColumnsWithMetadata(const WideTableInput& input) {
    const QString base = QStringLiteral("base");
    const QString stats = QStringLiteral("stats");
    Columns out = {
        {QStringLiteral("subject_id"), QStringLiteral("标号"), base},
        {QStringLiteral("nickname"), QStringLiteral("昵称"), base},
        {QStringLiteral("subject_num"), QStringLiteral("被试编号"), base},
        {QStringLiteral("subject_index"), QStringLiteral("被试索引"), base},
    };
    if (demographicsOn(input)) out.append(demographicColumns());
    out.append({QStringLiteral("quiz_count"), QStringLiteral("问卷总数"), stats});
    out.append({QStringLiteral("summary_count"), QStringLiteral("表单总数"), stats});
    out.append({QStringLiteral("total_records"), QStringLiteral("记录总数"), stats});
    for (const auto& quiz : input.quizMetadata) appendQuizColumns(out, quiz, Shape::snapshot);
    for (const auto& form : input.formMetadata) appendFormColumns(out, form, Shape::snapshot);
    appendTypeColumns(out, input);
    return out;
}

// The slots of the columns whose category passes `test`, in column order.
Slots slotsWhere(const models::ExportKeyLayout& layout,
                 const std::function<bool(const QString&)>& test) {
    Slots out;
    const Columns& columns = layout.columns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (test(columns[i].category)) out.push_back(layout.slotOfColumn(i));
    }
    return out;
}

// A table row's time: "recordTime", else "timestamp"; none when it has neither. A value that
// is no integer count of milliseconds reads as 0.
std::optional<qint64> recordTime(const models::TableRow& row) {
    const Json* value = &row.getValue(QStringLiteral("recordTime"));
    if (value->is_null()) value = &row.getValue(QStringLiteral("timestamp"));
    if (value->is_null()) return std::nullopt;
    return exportEpochMillis(*value).value_or(0);
}

enum class PointKind { quiz, summary, patient, deviceHealth };

struct DataPoint {
    qint64 time = 0;
    PointKind kind = PointKind::quiz;
    const void* record = nullptr;  // UserQuiz, UserSummary, or the table of the row
    const models::TableRow* row = nullptr;
};

PersonalWideTable buildPersonalWideTable(const WideTableInput& input,
                                         const models::MultiSourceData& source,
                                         const SubjectRecords& records,
                                         const ExportMetadataIndex& metadata,
                                         const Layout& layout) {
    const auto startsForm = [](const QString& c) { return c.startsWith(QLatin1String("form")); };
    const auto isQuiz = [](const QString& c) {
        return c == QLatin1String("quiz") || c == QLatin1String("quiz_dimension");
    };
    const auto isPatient = [](const QString& c) { return c == QLatin1String("patient"); };
    const auto isDevice = [](const QString& c) { return c == QLatin1String("device_health"); };
    const Slots quizEmpty = slotsWhere(
        *layout, [&](const QString& c) { return startsForm(c) || isPatient(c) || isDevice(c); });
    const Slots summaryEmpty = slotsWhere(
        *layout, [&](const QString& c) { return isQuiz(c) || isPatient(c) || isDevice(c); });
    const Slots patientEmpty = slotsWhere(
        *layout, [&](const QString& c) { return isQuiz(c) || isDevice(c) || startsForm(c); });
    const Slots deviceEmpty = slotsWhere(
        *layout, [&](const QString& c) { return isQuiz(c) || isPatient(c) || startsForm(c); });

    std::vector<DataPoint> points;
    for (const auto& quiz : source.quizList) {
        points.push_back({quiz.createTime, PointKind::quiz, &quiz, nullptr});
    }
    for (const auto& summary : source.summaryList) {
        points.push_back({summary.createTime, PointKind::summary, &summary, nullptr});
    }
    if (const PatientExportData* patient = records.clinical(source)) {
        for (const auto& table : patient->dataRows) {
            for (const auto& row : table.rows) {
                if (const auto time = recordTime(row)) {
                    points.push_back({*time, PointKind::patient, &table, &row});
                }
            }
        }
    }
    if (const DeviceHealthExportData* device = records.device(source)) {
        for (const auto& table : device->dataRows) {
            for (const auto& row : table.rows) {
                if (const auto time = recordTime(row)) {
                    points.push_back({*time, PointKind::deviceHealth, &table, &row});
                }
            }
        }
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const DataPoint& a, const DataPoint& b) { return a.time < b.time; });

    const models::UserSubject* subject = records.subject(source);
    const bool demographics = demographicsOn(input);
    PersonalWideTable table;
    table.layout = layout;
    table.subjectId = source.twinId;
    table.subjectNickname = source.nickname;
    for (const DataPoint& point : points) {
        if (point.time < input.startTime || point.time > input.endTime) continue;
        ExportRow row(layout);
        row.set(QStringLiteral("timestamp"), formatExportTime(point.time));
        row.set(QStringLiteral("start_time"), QString());
        row.set(QStringLiteral("subject_nickname"), source.nickname);
        row.set(QStringLiteral("subject_code"), source.code);
        row.set(QStringLiteral("data_source"), QString());
        if (demographics) writeDemographicCells(subject, input.profiles, row);
        switch (point.kind) {
            case PointKind::quiz: {
                const auto& quiz = *static_cast<const models::UserQuiz*>(point.record);
                row.set(QStringLiteral("data_source"), QStringLiteral("问卷"));
                row.set(QStringLiteral("start_time"), formatExportStartTime(quiz.startTime));
                fillQuizRowWithMetadata(quiz, metadata, row);
                row.setEmptyWhereAbsent(quizEmpty);
                break;
            }
            case PointKind::summary: {
                const auto& summary = *static_cast<const models::UserSummary*>(point.record);
                row.set(QStringLiteral("data_source"), QStringLiteral("表单"));
                row.set(QStringLiteral("start_time"), formatExportStartTime(summary.startTime));
                fillFormRowWithMetadata(summary, metadata, row);
                row.setEmptyWhereAbsent(summaryEmpty);
                break;
            }
            case PointKind::patient:
                row.set(QStringLiteral("data_source"), QStringLiteral("临床数据"));
                fillPatientRowWithMetadata(
                    *point.row, *static_cast<const models::OraPatientExportVO*>(point.record),
                    metadata, row);
                row.setEmptyWhereAbsent(patientEmpty);
                break;
            case PointKind::deviceHealth:
                row.set(QStringLiteral("data_source"), QStringLiteral("设备数据"));
                fillDeviceHealthRowWithMetadata(
                    *point.row, *static_cast<const models::DeviceHealthExportVO*>(point.record),
                    metadata, row);
                row.setEmptyWhereAbsent(deviceEmpty);
                break;
        }
        table.rows.push_back(std::move(row));
    }
    table.generatedAt = QDateTime::currentDateTime();
    qCDebug(lcExport).noquote() << QStringLiteral("📊 个人宽表: %1 列, %2 行")
                                       .arg(layout->columns().size())
                                       .arg(table.rows.size());
    return table;
}

// Writes the latest result or summary of every selected questionnaire and form.
void fillSnapshotRowWithMetadata(const models::MultiSourceData& source, const WideTableInput& input,
                                 const ExportMetadataIndex& metadata, ExportRow& row) {
    static const Json empty = "";
    for (const auto& quiz : input.quizMetadata) {
        const models::UserQuiz* latest = nullptr;
        for (const auto& result : source.quizList) {
            if (result.jsonId != quiz.jsonId) continue;
            if (!latest || result.createTime > latest->createTime) latest = &result;
        }
        if (!latest) {
            row.setIfAbsent(ExportKeys::quizName(quiz.jsonId), empty);
            for (const auto& question : quiz.quizList) {
                row.setIfAbsent(ExportKeys::quizNode(quiz.jsonId, question.nodeId), empty);
            }
            for (const auto& dim : quiz.dimList) {
                row.setIfAbsent(ExportKeys::quizDimScore(quiz.jsonId, dim.dimId), empty);
                row.setIfAbsent(ExportKeys::quizDimResult(quiz.jsonId, dim.dimId), empty);
            }
            row.set(ExportKeys::quizTimestamp(quiz.jsonId), empty);
            row.set(ExportKeys::quizStartTime(quiz.jsonId), empty);
            continue;
        }
        fillQuizRowWithMetadata(*latest, metadata, row);
        row.set(ExportKeys::quizTimestamp(quiz.jsonId), formatExportTime(latest->createTime));
        row.set(ExportKeys::quizStartTime(quiz.jsonId), formatExportStartTime(latest->startTime));
    }
    for (const auto& form : input.formMetadata) {
        const models::UserSummary* latest = nullptr;
        for (const auto& summary : source.summaryList) {
            if (summary.jsonId != form.jsonId) continue;
            if (!latest || summary.createTime > latest->createTime) latest = &summary;
        }
        if (!latest) {
            for (const auto& item : form.categories) {
                row.setIfAbsent(ExportKeys::formNode(form.jsonId, item.nodeId), empty);
            }
            row.set(ExportKeys::formTimestamp(form.jsonId), empty);
            row.set(ExportKeys::formStartTime(form.jsonId), empty);
            continue;
        }
        fillFormRowWithMetadata(*latest, metadata, row);
        row.set(ExportKeys::formTimestamp(form.jsonId), formatExportTime(latest->createTime));
        row.set(ExportKeys::formStartTime(form.jsonId), formatExportStartTime(latest->startTime));
    }
}

// The newest row of a table, whatever order the server sent them in: a row without a time is
// older than any timed one, and of equal times the first stays. Null for a table without rows.
const models::TableRow* newestRow(const QList<models::TableRow>& rows) {
    const models::TableRow* newest = nullptr;
    std::optional<qint64> newestTime;
    for (const models::TableRow& row : rows) {
        const std::optional<qint64> time = recordTime(row);
        if (!newest || (time && (!newestTime || *time > *newestTime))) {
            newest = &row;
            newestTime = time;
        }
    }
    return newest;
}

// The newest row of the first table of each selected type, or empty texts when the subject has
// no table of that type.
template <class Tables, class Meta, class Key, class Fill>
void fillSnapshotTypeCells(const Tables& tables, const QList<Meta>& metadataList, Key key,
                           Fill fill, ExportRow& row) {
    static const Json empty = "";
    for (const Meta& meta : metadataList) {
        const auto table = std::find_if(tables.begin(), tables.end(),
                                        [&meta](const auto& t) { return t.type == meta.type; });
        if (table == tables.end()) {
            for (const auto& header : meta.headers)
                row.setIfAbsent(key(meta.type, header.prop), empty);
            continue;
        }
        if (const models::TableRow* newest = newestRow(table->rows)) fill(*newest, *table, row);
    }
}

CohortSnapshotWideTable buildCohortSnapshotWithMetadata(const WideTableInput& input,
                                                        const SubjectRecords& records,
                                                        const ExportMetadataIndex& metadata) {
    CohortSnapshotWideTable table;
    table.layout =
        std::make_shared<models::ExportKeyLayout>(buildSnapshotColumnsWithMetadata(input));
    const bool demographics = demographicsOn(input);
    qCDebug(lcExport).noquote() << QStringLiteral("📊 快照: %1 个被试").arg(input.sources.size());
    table.rows.reserve(size_t(input.sources.size()));
    for (qsizetype i = 0; i < input.sources.size(); ++i) table.rows.emplace_back(table.layout);
    forEachSubjectInParallel(input.sources.size(), [&](qsizetype i) {
        const models::MultiSourceData& source = input.sources[i];
        const models::UserSubject* subject = records.subject(source);
        ExportRow& row = table.rows[size_t(i)];
        row.set(QStringLiteral("subject_id"), source.twinId);
        row.set(QStringLiteral("nickname"), source.nickname);
        row.set(QStringLiteral("subject_num"),
                subject ? subject->subjectNum.value_or(QString()) : QString());
        row.set(QStringLiteral("subject_index"),
                subject ? subject->subjectIndex.value_or(QString()) : QString());
        if (demographics) writeDemographicCells(subject, input.profiles, row);
        row.set(QStringLiteral("quiz_count"), qint64(source.quizList.size()));
        row.set(QStringLiteral("summary_count"), qint64(source.summaryList.size()));
        row.set(QStringLiteral("total_records"),
                qint64(source.quizList.size() + source.summaryList.size()));
        fillSnapshotRowWithMetadata(source, input, metadata, row);
        if (const DeviceHealthExportData* device = records.device(source)) {
            fillSnapshotTypeCells(
                device->dataRows, input.deviceMetadata, &ExportKeys::device,
                [&metadata](const models::TableRow& r, const models::DeviceHealthExportVO& t,
                            ExportRow& out) {
                    fillDeviceHealthRowWithMetadata(r, t, metadata, out);
                },
                row);
        }
        if (const PatientExportData* patient = records.clinical(source)) {
            fillSnapshotTypeCells(
                patient->dataRows, input.patientMetadata, &ExportKeys::patient,
                [&metadata](const models::TableRow& r, const models::OraPatientExportVO& t,
                            ExportRow& out) { fillPatientRowWithMetadata(r, t, metadata, out); },
                row);
        }
    });
    table.generatedAt = QDateTime::currentDateTime();
    qCInfo(lcExport).noquote() << QStringLiteral("📊 快照完成: %1 行, %2 列")
                                      .arg(table.rows.size())
                                      .arg(table.layout->columns().size());
    return table;
}

}  // namespace

WideTable buildWideTable(const WideTableInput& input) {
    const SubjectRecords records(input);
    const ExportMetadataIndex metadata(input.quizMetadata, input.formMetadata,
                                       input.patientMetadata, input.deviceMetadata);
    switch (input.scheme) {
        case models::ExportScheme::timeSeries: {
            if (input.sources.isEmpty()) {
                throw framework::StateError(QStringLiteral("没有可导出的被试数据"));
            }
            const auto layout =
                std::make_shared<models::ExportKeyLayout>(buildMetadataColumns(input));
            return buildPersonalWideTable(input, input.sources.first(), records, metadata, layout)
                .toPublicType();
        }
        case models::ExportScheme::multiSheet: {
            const auto layout =
                std::make_shared<models::ExportKeyLayout>(buildMetadataColumns(input));
            models::CohortMultiSheetData out;
            std::vector<models::SubjectTimeSeriesTable> sheets(size_t(input.sources.size()));
            forEachSubjectInParallel(input.sources.size(), [&](qsizetype i) {
                sheets[size_t(i)] =
                    buildPersonalWideTable(input, input.sources[i], records, metadata, layout)
                        .toPublicType();
            });
            for (auto& sheet : sheets) {
                out.subjectIds.append(sheet.subjectId);
                out.subjectTables.append(std::move(sheet));
            }
            out.generatedAt = QDateTime::currentDateTime();
            return out;
        }
        case models::ExportScheme::wideSnapshot:
            break;
    }
    return buildCohortSnapshotWithMetadata(input, records, metadata).toPublicType();
}

QList<models::PatientIndexNoPair> buildPatientIndexNoPairs(
    const QList<qint64>& selectedSubjectIds,
    const QHash<qint64, models::UserSubject>& selectedSubjectsMap) {
    QList<models::PatientIndexNoPair> out;
    for (qint64 id : selectedSubjectIds) {
        const auto it = selectedSubjectsMap.constFind(id);
        if (it == selectedSubjectsMap.constEnd()) continue;
        const QString index = it->subjectIndex.value_or(QString());
        const QString idNo = it->subjectNo.value_or(QString());
        if (index.isEmpty() && idNo.isEmpty()) continue;
        out.append({index, idNo});
    }
    return out;
}

QString deviceHealthTypeName(qint64 type) {
    for (const auto& option : DeviceHealthDataTypeOption::options()) {
        if (option.code == type) return option.name;
    }
    return QStringLiteral("设备");
}

QString patientTypeName(qint64 type) {
    switch (type) {
        case 1:
            return QStringLiteral("门诊");
        case 2:
            return QStringLiteral("住院");
        case 3:
            return QStringLiteral("出院");
        case 4:
            return QStringLiteral("病程");
        case 5:
            return QStringLiteral("诊断");
        case 6:
            return QStringLiteral("检查");
        case 7:
            return QStringLiteral("检验");
        default:
            return QStringLiteral("患者");
    }
}

}  // namespace client
