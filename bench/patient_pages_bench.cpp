// The hospital patient pages on generated records: the "最近" timeline's merge and sort of
// 1,000 mixed records, its first paint and its scroll frames, and the inpatient grid's page
// switch of 100 patients.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "client/features/patient/internal_patient.h"
#include "client/features/patient/internal_patients_table.h"
#include "client/features/patient/patient_record_list.h"
#include "framework/platform/virtual_list_view.h"
#include "models/hospital/torvanel/ora_outpatient_record.h"
#include "models/hospital/torvanel/ora_patient_admission.h"
#include "models/hospital/torvanel/ora_patient_diagnosis.h"
#include "models/hospital/torvanel/ora_patient_discharge.h"
#include "models/hospital/torvanel/ora_patient_exam.h"
#include "models/hospital/torvanel/ora_patient_order.h"
#include "models/hospital/torvanel/ora_patient_process.h"
#include "models/hospital/torvanel/ora_patient_test.h"
#include "models/hospital/torvanel/ora_patient_visit.h"

namespace {

QString timeText(int i) {
    return QDateTime(QDate(2024, 1, 1).addDays(i % 700), QTime(i % 24, i % 60))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Nine lists of records, one per kind, 1,000 records in all.
QList<client::PatientRecords> kinds(int total) {
    QList<client::PatientRecords> lists(9);
    for (int i = 0; i < total; ++i) {
        const QString time = timeText(i * 37);
        const QString text = QStringLiteral("记录文本 %1，症状平稳，继续观察。").arg(i);
        switch (i % 9) {
            case 0: {
                auto r = std::make_shared<models::OraPatientVisit>();
                r->inhospTime = time;
                r->visitType = i % 3;
                r->visitDept = QStringLiteral("精神一科");
                r->serialNo = QStringLiteral("S-%1").arg(i);
                lists[0].append(r);
                break;
            }
            case 1: {
                auto r = std::make_shared<models::OraPatientDiagnosis>();
                r->diagnosisTime = time;
                r->diagnosisType = i % 4;
                r->diagnosisName = QStringLiteral("抑郁发作");
                r->diagnosisCode = QStringLiteral("F32");
                lists[1].append(r);
                break;
            }
            case 2: {
                auto r = std::make_shared<models::OraPatientOrder>();
                r->recordTime = time;
                r->orderType = QString::number(i % 6);
                r->orderContent = QStringLiteral("舍曲林 50mg");
                lists[2].append(r);
                break;
            }
            case 3: {
                auto r = std::make_shared<models::OraOutPatientRecord>();
                r->recordTime = time;
                r->chiefComplaint = text;
                lists[3].append(r);
                break;
            }
            case 4: {
                auto r = std::make_shared<models::OraPatientAdmission>();
                r->recordTime = time;
                r->chiefComplaint = text;
                r->hisPresent = text;
                lists[4].append(r);
                break;
            }
            case 5: {
                auto r = std::make_shared<models::OraPatientDischarge>();
                r->recordTime = time;
                r->process = text;
                lists[5].append(r);
                break;
            }
            case 6: {
                auto r = std::make_shared<models::OraPatientProcess>();
                r->recordTime = time;
                r->recordContent = text;
                lists[6].append(r);
                break;
            }
            case 7: {
                auto r = std::make_shared<models::OraPatientExam>();
                r->examTime = time;
                r->examName = QStringLiteral("头颅CT");
                r->examReport = QStringLiteral("未见异常");
                r->see = text;
                lists[7].append(r);
                break;
            }
            default: {
                auto r = std::make_shared<models::OraPatientTest>();
                r->repTime = time;
                r->colTime = time;
                r->testName = QStringLiteral("血常规");
                r->recordDoctor = QStringLiteral("检验科");
                lists[8].append(r);
                break;
            }
        }
    }
    return lists;
}

void BM_PatientTimelineMergeAndSort(benchmark::State& state) {
    const QList<client::PatientRecords> lists = kinds(int(state.range(0)));
    for (auto _ : state) {
        client::PatientRecords merged;
        for (const auto& list : lists) merged.append(list);
        client::InternalPatient::sortTimeline(merged);
        benchmark::DoNotOptimize(merged.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PatientTimelineMergeAndSort)->Arg(1000)->Unit(benchmark::kMillisecond);

client::PatientRecords merged(int total) {
    client::PatientRecords out;
    for (const auto& list : kinds(total)) out.append(list);
    client::InternalPatient::sortTimeline(out);
    return out;
}

// The records handed to the timeline, laid out and painted once at the page's size.
void BM_TimelineFirstPaint(benchmark::State& state) {
    const client::PatientRecords records = merged(1000);
    QImage target(1100, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        client::PatientRecordList list(QStringLiteral("暂无数据"), client::RecordPlace::Timeline, 0,
                                       10, [](auto) {});
        list.resize(1100, 700);
        list.show();
        list.setRecords(records);
        list.view()->relayout();
        list.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_TimelineFirstPaint)->Unit(benchmark::kMillisecond);

// Scrolling the timeline by 120 px a frame: each frame scrolls, lays out the rows that come
// into view and lets the window repaint through its backing store (what stays visible moves,
// the exposed strip is painted); the p99 of the frames is reported. "full_repaint_p99_ms" also
// paints the whole list into a picture after each step, a frame that exposes everything.
void BM_TimelineScrollFrame(benchmark::State& state) {
    const client::PatientRecords records = merged(1000);
    client::PatientRecordList list(QStringLiteral("暂无数据"), client::RecordPlace::Timeline, 0, 10,
                                   [](auto) {});
    list.resize(1100, 700);
    list.show();
    list.setRecords(records);
    list.view()->relayout();
    QApplication::processEvents();
    QImage target(1100, 700, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list.view()->verticalScrollBar();
    std::vector<double> frames;
    std::vector<double> full;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        int next = bar->value() + 120;
        if (next >= bar->maximum()) next = 0;
        bar->setValue(next);
        list.view()->relayout();
        QApplication::processEvents();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        list.render(&target);
        full.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const auto p99 = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[std::min(values.size() - 1, values.size() * 99 / 100)];
    };
    state.counters["p99_ms"] = p99(frames);
    state.counters["full_repaint_p99_ms"] = p99(full);
}
BENCHMARK(BM_TimelineScrollFrame)->Iterations(400)->Unit(benchmark::kMillisecond);

// A page of 100 inpatients into the grid (13 columns), shown and painted.
void BM_PatientGridPageSwitch(benchmark::State& state) {
    QList<QList<models::OraPatientProfile>> pages(2);
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < 100; ++i) {
            models::OraPatientProfile profile;
            profile.patIdNo = QStringLiteral("P%1").arg(p * 100 + i);
            profile.patientName = QStringLiteral("患者%1").arg(i);
            profile.sexName = i % 2 ? QStringLiteral("男") : QStringLiteral("女");
            profile.birthDate = QStringLiteral("1980-05-12");
            profile.bedNo = QString::number(i);
            profile.careLevel = QStringList{"特", "一", "二", "三"}[i % 4];
            profile.diagnosis = QStringLiteral("抑郁发作");
            profile.chiefComplaint = QStringLiteral("情绪低落半年");
            profile.lastVisitTime = QStringLiteral("2025-11-20T09:15:00");
            pages[p].append(profile);
        }
    }
    client::InternalPatientsTable table([](const models::OraPatientProfile&) {});
    table.resize(1260, 640);
    table.show();
    QImage target(1260, 640, QImage::Format_ARGB32_Premultiplied);
    int which = 0;
    for (auto _ : state) {
        table.setEntries(pages[which ^= 1]);
        QApplication::processEvents();
        table.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_PatientGridPageSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
