// Phase lists as a group's `phases` text arrives from the server. parse never fails and never
// returns an empty list; its codes are valid, unique and in offset order; parsing the normalised
// form gives the same list; dating a code never overflows.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "research/constants/research_phases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using research::ResearchPhases;
    qint64 base = 0;
    if (size >= sizeof base) {
        std::memcpy(&base, data, sizeof base);
        data += sizeof base;
        size -= sizeof base;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList codes = ResearchPhases::parse(text);
    fuzzing::check(!codes.isEmpty(), "a phase list is never empty");
    fuzzing::check(QSet<QString>(codes.begin(), codes.end()).size() == codes.size(),
                   "codes are unique");
    for (qsizetype i = 0; i < codes.size(); ++i) {
        fuzzing::check(ResearchPhases::isValid(codes[i]), "every code is valid");
        fuzzing::check(codes[i] == codes[i].trimmed().toUpper(), "codes are normalised");
        if (i > 0) {
            fuzzing::check(
                ResearchPhases::offsetDays(codes[i - 1]) <= ResearchPhases::offsetDays(codes[i]),
                "codes are in offset order");
        }
        const qint64 start = ResearchPhases::phaseStartTime(codes[i], base);
        fuzzing::check(start >= base || ResearchPhases::offsetDays(codes[i]) < 0,
                       "a phase never starts before the base time");
    }
    fuzzing::check(ResearchPhases::parse(ResearchPhases::normalized(text)) == codes,
                   "the normalised form parses to the same list");
    return 0;
}
