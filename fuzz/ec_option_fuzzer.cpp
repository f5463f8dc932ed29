// The page chart option reader over any text: it never throws, and an option it accepts stays
// within the label and series limits, with each series coloured by its position and typed.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "widgets/agent/page/ec_option_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const auto option = widgets::_parseEcOption(text);
    if (!option) return 0;
    fuzzing::check(option->xAxis.data.size() <= widgets::kMaxEcOptionLabels, "label limit");
    fuzzing::check(option->series.size() <= widgets::kMaxEcOptionSeries, "series limit");
    fuzzing::check(option->xAxis.type == QStringLiteral("category"), "category axis");
    for (qsizetype i = 0; i < option->series.size(); ++i) {
        fuzzing::check(option->series[i].color == i, "colour index is the position");
        fuzzing::check(!option->series[i].type.isEmpty(), "every series has a type");
    }
    return 0;
}
