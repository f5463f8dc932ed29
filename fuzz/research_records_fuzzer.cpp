// Research subject and record decoders: the first byte picks the record, the rest is JSON. A
// decoded record must write JSON that reads back equal, and its derived getters must not throw
// where views read them.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

#include "client/data/models/subject_data_details.h"
#include "client/data/models/task_schedule_log.h"
#include "client/features/project/schedule/push_rule_model.h"
#include "framework/core/json/format_error.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/api/user_data_convert.h"
#include "models/clinical/clinical_records.h"
#include "models/clinical/user_profile.h"
#include "models/devices/dwd_device_records.h"
#include "models/devices/stat_records.h"
#include "models/download/subject_download.h"
#include "models/export/export_metadata.h"
#include "models/export/export_tables.h"
#include "models/export/table_records.h"
#include "models/report/stat_recognize_simple.h"
#include "models/report/user_report.h"
#include "models/research/merged_results.h"
#include "models/research/research_group.h"
#include "models/research/subject_collect.h"
#include "models/research/task_board.h"
#include "models/research/user_subject.h"
#include "models/studio/studio_insight.h"
#include "models/user/user_quiz.h"
#include "models/user/user_quiz_detail.h"
#include "models/user/user_summary.h"
#include "refused_or_read.h"
#include "research/models/research_statistic.h"
#include "research/models/task_rule_config.h"
#include "research/models/task_schedule.h"

