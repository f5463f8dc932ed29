#include "widgets/agent/page/ec_option_parser.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/print_to.h"

namespace {

using widgets::_parseEcOption;

std::optional<models::ChartOption> parse(const QString& text) { return _parseEcOption(text); }

TEST(EcOptionParserTest, UnreadableOptionsGiveNone) {
    for (const char* text : {"", "not json", "[1,2]", "42", R"({"series":{"data":[1]}})",
                             R"({"series":[1]})", R"({"series":[{"data":5}]})",
                             R"({"series":[{"name":3}]})", R"({"xAxis":{"data":"abc"}})"}) {
        EXPECT_FALSE(parse(QString::fromUtf8(text))) << text;
    }
    EXPECT_FALSE(_parseEcOption(std::nullopt));
}

TEST(EcOptionParserTest, LabelsValuesNamesAndColourIndices) {
    const auto option = parse(QStringLiteral(
        R"({"title":{"text":"忽略"},"xAxis":{"data":["周一",2,null,1.5]},)"
        R"("series":[{"data":[1,"2",null,true,{"a":1}," 2.5 "]},{"type":"bar","name":"焦虑"}]})"));
    ASSERT_TRUE(option);
    EXPECT_EQ(option->xAxis.type, QStringLiteral("category"));
    EXPECT_EQ(option->yAxis.type, QStringLiteral("value"));
    EXPECT_EQ(option->xAxis.data, (QList<QString>{QStringLiteral("周一"), QStringLiteral("2"),
                                                  QStringLiteral("null"), QStringLiteral("1.5")}));
    ASSERT_EQ(option->series.size(), 2);
    EXPECT_EQ(option->series[0].data, (QList<double>{1.0, 2.0, 0.0, 0.0, 0.0, 2.5}));
    EXPECT_EQ(option->series[0].type, QStringLiteral("line"));
    EXPECT_EQ(option->series[0].title, QString());
    EXPECT_EQ(option->series[0].color, 0);
    EXPECT_EQ(option->series[1].type, QStringLiteral("bar"));
    EXPECT_EQ(option->series[1].title, QStringLiteral("焦虑"));
    EXPECT_EQ(option->series[1].color, 1);
    EXPECT_FALSE(option->series[1].stack);
}

TEST(EcOptionParserTest, ABlankSeriesTypeDrawsALine) {
    // A leading U+FEFF is no part of a type's name.
    for (const auto& [type, drawn] :
         {std::pair{"", "line"}, std::pair{"\uFEFF", "line"}, std::pair{"\uFEFFbar", "bar"}}) {
        const auto option = parse(
            QString::fromUtf8(QByteArray(R"({"series":[{"type":")") + type + R"(","data":[1]}]})"));
        ASSERT_TRUE(option) << type;
        ASSERT_EQ(option->series.size(), 1);
        EXPECT_EQ(option->series[0].type, QString::fromUtf8(drawn)) << type;
    }
}

TEST(EcOptionParserTest, AListOfAxesGivesNoLabels) {
    const auto option =
        parse(QStringLiteral(R"({"xAxis":[{"data":["a"]}],"series":[{"data":[3]}]})"));
    ASSERT_TRUE(option);
    EXPECT_TRUE(option->xAxis.data.isEmpty());
    EXPECT_EQ(option->series[0].data, QList<double>{3.0});
}

TEST(EcOptionParserTest, OversizedOrDeepOptionsAreRefused) {
    QString labels;
    for (int i = 0; i <= widgets::kMaxEcOptionLabels; ++i) {
        labels += (i ? QStringLiteral(",") : QString()) + QString::number(i);
    }
    EXPECT_FALSE(parse(QStringLiteral(R"({"xAxis":{"data":[%1]}})").arg(labels)));
    const auto seriesList = [](qsizetype count) {
        QStringList series;
        for (qsizetype i = 0; i < count; ++i) series << QStringLiteral("{}");
        return QStringLiteral(R"({"series":[%1]})").arg(series.join(QLatin1Char(',')));
    };
    ASSERT_TRUE(parse(seriesList(widgets::kMaxEcOptionSeries)));
    EXPECT_EQ(parse(seriesList(widgets::kMaxEcOptionSeries))->series.size(),
              widgets::kMaxEcOptionSeries);
    EXPECT_FALSE(parse(seriesList(widgets::kMaxEcOptionSeries + 1)));
    EXPECT_FALSE(parse(QStringLiteral(R"({"pad":"%1"})").arg(QString(1 << 20, QLatin1Char('x')))));
    const QString deep = QStringLiteral(R"({"series":)") + QString(100000, QLatin1Char('[')) +
                         QString(100000, QLatin1Char(']')) + QLatin1Char('}');
    EXPECT_FALSE(parse(deep));
}

}  // namespace
