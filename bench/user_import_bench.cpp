#include <benchmark/benchmark.h>

#include <QStringEncoder>

#include "models/user/import_user.h"
#include "widgets/permission/user_import_csv.h"

namespace {

// A 10,000-row import file in the template's columns.
QString importText(int rows) {
    QString text = QStringLiteral("手机号,密码,昵称,年龄,性别,科室部门,用户类型,工号\n");
    text.reserve(rows * 64);
    for (int i = 0; i < rows; ++i) {
        text += QStringLiteral("137%1,samplepw907,用户%2,%3,%4,门急诊科,100,EMP%2\n")
                    .arg(i, 8, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(20 + i % 50)
                    .arg(1 + i % 2);
    }
    return text;
}

// Decode, split and check every row, as the dialog does before its first request.
void readAndCheck(benchmark::State& state, const QByteArray& bytes) {
    for (auto _ : state) {
        const auto text = widgets::UserImportCsv::decode(bytes);
        const auto read = widgets::UserImportCsv::parse(*text);
        int valid = 0;
        for (const QVariantMap& row : read.rows) {
            valid += models::ImportUserParams::fromExcelRow(row).validate() ? 0 : 1;
        }
        benchmark::DoNotOptimize(valid);
    }
    state.counters["bytes"] = double(bytes.size());
}

void BM_ImportUtf8(benchmark::State& state) {
    readAndCheck(state, importText(int(state.range(0))).toUtf8());
}

void BM_ImportGbk(benchmark::State& state) {
    QStringEncoder gbk("GBK");
    readAndCheck(state, gbk.encode(importText(int(state.range(0)))));
}

BENCHMARK(BM_ImportUtf8)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGbk)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
