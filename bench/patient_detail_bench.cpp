// The record detail's review cards, offscreen at the side pane's width: the 50 inquiry and 100
// expert scoring cards of a record built and laid out. (The detail pane itself needs the
// signed-in auth store, which a benchmark cannot build without a keyring.) The application's theme
// is installed, so every widget is polished through its style sheet as in the application.
#include <benchmark/benchmark.h>

#include <QVBoxLayout>
#include <QWidget>

#include "client/features/review/components/review_record_cards.h"
#include "framework/theme/app_theme.h"

namespace {

void BM_FiftyInquiriesAndHundredScorings(benchmark::State& state) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    client::DwdRecordInquiry inquiry;
    inquiry.input = QStringLiteral("入睡困难");
    inquiry.output = QStringLiteral("医生：睡眠怎么样？\n患者：很难入睡，三四点就醒。").repeated(3);
    client::DwdScoringManual scoring;
    scoring.tableProp = QStringLiteral("hisPresent");
    scoring.inputs = {QStringLiteral("入睡困难"), QStringLiteral("早醒")};
    scoring.output = QStringLiteral("是否描述首发症状");
    scoring.score = 1;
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

}  // namespace
