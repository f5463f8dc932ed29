// One patient's hospital records on generated data: merging and sorting the timeline, building
// the record texts, and decoding a large aggregated patient detail.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QList>
#include <algorithm>

#include "models/hospital/ads_patient_detail.h"
#include "models/hospital/torvanel/ora_patient_diagnosis.h"
#include "models/hospital/torvanel/ora_patient_order.h"
#include "models/hospital/torvanel/ora_patient_process.h"
#include "models/hospital/torvanel/ora_patient_test.h"

namespace {

using framework::Json;

QString timeText(int i) {
    return QDateTime(QDate(2025, 1, 1), QTime(0, 0))
        .addSecs(qint64(i) * 3607)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

struct PatientRecords {
    QList<models::OraPatientOrder> orders;
    QList<models::OraPatientTest> tests;
    QList<models::OraPatientProcess> courses;
    QList<models::OraPatientDiagnosis> diagnoses;
};

PatientRecords patientRecords() {
    PatientRecords p;
    for (int i = 0; i < 2000; ++i) {
        models::OraPatientOrder o;
        o.id = i;
        o.orderType = QString::number(i % 6);
        o.orderContent = QStringLiteral("舍曲林 50mg");
        o.recordTime = timeText(i * 7);
        p.orders.append(o);
    }
    for (int i = 0; i < 500; ++i) {
        models::OraPatientTest t;
        t.testName = QStringLiteral("血常规");
        t.repTime = timeText(i * 11);
        p.tests.append(t);
    }
    for (int i = 0; i < 200; ++i) {
        models::OraPatientProcess c;
        c.id = i;
        c.chiefComplaint = QStringLiteral("情绪低落，睡眠差，食欲下降。");
        c.hisPresent = QString(QStringLiteral("患者半年前无明显诱因出现情绪低落。")).repeated(8);
        c.exaMental = QString(QStringLiteral("意识清，接触被动，情感低落。")).repeated(4);
        c.recordContent =
            QString(QStringLiteral("今日查房，病情平稳，继续目前治疗。")).repeated(10);
        c.treatPlan = QStringLiteral("药物治疗结合心理治疗");
        c.recordTime = timeText(i * 13);
        p.courses.append(c);
    }
    for (int i = 0; i < 300; ++i) {
        models::OraPatientDiagnosis d;
        d.diagnosisName = QStringLiteral("抑郁发作");
        d.diagnosisTime = timeText(i * 17);
        p.diagnoses.append(d);
    }
    return p;
}

template <class R>
void appendAll(QList<const models::OraTimelineRecord*>& timeline, const QList<R>& records) {
    for (const R& r : records) timeline.append(&r);
}

void BM_TimelineMergeAndSort(benchmark::State& state) {
    const PatientRecords p = patientRecords();
    for (auto _ : state) {
        QList<const models::OraTimelineRecord*> timeline;
        timeline.reserve(3000);
        appendAll(timeline, p.orders);
        appendAll(timeline, p.tests);
        appendAll(timeline, p.courses);
        appendAll(timeline, p.diagnoses);
        std::stable_sort(timeline.begin(), timeline.end(),
                         [](const auto* a, const auto* b) { return a->time() > b->time(); });
        benchmark::DoNotOptimize(timeline.data());
    }
}
BENCHMARK(BM_TimelineMergeAndSort)->Unit(benchmark::kMillisecond);

void BM_TimelineTexts(benchmark::State& state) {
    const PatientRecords p = patientRecords();
    for (auto _ : state) {
        qsizetype length = 0;
        for (const auto& c : p.courses) length += c.formatContent().size() + c.title().size();
        for (const auto& o : p.orders) length += o.typeName().size() + o.typeColor().alpha();
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_TimelineTexts)->Unit(benchmark::kMillisecond);

Json patientDetail(int records) {
    Json diagnoses = Json::array();
    Json advices = Json::array();
    Json admissions = Json::array();
    for (int i = 0; i < records; ++i) {
        switch (i % 3) {
            case 0:
                diagnoses.push_back({{"id", i},
                                     {"empi", "E1"},
                                     {"age", 40},
                                     {"type", "入院诊断"},
                                     {"name", "抑郁发作"},
                                     {"datetime", 1732068000000 + i}});
                break;
            case 1:
                advices.push_back({{"id", i},
                                   {"empi", "E1"},
                                   {"content", "舍曲林 50mg qd"},
                                   {"type", 1},
                                   {"startTime", 1732068000000 + i}});
                break;
            default:
                admissions.push_back({{"id", i},
                                      {"empi", "E1"},
                                      {"age", 40},
                                      {"dept", "精神一科"},
                                      {"chiefComplaint", "情绪低落半年"},
                                      {"hisPresent", "半年前起病，逐渐加重"},
                                      {"recordTime", 1732068000000 + i},
                                      {"diagnoses", Json::array()}});
        }
    }
    return {{"info", {{"id", 1}, {"empi", "E1"}, {"recentTime", 1733018400000}}},
            {"diagnoses", std::move(diagnoses)},
            {"records", Json::array()},
            {"admissions", std::move(admissions)},
            {"discharges", Json::array()},
            {"advices", std::move(advices)}};
}

void BM_DecodePatientDetail(benchmark::State& state) {
    const Json parsed = patientDetail(5000);
    for (auto _ : state) {
        const models::AdsPatientDetail detail = models::AdsPatientDetail::fromJson(parsed);
        benchmark::DoNotOptimize(detail.advices.size());
    }
}
BENCHMARK(BM_DecodePatientDetail)->Unit(benchmark::kMillisecond);

}  // namespace
