#include "research/constants/research_phases.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/print_to.h"

namespace {

using research::ResearchPhases;

TEST(ResearchPhases, ParsesListsIntoOrderedUniqueCodes) {
    const struct {
        QString text;
        QStringList codes;
    } cases[] = {
        {QString(), {"0W"}},
        {"", {"0W"}},
        {"   ", {"0W"}},
        {"abc,1D,-1W,1 W", {"0W"}},
        {"1m, 0w,1M", {"0W", "1M"}},
        {"2Y,6M,1W", {"1W", "6M", "2Y"}},
        {"1M,4W", {"1M", "4W"}},  // equal offsets keep their order
        {"4W,1M", {"4W", "1M"}},
        {"3M,3M,3m", {"3M"}},
        {"007W,1Y,13M,52W", {"007W", "1Y", "13M", "52W"}},
        {QString::fromUtf8("١W,2W"), {"2W"}},  // Arabic-Indic digit
        {",,", {"0W"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResearchPhases::parse(c.text), c.codes) << c.text.toStdString();
    }
    EXPECT_EQ(ResearchPhases::normalized(" 2y , 1w"), "1W,2Y");
}

TEST(ResearchPhases, ValidatesAndMeasuresCodes) {
    const struct {
        QString code;
        bool valid;
        qint64 days;
    } cases[] = {
        {"18M", true, 504}, {"2Y", true, 728}, {" 0W ", true, 0}, {" 3M ", true, 84},
        {"x", false, 0},    {"3m", false, 0},  {"", false, 0},    {"M", false, 0},
        {"1WW", false, 0},  {"+1W", false, 0}, {"1W\n", true, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResearchPhases::isValid(c.code), c.valid) << c.code.toStdString();
        EXPECT_EQ(ResearchPhases::offsetDays(c.code), c.days) << c.code.toStdString();
    }
}

TEST(ResearchPhases, GivesOffsetZeroOnAnyOverflow) {
    // Fits 64 bits as a count, but not once multiplied by the unit's days.
    EXPECT_EQ(ResearchPhases::offsetDays("9223372036854775807W"), 0);
    EXPECT_EQ(ResearchPhases::offsetDays("99999999999999999999Y"), 0);
    // Days fit, milliseconds do not: the base time stays.
    const QString daysFit = QString::number(std::numeric_limits<qint64>::max() / 364) + "Y";
    EXPECT_GT(ResearchPhases::offsetDays(daysFit), 0);
    EXPECT_EQ(ResearchPhases::phaseStartTime(daysFit, 1000), 1000);
    // The sum overflows.
    EXPECT_EQ(ResearchPhases::phaseStartTime("1W", std::numeric_limits<qint64>::max()),
              std::numeric_limits<qint64>::max());
}

TEST(ResearchPhases, DatesPhasesFromTheBaseTime) {
    const qint64 t = 1'700'000'000'000LL;
    EXPECT_EQ(ResearchPhases::phaseStartTime("1W", t), t + 604'800'000LL);
    EXPECT_EQ(ResearchPhases::phaseStartTime("nope", t), t);
    EXPECT_EQ(ResearchPhases::phaseStartTime("1Y", 0), 364LL * 86'400'000LL);
}

TEST(ResearchPhases, OffersItsOptionsAsNormalisedList) {
    EXPECT_EQ(ResearchPhases::options().size(), 15);
    EXPECT_EQ(ResearchPhases::parse(ResearchPhases::options().join(u',')),
              ResearchPhases::options());
}

}  // namespace
