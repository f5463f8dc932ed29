#include "client/data/stores/export_row_cells.h"

#include <QDateTime>
#include <QHash>

namespace client {

namespace {

using framework::Json;

const Json& emptyText() {
    static const Json empty = "";
    return empty;
}

// A member's value, or "" when it is null or missing.
Json memberOrEmpty(const Json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return emptyText();
    return *it;
}

// A record's embedded JSON text; none when it is no JSON or nests too deep to copy safely.
std::optional<Json> parseEmbedded(const QString& text) {
    std::optional<Json> parsed = framework::json::tryParse(text.toUtf8());
    if (!parsed) return std::nullopt;
    try {
        framework::json::checkNestingOf(*parsed, "embedded");
    } catch (const framework::JsonFormatError&) {
        return std::nullopt;
    }
    return parsed;
}

// The profile under `key`, or null.
const models::OraPatientProfile* profileAt(const QHash<QString, models::OraPatientProfile>& map,
                                           const QString& key) {
    const auto it = map.constFind(key);
    return it == map.constEnd() ? nullptr : &*it;
}

// A table grid's cell; see fillPatientRowWithMetadata.
QString tableCellText(const models::TableGrid& grid) {
    if (grid.prop == QLatin1String("recordTime") || grid.prop == QLatin1String("timestamp")) {
        // Empty below 1, as a start time: such a row has no time.
        if (const auto ms = exportEpochMillis(grid.value)) return formatExportStartTime(*ms);
    }
    return exportCellText(grid.value);
}

template <class T>
Json optionalCell(const std::optional<T>& value) {
    return value ? Json(*value) : emptyText();
}

}  // namespace

QString ExportKeys::quizName(qint64 jsonId) { return QStringLiteral("quiz_%1_name").arg(jsonId); }
QString ExportKeys::quizDimScore(qint64 jsonId, const QString& dimId) {
    return QStringLiteral("quiz_%1_dim_%2_score").arg(jsonId).arg(dimId);
}
QString ExportKeys::quizDimResult(qint64 jsonId, const QString& dimId) {
    return QStringLiteral("quiz_%1_dim_%2_result").arg(jsonId).arg(dimId);
}
QString ExportKeys::quizNode(qint64 jsonId, qint64 nodeId) {
    // Written once per question and result: plain appends are several times cheaper than arg().
    return QStringLiteral("quiz_") + QString::number(jsonId) + QStringLiteral("_node_") +
           QString::number(nodeId);
}
QString ExportKeys::quizStartTime(qint64 jsonId) {
    return QStringLiteral("quiz_%1_start_time").arg(jsonId);
}
QString ExportKeys::quizTimestamp(qint64 jsonId) {
    return QStringLiteral("quiz_%1_timestamp").arg(jsonId);
}
QString ExportKeys::formNode(qint64 jsonId, qint64 nodeId) {
    return QStringLiteral("form_") + QString::number(jsonId) + QStringLiteral("_node_") +
           QString::number(nodeId);
}
QString ExportKeys::formStartTime(qint64 jsonId) {
    return QStringLiteral("form_%1_start_time").arg(jsonId);
}
QString ExportKeys::formTimestamp(qint64 jsonId) {
    return QStringLiteral("form_%1_timestamp").arg(jsonId);
}
QString ExportKeys::device(qint64 type, const QString& prop) {
    return QStringLiteral("device_%1_").arg(type) + prop;
}
QString ExportKeys::patient(qint64 type, const QString& prop) {
    return QStringLiteral("patient_%1_").arg(type) + prop;
}

QString formatExportTime(qint64 epochMs) {
    return QDateTime::fromMSecsSinceEpoch(epochMs).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString formatExportStartTime(const std::optional<qint64>& epochMs) {
    if (!epochMs || *epochMs < 1) return {};
    return formatExportTime(*epochMs);
}

QString exportCellText(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return framework::json::utf8Text(value.get<std::string>());
    return framework::json::dump(value);
}

std::optional<qint64> exportEpochMillis(const Json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    if (!value.is_string()) return std::nullopt;
    bool ok = false;
    const qint64 parsed = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
    return ok ? std::optional(parsed) : std::nullopt;
}

ExportMetadataIndex::ExportMetadataIndex(const QList<models::QuizMetadata>& quizzes,
                                         const QList<models::FormMetadata>& forms,
                                         const QList<models::DataTypeMetadataVO>& patientTypes,
                                         const QList<models::DataTypeMetadataVO>& deviceTypes) {
    for (const auto& quiz : quizzes) {
        if (!_quizzes.contains(quiz.jsonId)) _quizzes.insert(quiz.jsonId, &quiz);
    }
    for (const auto& form : forms) {
        if (_forms.contains(form.jsonId)) continue;
        _forms.insert(form.jsonId, &form);
        QSet<qint64>& items = _formItems[form.jsonId];
        for (const auto& item : form.categories) items.insert(item.nodeId);
    }
    for (const auto& type : patientTypes) _patientTypes.insert(type.type);
    for (const auto& type : deviceTypes) _deviceTypes.insert(type.type);
}

const models::QuizMetadata* ExportMetadataIndex::quiz(qint64 jsonId) const {
    return _quizzes.value(jsonId, nullptr);
}

const models::FormMetadata* ExportMetadataIndex::form(qint64 jsonId) const {
    return _forms.value(jsonId, nullptr);
}

bool ExportMetadataIndex::formHasItem(qint64 jsonId, qint64 nodeId) const {
    const auto it = _formItems.constFind(jsonId);
    return it != _formItems.constEnd() && it->contains(nodeId);
}

void fillQuizRowWithMetadata(const models::UserQuiz& quiz, const ExportMetadataIndex& metadata,
                             ExportRow& row) {
    const models::QuizMetadata* meta = metadata.quiz(quiz.jsonId);
    if (!meta) return;
    row.set(ExportKeys::quizName(meta->jsonId), meta->text);
    if (!quiz.scores.isEmpty()) {
        const std::optional<Json> scores = parseEmbedded(quiz.scores);
        if (!scores || !scores->is_object()) return;
        // The object keeps its keys in order and finds one by walking them: index them once.
        QHash<QString, const Json*> answers;
        answers.reserve(qsizetype(scores->size()));
        for (const auto& [name, answer] : scores->items()) {
            answers.insert(framework::json::utf8Text(name), &answer);
        }
        for (const auto& question : meta->quizList) {
            const QString key = ExportKeys::quizNode(meta->jsonId, question.nodeId);
            const Json* member = answers.value(QString::number(question.nodeId));
            if (!member) {
                row.set(key, emptyText());
                continue;
            }
            if (!member->is_object()) return;
            row.set(key, memberOrEmpty(*member, "score"));
        }
    }
    if (quiz.results && !quiz.results->isEmpty()) {
        const std::optional<Json> results = parseEmbedded(*quiz.results);
        if (!results || !results->is_array()) return;
        for (const auto& dim : meta->dimList) {
            const Json* found = nullptr;
            for (const Json& element : *results) {
                if (!element.is_object()) continue;
                const auto dimId = element.find("dimId");
                if (dimId != element.end() && dimId->is_string() &&
                    framework::json::utf8Text(dimId->get<std::string>()) == dim.dimId) {
                    found = &element;
                    break;
                }
            }
            const QString scoreKey = ExportKeys::quizDimScore(meta->jsonId, dim.dimId);
            const QString resultKey = ExportKeys::quizDimResult(meta->jsonId, dim.dimId);
            row.set(scoreKey, found ? memberOrEmpty(*found, "original") : emptyText());
            row.set(resultKey, found ? memberOrEmpty(*found, "result") : emptyText());
        }
    }
}

void fillFormRowWithMetadata(const models::UserSummary& summary,
                             const ExportMetadataIndex& metadata, ExportRow& row) {
    if (summary.summary.isEmpty()) return;
    const models::FormMetadata* meta = metadata.form(summary.jsonId);
    if (!meta) return;
    const std::optional<Json> items = parseEmbedded(summary.summary);
    if (!items || !items->is_array()) return;
    for (const Json& element : *items) {
        if (!element.is_object()) continue;
        const auto nodeId = element.find("nodeId");
        if (nodeId == element.end() || !nodeId->is_number()) continue;
        qint64 id = 0;
        if (nodeId->is_number_float()) {
            // A real beyond the 64-bit integers names no item (and has no integer part to take).
            const double real = nodeId->get<double>();
            if (!(real >= -0x1p63 && real < 0x1p63)) continue;
            id = qint64(real);
        } else {
            id = nodeId->get<qint64>();
        }
        if (!metadata.formHasItem(meta->jsonId, id)) continue;
        row.set(ExportKeys::formNode(meta->jsonId, id), memberOrEmpty(element, "value"));
    }
}

void fillPatientRowWithMetadata(const models::TableRow& tableRow,
                                const models::OraPatientExportVO& table,
                                const ExportMetadataIndex& metadata, ExportRow& row) {
    if (!metadata.hasPatientType(table.type)) return;
    for (const auto& grid : tableRow.grids) {
        row.set(ExportKeys::patient(table.type, grid.prop), tableCellText(grid));
    }
}

void fillDeviceHealthRowWithMetadata(const models::TableRow& tableRow,
                                     const models::DeviceHealthExportVO& table,
                                     const ExportMetadataIndex& metadata, ExportRow& row) {
    if (!metadata.hasDeviceType(table.type)) return;
    for (const auto& grid : tableRow.grids) {
        row.set(ExportKeys::device(table.type, grid.prop), tableCellText(grid));
    }
}

const QList<models::ExportColumn>& demographicColumns() {
    static const QList<models::ExportColumn> columns = [] {
        const QString category = QStringLiteral("demographic");
        const std::pair<const char*, const char*> names[] = {
            {"demo_name", "姓名"},
            {"demo_gender", "性别"},
            {"demo_age", "年龄"},
            {"demo_phone", "电话"},
            {"demo_guardian_name", "监护人"},
            {"demo_guardian_phone", "监护人电话"},
            {"demo_caregiver_name", "照料者"},
            {"demo_relationship", "关系"},
            {"demo_family_num", "家庭编号"},
            {"profile_sex", "性别(医院)"},
            {"profile_birth_date", "出生日期"},
            {"profile_occupation", "职业"},
            {"profile_height", "身高"},
            {"profile_weight", "体重"},
            {"profile_bmi", "BMI"},
            {"profile_diagnosis", "诊断"},
            {"profile_dept", "科室"},
            {"profile_bed_no", "床号"},
            {"profile_doctor", "主治医生"},
            {"profile_patient_no", "病案号"},
            {"profile_inhosp_ward", "住院病房"},
            {"demo_main_tester", "主试信息"},
            {"demo_assistant", "助理人员"},
            {"demo_collector", "采样助理"},
        };
        QList<models::ExportColumn> out;
        for (const auto& [key, name] : names) {
            out.append({QString::fromUtf8(key), QString::fromUtf8(name), category});
        }
        return out;
    }();
    return columns;
}

void writeDemographicCells(const models::UserSubject* subject, const PatientProfiles& profiles,
                           ExportRow& row) {
    const QString byNo = subject ? subject->subjectNo.value_or(QString()) : QString();
    const QString byIndex = subject ? subject->subjectIndex.value_or(QString()) : QString();
    const models::OraPatientProfile* first = profileAt(profiles.byIdNo, byNo);
    const models::OraPatientProfile* second = profileAt(profiles.byIndex, byIndex);
    // A field from the first profile that holds it, else from the second.
    const auto profileCell = [&](auto field) -> Json {
        for (const models::OraPatientProfile* profile : {first, second}) {
            if (!profile) continue;
            const Json cell = field(*profile);
            if (!cell.is_null()) return cell;
        }
        return emptyText();
    };
    const auto text = [](const std::optional<QString>& v) { return v ? Json(*v) : Json(); };
    const auto number = [](const std::optional<qint64>& v) { return v ? Json(*v) : Json(); };
    const auto subjectText = [subject](auto member) -> Json {
        return subject ? optionalCell(subject->*member) : emptyText();
    };
    QString gender;
    if (subject && subject->gender == 1) gender = QStringLiteral("男");
    if (subject && subject->gender == 2) gender = QStringLiteral("女");

    row.set(QStringLiteral("demo_name"), subject ? Json(subject->name) : emptyText());
    row.set(QStringLiteral("demo_gender"), gender);
    row.set(QStringLiteral("demo_age"), subject ? Json(subject->age) : emptyText());
    row.set(QStringLiteral("demo_phone"), subjectText(&models::UserSubject::phoneNumber));
    row.set(QStringLiteral("demo_guardian_name"), subjectText(&models::UserSubject::guardianName));
    row.set(QStringLiteral("demo_guardian_phone"),
            subjectText(&models::UserSubject::guardianPhone));
    row.set(QStringLiteral("demo_caregiver_name"),
            subjectText(&models::UserSubject::caregiverName));
    row.set(QStringLiteral("demo_relationship"), subjectText(&models::UserSubject::relationship));
    row.set(QStringLiteral("demo_family_num"), subjectText(&models::UserSubject::familyNum));
    using P = models::OraPatientProfile;
    row.set(QStringLiteral("profile_sex"),
            profileCell([&](const P& p) { return text(p.sexName); }));
    row.set(QStringLiteral("profile_birth_date"),
            profileCell([&](const P& p) { return text(p.birthDate); }));
    row.set(QStringLiteral("profile_occupation"),
            profileCell([&](const P& p) { return text(p.occupation); }));
    row.set(QStringLiteral("profile_height"),
            profileCell([&](const P& p) { return number(p.height); }));
    row.set(QStringLiteral("profile_weight"),
            profileCell([&](const P& p) { return number(p.weight); }));
    row.set(QStringLiteral("profile_bmi"), profileCell([](const P& p) { return p.bmi; }));
    row.set(QStringLiteral("profile_diagnosis"),
            profileCell([&](const P& p) { return text(p.diagnosis); }));
    row.set(QStringLiteral("profile_dept"),
            profileCell([&](const P& p) { return text(p.inhospDept); }));
    row.set(QStringLiteral("profile_bed_no"),
            profileCell([&](const P& p) { return text(p.bedNo); }));
    row.set(QStringLiteral("profile_doctor"),
            profileCell([&](const P& p) { return text(p.doctorName); }));
    row.set(QStringLiteral("profile_patient_no"),
            profileCell([&](const P& p) { return text(p.patientNo); }));
    row.set(QStringLiteral("profile_inhosp_ward"),
            profileCell([&](const P& p) { return text(p.inhospWard); }));
    row.set(QStringLiteral("demo_main_tester"), subjectText(&models::UserSubject::researchName));
    row.set(QStringLiteral("demo_assistant"), subjectText(&models::UserSubject::assistantName));
    row.set(QStringLiteral("demo_collector"), subjectText(&models::UserSubject::collectionName));
}

}  // namespace client
