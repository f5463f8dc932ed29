#include <benchmark/benchmark.h>

#include <QFile>

#include "framework/core/json/json.h"
#include "models/hospital/torvanel/ora_outpatient_record.h"
#include "models/hospital/torvanel/ora_patient_admission.h"
#include "models/hospital/torvanel/ora_patient_diagnosis.h"
#include "models/hospital/torvanel/ora_patient_discharge.h"
#include "models/hospital/torvanel/ora_patient_exam.h"
#include "models/hospital/torvanel/ora_patient_order.h"
#include "models/hospital/torvanel/ora_patient_process.h"
#include "models/hospital/torvanel/ora_patient_test.h"
#include "models/hospital/torvanel/ora_patient_visit.h"
#include "support/executable_paths.h"

namespace {

using framework::Json;

// A window reply's `data` of `count` copies of the fixture's first record of that kind. The
// HTTP layer has parsed the body already; what stays on the UI thread is the records' decoding.
Json windowData(const char* record, int count) {
    static const Json fixture = [] {
        QFile file(testing_support::besideExecutable(HOSPITAL_FIXTURES_DIR "/ora_records.json"));
        if (!file.open(QIODevice::ReadOnly)) std::abort();
        return framework::json::parse(file.readAll());
    }();
    Json data = Json::array();
    for (int i = 0; i < count; ++i) data.push_back(fixture[record][0]);
    return data;
}

template <class T>
void BM_DecodeWindow(benchmark::State& state, const char* record) {
    const Json data = windowData(record, int(state.range(0)));
    for (auto _ : state) {
        QList<T> out;
        out.reserve(qsizetype(data.size()));
        for (const Json& e : data) out.append(T::fromJson(e));
        benchmark::DoNotOptimize(out);
    }
}

#define WINDOW(Record)                                                                             \
    void BM_##Record(benchmark::State& state) { BM_DecodeWindow<models::Record>(state, #Record); } \
    BENCHMARK(BM_##Record)->Arg(5000)->Unit(benchmark::kMillisecond)

WINDOW(OraPatientTest);
WINDOW(OraPatientExam);
WINDOW(OraPatientProcess);
WINDOW(OraPatientDischarge);
WINDOW(OraPatientAdmission);
WINDOW(OraOutPatientRecord);
WINDOW(OraPatientOrder);
WINDOW(OraPatientDiagnosis);
WINDOW(OraPatientVisit);

}  // namespace
