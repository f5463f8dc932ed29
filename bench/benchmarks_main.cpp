// The main of the shared benchmark executable: fonts, pictures and widgets need an application,
// started offscreen, logging as the application does (no debug lines).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QtGlobal>

#include "framework/core/logging.h"
#include "framework/platform/heap_tuning.h"

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    framework::applyDefaultLoggingRules();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
