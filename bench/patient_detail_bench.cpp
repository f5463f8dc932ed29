// The record detail's review cards, offscreen at the side pane's width: the 50 inquiry and 100
// expert scoring cards of a record built and laid out, one widget each and in the scoring and
// dialogue benches' virtualised column, and the admission detail's diagnosis and
// task cards as its virtualised list shows them, for 150 to 5,000 cards. (The detail pane itself
// needs the signed-in auth store, which a benchmark cannot build without a keyring.) The
// application's theme is installed, so every widget is polished through its style sheet as in the
// application.
#include <benchmark/benchmark.h>

#include <QVBoxLayout>
#include <QWidget>

#include "client/features/review/components/admission_diagnosis_card.h"
#include "client/features/review/components/admission_task_card.h"
#include "client/features/review/components/review_card_column.h"
#include "client/features/review/components/review_record_cards.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/theme/app_theme.h"
#include "virtual_grid_bench.h"

namespace {

// One inquiry and one scoring card's records, as both review benches show them.
struct ReviewSamples {
    client::DwdRecordInquiry inquiry;
    client::DwdScoringManual scoring;
    ReviewSamples() {
        inquiry.input = QStringLiteral("入睡困难");
        inquiry.output =
            QStringLiteral("医生：睡眠怎么样？\n患者：很难入睡，三四点就醒。").repeated(3);
        scoring.tableProp = QStringLiteral("hisPresent");
        scoring.inputs = {QStringLiteral("入睡困难"), QStringLiteral("早醒")};
        scoring.output = QStringLiteral("是否描述首发症状");
        scoring.score = 1;
    }
};

void BM_FiftyInquiriesAndHundredScorings(benchmark::State& state) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const ReviewSamples samples;
    const client::DwdRecordInquiry& inquiry = samples.inquiry;
    const client::DwdScoringManual& scoring = samples.scoring;
    for (auto _ : state) {
        QWidget list;
        auto* column = new QVBoxLayout(&list);
        for (int i = 0; i < 50; ++i)
            column->addWidget(new client::RecordInquiryCard(inquiry, nullptr, {}));
        for (int i = 0; i < 100; ++i)
            column->addWidget(new client::ScoringManualCard(scoring, nullptr, {}));
        list.resize(450, 800);
        column->activate();
        benchmark::DoNotOptimize(list.sizeHint());
    }
}
BENCHMARK(BM_FiftyInquiriesAndHundredScorings)->Unit(benchmark::kMillisecond);

// The same 150 cards in the benches' virtualised column at the same width and a screen's height,
// made as they come near the viewport; built, laid out and painted once.
void BM_FiftyInquiriesAndHundredScoringsInTheBenchColumn(benchmark::State& state) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const ReviewSamples samples;
    const client::DwdRecordInquiry& inquiry = samples.inquiry;
    const client::DwdScoringManual& scoring = samples.scoring;
    QList<framework::KeyedCards::Entry> entries;
    for (int i = 0; i < 150; ++i) entries.append({QString::number(i), 1, i < 50 ? 0 : 1, i});
    for (auto _ : state) {
        QWidget screen;
        auto* grid = client::reviewCardColumn(
            [&](const framework::KeyedCards::Entry& entry) -> QWidget* {
                if (entry.kind == 0) return new client::RecordInquiryCard(inquiry, nullptr, {});
                return new client::ScoringManualCard(scoring, nullptr, {});
            },
            120);
        grid->setParent(&screen);
        client::reviewCards(grid)->setEntries(entries);
        grid->resize(450, 800);
        grid->relayout();
        benchmark::DoNotOptimize(grid->grab().size());
    }
}
BENCHMARK(BM_FiftyInquiriesAndHundredScoringsInTheBenchColumn)->Unit(benchmark::kMillisecond);

// Half diagnosis cards, half task cards, in one column made as they come near the viewport;
// built, laid out and painted once.
void BM_AdmissionCardsVirtualised(benchmark::State& state) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    models::OdsPatientAdmission admission;
    admission.id = 1001;
    admission.empi = QStringLiteral("E1001");
    models::OdsPatientDiagnosis diagnosis;
    diagnosis.code = QStringLiteral("F32.1");
    diagnosis.name = QStringLiteral("中度抑郁发作");
    diagnosis.type = QStringLiteral("入院诊断");
    models::TaskBoard task;
    task.code = QStringLiteral("F32.1");
    task.name = QStringLiteral("中度抑郁发作");
    task.type = 1;
    QList<framework::KeyedCards::Entry> entries;
    for (int i = 0; i < state.range(0); ++i) entries.append({QString::number(i), 1, i % 2, i});
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench_support::paintVirtualGrid(
            entries, QWIDGETSIZE_MAX, 0, {450, 800}, 60,
            [&](const framework::KeyedCards::Entry& entry) -> QWidget* {
                if (entry.kind == 0) {
                    return new client::AdmissionDiagnosisCard(
                        admission, diagnosis, [] { return qint64(0); }, nullptr, {});
                }
                return new client::AdmissionTaskCard(task, nullptr, {});
            }));
    }
}
BENCHMARK(BM_AdmissionCardsVirtualised)
    ->Arg(150)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