namespace {

using framework::Json;
using framework::JsonTypeError;
namespace json = framework::json;

template <class T>
std::optional<T> readBack(const Json& value) {
    std::optional<T> record;
    try {
        record.emplace(T::fromJson(value));
    } catch (const JsonTypeError&) {
        return std::nullopt;
    }
    const Json written = record->toJson();
    fuzzing::check(T::fromJson(written) == *record, "a written record reads back equal");
    fuzzing::check(T::fromJson(json::parse(json::dumpUtf8(written))) == *record,
                   "a record's text reads back equal");
    return record;
}

template <class T>
void decodeRecord(const Json& value) {
    readBack<T>(value);
}

void decodeSubject(const Json& value) {
    const std::optional<models::UserSubject> s = readBack<models::UserSubject>(value);
    if (!s) return;
    fuzzing::check(s->reportActivityMap().size() == 7, "seven days of reports");
    fuzzing::check(s->deviceActivityMap().size() == 7, "seven days of device data");
    s->phoneNumberHide();
    s->subjectNumStr();
    s->baseTimeStr();
}

void decodeGroup(const Json& value) {
    if (const auto g = readBack<models::ResearchGroup>(value)) {
        g->toString();
        g->startTimeStr();
        g->endTimeStr();
    }
}

void decodeQuiz(const Json& value) {
    if (const auto q = readBack<models::UserQuiz>(value)) {
        fuzzing::refusedOrRead([&] { q->settleItems(); });
        q->createTimeStr();
    }
}

void decodeQuizSimple(const Json& value) {
    if (const auto q = readBack<models::UserQuizSimple>(value)) {
        fuzzing::refusedOrRead([&] { q->settleItems(); });
        q->createTimeStr();
    }
}

void decodeSummary(const Json& value) {
    if (const auto s = readBack<models::UserSummary>(value)) {
        fuzzing::refusedOrRead([&] { s->categories(); });
    }
}

void decodeSleep(const Json& value) {
    if (const auto s = readBack<models::DwdDeviceSleepData>(value)) {
        try {
            const auto points = s->perMinutesQualityWithTime();
            fuzzing::check(points.size() <= s->perMinutesQuality().size(),
                           "no more points than codes");
        } catch (const framework::FormatError&) {
        }
        s->toString();
    }
}

// A stored plan loads into both editors' form values without an error escaping, and the save
// of what it loaded ends in one of its three answers.
void decodeTaskSchedule(const Json& value) {
    const std::optional<research::TaskSchedule> plan = readBack<research::TaskSchedule>(value);
    if (!plan) return;
    for (const auto variant :
         {client::PushRuleModel::Variant::groupPlan, client::PushRuleModel::Variant::subjectPlan}) {
        client::PushRuleModel model(variant);
        QVariantMap writes;
        if (variant == client::PushRuleModel::Variant::groupPlan) {
            writes = model.formatInitVal(research::TaskScheduleQueryRes{plan, std::nullopt}, true);
        } else {
            writes = model.formatInitVal(plan, true);
        }
        for (auto it = model.texts.begin(); it != model.texts.end(); ++it) {
            writes.insert(it.key(), it.value());
        }
        model.calculateTime();
        model.save(writes);
    }
}

void decodeTaskMerge(const Json& value) {
    std::optional<models::UserTaskMergeData> data;
    try {
        data.emplace(models::UserTaskMergeData::fromJson(value));
    } catch (const JsonTypeError&) {
        return;
    }
    const Json written = data->toJson();
    fuzzing::check(models::UserTaskMergeData::fromJson(written).toJson() == written,
                   "a written merge reads back equal");
    fuzzing::check(data->list().size() <= data->userQuizList.size() + data->userSummaryList.size(),
                   "no more rows than results and summaries");
    for (const models::UserSummary& s : data->userSummaryList) {
        fuzzing::refusedOrRead([&] { data->queryMaxSummary(s.jsonId); });
    }
}

void decodeDeviceMerge(const Json& value) {
    if (const auto data = readBack<models::DeviceMergeDetailData>(value)) {
        const models::UserMergeStat stat = models::UserMergeStat::generateStatList(*data);
        fuzzing::check(stat.statList.size() == 14, "fourteen figures");
        stat.toString();
    }
}

void decodeDayMerge(const Json& value) {
    if (const auto day = readBack<models::UserDetailMerge>(value)) day->list();
}

// Agent outputs under "schemas" need not write what they read, so these records are decoded and
// written, not compared.
template <class T>
void decodeAndWrite(const Json& value) {
    try {
        T::fromJson(value).toJson();
    } catch (const framework::JsonDecodeError&) {
    }
}

// A mixed list element: whatever record its table name picks must label and colour itself.
void decodeUserData(const Json& value) {
    try {
        const auto record = models::convertToUserData(value);
        record->label();
        record->color();
        record->typeName();
    } catch (const framework::JsonDecodeError&) {
    } catch (const framework::FormatError&) {
    }
}

void decodeSubjectDetails(const Json& value) {
    if (auto details = readBack<client::SubjectDataDetails>(value)) {
        details->resetList();
        qsizetype grouped = 0;
        for (const auto& day : details->navList) grouped += day.list.size();
        fuzzing::check(grouped == details->mergedList.size(), "every record lands in one day");
    }
}

using Decoder = void (*)(const Json&);
constexpr Decoder kResearchDecoders[] = {
    decodeSubject,
    decodeRecord<models::TaskBoard>,
    decodeRecord<models::SubjectCollect>,
    decodeGroup,
    decodeQuiz,
    decodeQuizSimple,
    decodeSummary,
    decodeRecord<models::UserSummarySimple>,
    decodeRecord<models::UserQuizDetail>,
    decodeRecord<models::UserQuizDataDetails>,
    decodeRecord<models::UserReport>,
    decodeRecord<models::ReportExtend>,
    decodeRecord<models::HtpReport>,
    decodeRecord<models::PsyReportData>,
    decodeRecord<models::StatRecognizeSimple>,
    decodeAndWrite<models::ClinicalInquiry>,
    decodeAndWrite<models::ClinicalRecord>,
    decodeRecord<models::UserProfile>,
    decodeRecord<models::TableRow>,
    decodeRecord<models::FormMetadata>,
    decodeRecord<models::QuizMetadata>,
    decodeRecord<models::DataTypeMetadataVO>,
    decodeRecord<models::DevicesHealthExportVO>,
    decodeRecord<models::OraPatientsExportVO>,
    decodeSleep,
    decodeRecord<models::DwdDeviceSpo2Data>,
    decodeRecord<models::DwdDeviceStaticHeartData>,
    decodeRecord<models::DwdDeviceHrvData>,
    decodeRecord<models::DwdDeviceTemperatureData>,
    decodeRecord<models::DwdDeviceTotalStepData>,
    decodeRecord<models::DwdDeviceDetailStepData>,
    decodeRecord<models::DwdDeviceBloodPressureData>,
    decodeTaskMerge,
    decodeDeviceMerge,
    decodeDayMerge,
    decodeRecord<models::StatBloodOxygen>,
    decodeRecord<models::StatHeart>,
    decodeRecord<models::StatStress>,
    decodeRecord<models::StatHrv>,
    decodeRecord<models::StatSleep>,
    decodeRecord<models::StatStepDetail>,
    decodeRecord<models::StudioInsight>,
    decodeRecord<models::SubjectDownloadVO>,
    decodeUserData,
    decodeTaskSchedule,
    decodeRecord<research::TaskRuleConfig>,
    decodeRecord<client::TaskScheduleLog>,
    decodeSubjectDetails,
    decodeRecord<research::ResearchStatistic>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    if (size == 0) return 0;
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    Json value;
    try {
        value = json::parse(text);
    } catch (const JsonTypeError&) {
        return 0;
    }
    kResearchDecoders[data[0] % std::size(kResearchDecoders)](value);
    return 0;
}
