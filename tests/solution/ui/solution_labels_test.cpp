#include "solution/ui/solution_labels.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

namespace labels = solution::labels;
using solution::SolutionBindingStatus;

TEST(SolutionLabelsTest, BindingStatusesReadAsWords) {
    const struct {
        SolutionBindingStatus status;
        const char* label;
    } cases[] = {
        {SolutionBindingStatus::pending, "待开始"},    {SolutionBindingStatus::assigned, "已下发"},
        {SolutionBindingStatus::inProgress, "进行中"}, {SolutionBindingStatus::completed, "已完成"},
        {SolutionBindingStatus::cancelled, "已取消"},  {SolutionBindingStatus::unknown, "未知"}};
    for (const auto& c : cases) {
        EXPECT_EQ(labels::bindingStatus(c.status), QString::fromUtf8(c.label))
            << solution::toWire(c.status).toStdString();
    }
}

TEST(SolutionLabelsTest, ScopesReadAsWords) {
    EXPECT_EQ(labels::bindingScope(solution::SolutionBindingScope::project), "项目");
    EXPECT_EQ(labels::bindingScope(solution::SolutionBindingScope::group), "分组");
    EXPECT_EQ(labels::bindingScope(solution::SolutionBindingScope::member), "成员");
    EXPECT_EQ(labels::bindingScope(solution::SolutionBindingScope::unknown), "未知");
    EXPECT_EQ(labels::permissionScope({"project", " group", "tenant"}, QStringLiteral(" / ")),
              "项目 / 分组 / tenant");
    EXPECT_EQ(labels::permissionScope({}, QStringLiteral("、")), "");
}

TEST(SolutionLabelsTest, CodedTextsReadAsWordsAndOthersAsGiven) {
    using Label = QString (*)(const std::optional<QString>&);
    const struct {
        const char* what;
        Label label;
        std::optional<QString> text;
        const char* shown;
    } cases[] = {
        {"sex", labels::sex, QStringLiteral("male"), "男"},
        {"sex", labels::sex, QStringLiteral(" Female "), "女"},
        {"sex", labels::sex, QStringLiteral("不限"), "不限"},
        {"sex", labels::sex, QStringLiteral("  "), "—"},
        {"sex", labels::sex, std::nullopt, "—"},
        {"risk", labels::riskDirection, QStringLiteral("higher_is_worse"), "越高越差"},
        {"risk", labels::riskDirection, QStringLiteral("higher_is_better"), "越高越好"},
        {"risk", labels::riskDirection, QStringLiteral("LOWER_IS_WORSE"), "越低越差"},
        {"risk", labels::riskDirection, QStringLiteral("lower_is_better"), "越低越好"},
        {"risk", labels::riskDirection, QStringLiteral("higher"), "higher"},
        {"risk", labels::riskDirection, std::nullopt, "—"},
        {"scene", labels::scene, QStringLiteral("research"), "科研"},
        {"scene", labels::scene, QStringLiteral(" clinical"), "医院"},
        {"scene", labels::scene, QStringLiteral("school"), "学校"},
        {"scene", labels::scene, QStringLiteral("lab"), "lab"},
        {"scene", labels::scene, QString(), "—"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.label(c.text), QString::fromUtf8(c.shown))
            << c.what << " " << c.text.value_or(QStringLiteral("<none>")).toStdString();
    }
}

// The screens never show a timepoint's wire words "custom" or "unknown".
TEST(SolutionLabels, TimepointsAreNamed) {
    using solution::AssessmentTimepoint;
    const std::pair<AssessmentTimepoint, const char*> cases[] = {
        {AssessmentTimepoint::t0, "T0"},
        {AssessmentTimepoint::t3, "T3"},
        {AssessmentTimepoint::custom, "自定义"},
        {AssessmentTimepoint::unknown, "未提供"},
    };
    for (const auto& [point, shown] : cases)
        EXPECT_EQ(labels::timepoint(point), QString::fromUtf8(shown)) << shown;
}

// A profile goes by its place among the offered ones; one not offered by its id.
TEST(SolutionLabels, NormProfilesGoByTheirPlace) {
    const QStringList offered{QStringLiteral("np-adult"), QStringLiteral("np-teen")};
    const struct {
        const char* id;
        const char* name;
        const char* choice;
    } cases[] = {
        {"np-adult", "常模档案 1", "常模档案 1 · np-adult"},
        {"np-teen", "常模档案 2", "常模档案 2 · np-teen"},
        {"np-child", "np-child", "np-child"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(labels::normProfile(offered, QString::fromUtf8(c.id)), QString::fromUtf8(c.name));
        EXPECT_EQ(labels::normProfileChoice(offered, QString::fromUtf8(c.id)),
                  QString::fromUtf8(c.choice));
    }
}

}  // namespace
