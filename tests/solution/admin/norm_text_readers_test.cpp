#include "solution/admin/norm_text_readers.h"

#include <gtest/gtest.h>

#include "support/local_time_zone.h"

namespace {

using solution::NormCutoffProblem;

TEST(NormTextReaders, NumbersReadOnlyTheirOwnForms) {
    const struct {
        const char* text;
        std::optional<qint64> whole;
        std::optional<double> real;
    } cases[] = {
        {"120", 120, 120.0},
        {" -7 ", -7, -7.0},
        {"+3", 3, 3.0},
        {"12.5", {}, 12.5},
        {"1e3", {}, 1000.0},
        {".5", {}, 0.5},
        {"-2.5E-1", {}, -0.25},
        {"12a", {}, {}},
        {"", {}, {}},
        {"1e400", {}, {}},
        {"99999999999999999999", {}, 1e20},
        {"nan", {}, {}},
        {"0x10", {}, {}},
        {"1 2", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(solution::readNormWholeNumber(QString::fromLatin1(c.text)), c.whole) << c.text;
        EXPECT_EQ(solution::readNormRealNumber(QString::fromLatin1(c.text)), c.real) << c.text;
    }
}

// A date alone is that calendar date at 00:00 UTC wherever the machine is; a time without a
// zone is the machine's local time; a zone names the instant.
TEST(NormTextReaders, DatesReadTheSameInstantUnderUtcAndUtcPlus8) {
    const struct {
        const char* text;
        const char* utcInUtc;    // the instant as UTC text, machine in UTC
        const char* utcInPlus8;  // the same, machine in UTC+8
    } cases[] = {
        {"2025-01-01", "2025-01-01T00:00:00.000Z", "2025-01-01T00:00:00.000Z"},
        {"20250101", "2025-01-01T00:00:00.000Z", "2025-01-01T00:00:00.000Z"},
        {"2025-01-01T08:30", "2025-01-01T08:30:00.000Z", "2025-01-01T00:30:00.000Z"},
        {"2025-01-01 08:30:15.5", "2025-01-01T08:30:15.500Z", "2025-01-01T00:30:15.500Z"},
        {"2025-01-01T08:30:00Z", "2025-01-01T08:30:00.000Z", "2025-01-01T08:30:00.000Z"},
        {"2025-01-01T08:30:00+08:00", "2025-01-01T00:30:00.000Z", "2025-01-01T00:30:00.000Z"},
        {"2024-12-31T20:00:00.000Z", "2024-12-31T20:00:00.000Z", "2024-12-31T20:00:00.000Z"},
    };
    for (const char* zone : {"UTC", "Asia/Shanghai"}) {
        const testing_support::LocalTimeZone local(zone);
        for (const auto& c : cases) {
            const auto time = solution::readNormDate(QString::fromLatin1(c.text));
            ASSERT_TRUE(time) << c.text;
            EXPECT_EQ(solution::SolutionWire::dateTimeToJson(time),
                      std::string_view(zone) == "UTC" ? c.utcInUtc : c.utcInPlus8)
                << zone << " " << c.text;
        }
    }
    for (const char* bad : {"2025-13-01", "2025-02-30", "01/01/2025", "2025-01-01T25:00",
                            "2025-01-01T08:30+25:00", "2025-01-01T08:30:00+16:00", "today", ""}) {
        EXPECT_FALSE(solution::readNormDate(QString::fromLatin1(bad))) << bad;
    }
}

TEST(NormTextReaders, CutoffsAreAnObjectOfNumbersInItsOrder) {
    const auto read = solution::readNormCutoffs(QStringLiteral(R"({"50": 410, "5": 12.5})"));
    EXPECT_EQ(read.problem, NormCutoffProblem::none);
    EXPECT_EQ(read.values,
              (solution::NumberMap{{QStringLiteral("50"), 410.0}, {QStringLiteral("5"), 12.5}}));
    EXPECT_TRUE(solution::readNormCutoffs(QStringLiteral("{}")).values.isEmpty());
    const struct {
        const char* text;
        NormCutoffProblem problem;
    } cases[] = {{"[1]", NormCutoffProblem::notNumberMap},
                 {R"({"5":"12"})", NormCutoffProblem::notNumberMap},
                 {"{5:1}", NormCutoffProblem::notJson},
                 {"", NormCutoffProblem::notJson}};
    for (const auto& c : cases)
        EXPECT_EQ(solution::readNormCutoffs(QString::fromLatin1(c.text)).problem, c.problem)
            << c.text;
}

}  // namespace
