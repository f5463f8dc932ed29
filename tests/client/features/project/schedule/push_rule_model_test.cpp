#include "client/features/project/schedule/push_rule_model.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/theme/app_theme.h"
#include "support/print_to.h"

namespace {

using client::PushRuleModel;
using research::TaskSchedule;

constexpr qint64 kHour = 3'600'000;
constexpr qint64 kMinute = 60'000;

TaskSchedule storedPlan(QString rule) {
    TaskSchedule plan;
    plan.id = 7;
    plan.status = 0;
    plan.groupId = 10;
    plan.jsonId = 101;
    plan.nodeId = 5;
    plan.type = 1;
    plan.timeType = 1;
    plan.activeStartTime = 9 * kHour;
    plan.activeEndTime = 12 * kHour;
    plan.intervalTime = 60 * kMinute;
    plan.total = 3;
    plan.startTime = 1'700'000'000'000;
    plan.endTime = 1'700'086'399'999;
    plan.resetIntervalTime = 7;
    plan.resetIntervalUnit = 1;
    plan.ruleConfig = std::move(rule);
    return plan;
}

research::TaskScheduleQueryRes queryOf(TaskSchedule plan) {
    return {.taskConfig = std::move(plan), .pushConfig = std::nullopt};
}

const QString kRule = QStringLiteral(R"({"executeType":1,"aliveTime":1800000,"total":3})");

TEST(PushRuleModelTest, LoadingAStoredPlanFillsTheFormAndItsLegacyForms) {
    struct Case {
        const char* name;
        std::function<void(TaskSchedule&)> change;
        std::function<void(const PushRuleModel&, const QVariantMap&)> expect;
    };
    const QList<Case> cases = {
        {"a stored total of 0 shows 1", [](TaskSchedule& p) { p.total = 0; },
         [](const PushRuleModel& m, const QVariantMap& w) {
             EXPECT_EQ(m.texts.value("total"), QStringLiteral("1"));
             EXPECT_EQ(w.value("total"), QStringLiteral("0")) << "the form takes it as stored";
         }},
        {"one issue in a two-minute window is a fixed time",
         [](TaskSchedule& p) {
             p.intervalTime = kMinute;
             p.activeEndTime = p.activeStartTime + 2 * kMinute;
             p.total = 1;
         },
         [](const PushRuleModel& m, const QVariantMap&) {
             EXPECT_EQ(m.windowStart, QTime(9, 1));
             EXPECT_EQ(m.staticTimes, (QList<QTime>{QTime(9, 1)}));
             EXPECT_EQ(m.timeType, 1) << "the time type stays";
         }},
        {"a day in milliseconds becomes one day",
         [](TaskSchedule& p) {
             p.resetIntervalTime = 86'400'000;
             p.resetIntervalUnit = 0;
         },
         [](const PushRuleModel& m, const QVariantMap& w) {
             EXPECT_EQ(m.cycleUnit, 1);
             EXPECT_EQ(m.texts.value("resetIntervalTime"), QStringLiteral("1"));
             EXPECT_EQ(w.value("resetIntervalTime"), 1);
         }},
        {"a day count in days stays", [](TaskSchedule& p) { p.resetIntervalTime = 86'400'000; },
         [](const PushRuleModel& m, const QVariantMap&) {
             EXPECT_EQ(m.cycleUnit, 1);
             EXPECT_EQ(m.texts.value("resetIntervalTime"), QStringLiteral("86400000"));
         }},
        {"milliseconds of another length stay milliseconds",
         [](TaskSchedule& p) { p.resetIntervalUnit = 0; },
         [](const PushRuleModel& m, const QVariantMap&) {
             EXPECT_EQ(m.cycleUnit, 0);
             EXPECT_EQ(client::cycleUnitWord(m.cycleUnit) + "循环", QStringLiteral("毫秒循环"));
         }},
        {"an empty rule stops after the plan's own values",
         [](TaskSchedule& p) {
             p.ruleConfig.clear();
             p.type = 3;
         },
         [](const PushRuleModel& m, const QVariantMap& w) {
             EXPECT_EQ(m.planId, 7);
             EXPECT_EQ(m.storedStartType, 3);
             EXPECT_EQ(m.executeType, 2) << "kept";
             EXPECT_FALSE(m.windowStart.has_value());
             EXPECT_TRUE(w.isEmpty());
         }},
        {"a rule that is not JSON keeps what was set before it",
         [](TaskSchedule& p) {
             p.ruleConfig = QStringLiteral("not json");
             p.pushEnable = 1;
         },
         [](const PushRuleModel& m, const QVariantMap&) {
             EXPECT_TRUE(m.pushEnabled);
             EXPECT_EQ(m.rangeStart, 1'700'000'000'000);
             EXPECT_EQ(m.executeType, 2);
             EXPECT_TRUE(m.texts.isEmpty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PushRuleModel model;
        model.executeType = 2;  // what the form held before
        TaskSchedule plan = storedPlan(kRule);
        c.change(plan);
        const QVariantMap writes = model.formatInitVal(queryOf(plan), true);
        c.expect(model, writes);
    }

    PushRuleModel fresh;
    EXPECT_TRUE(fresh.formatInitVal(queryOf(storedPlan(kRule)), false).isEmpty())
        << "no form on screen, nothing to set in it";
    EXPECT_EQ(fresh.texts.value("intervalTime"), QStringLiteral("60"));
    EXPECT_EQ(fresh.texts.value("aliveTime"), QStringLiteral("30"));
    fresh.formatInitVal(std::optional<research::TaskScheduleQueryRes>(), false);
    EXPECT_EQ(fresh.status, -1);
}

TEST(PushRuleModelTest, FixedTimesKeepTenMinutesApartAndACyclicTaskTakesOne) {
    PushRuleModel model;
    model.timeType = 2;
    EXPECT_EQ(model.newStaticTimeStart(QTime(14, 3)), QTime(14, 3)) << "empty: now";
    EXPECT_EQ(model.addStaticTime(QTime(8, 0)), std::nullopt);
    EXPECT_EQ(model.addStaticTime(QTime(8, 9)),
              QStringLiteral("新增的时间必须大于上一个时间10分钟"));
    EXPECT_EQ(model.addStaticTime(QTime(7, 0)),
              QStringLiteral("新增的时间必须大于上一个时间10分钟"));
    EXPECT_EQ(model.addStaticTime(QTime(8, 10)), std::nullopt);
    EXPECT_EQ(model.windowStart, QTime(8, 0));
    EXPECT_EQ(model.newStaticTimeStart(QTime(14, 3)), QTime(8, 10));

    model.executeType = 2;
    EXPECT_EQ(model.refuseNewStaticTime(), std::nullopt) << "two set before the switch";
    model.removeStaticTime(QTime(8, 10));
    EXPECT_EQ(model.refuseNewStaticTime(), QStringLiteral("循环任务仅支持设置一个固定时间"));

    EXPECT_TRUE(model.timeTypeSwitchNeedsConfirm(1));
    EXPECT_FALSE(model.timeTypeSwitchNeedsConfirm(2));
    model.setTimeType(1);
    EXPECT_TRUE(model.staticTimes.isEmpty());
    EXPECT_FALSE(model.timeTypeSwitchNeedsConfirm(1));

    model.staticTimes = {QTime(0, 0), QTime(6, 0)};
    EXPECT_EQ(model.formatStaticTimes(), (QList<qint64>{6 * kHour})) << "00:00 left out";
}

TEST(PushRuleModelTest, AStoredPerSubjectStartCannotGoBackToOneDate) {
    PushRuleModel model;
    model.formatInitVal(queryOf([] {
                            auto p = storedPlan(kRule);
                            p.type = 3;
                            return p;
                        }()),
                        false);
    EXPECT_EQ(model.setStartType(1), QStringLiteral("暂不支持修改下发起始配置"));
    EXPECT_EQ(model.startType, 3);
    EXPECT_EQ(model.setStartType(3), std::nullopt);
    PushRuleModel fresh;
    fresh.startType = 3;
    fresh.storedStartType = 3;
    EXPECT_EQ(fresh.setStartType(1), std::nullopt) << "a new plan may change it";
}

TEST(PushRuleModelTest, TheLiveWindowCheckFollowsTheTextsAndTheWindow) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const auto& kit = framework::AppTheme::tokens().kit;
    struct Case {
        QString total, interval, alive;
        std::optional<QTime> start, end;
        QString text;
        bool green;
    };
    const QList<Case> cases = {
        {"3", "", "30", QTime(9, 0), QTime(12, 0), "请填写所有必填项", true},
        {"3", "60", "30", QTime(9, 0), std::nullopt, "请填写所有必填项", true},
        {"0", "60", "30", QTime(9, 0), QTime(12, 0), "请检查输入的总次数、间隔时间和存活时间",
         false},
        {"3", "60", "30", QTime(9, 0), QTime(12, 0), "总时间: 180分钟, 可用时间: 180分钟", true},
        {"3", "61", "30", QTime(9, 0), QTime(12, 0), "总时间(183分钟)超过了可用时间(180分钟)",
         false},
        {"3", "0", "30", QTime(9, 0), QTime(8, 0), "总时间(0分钟)超过了可用时间(-60分钟)", false},
        {"x", "y", "30", QTime(9, 0), QTime(9, 5), "总时间: 0分钟, 可用时间: 5分钟", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PushRuleModel model;
        model.texts = {{"total", c.total}, {"intervalTime", c.interval}, {"aliveTime", c.alive}};
        model.windowStart = c.start;
        model.windowEnd = c.end;
        EXPECT_EQ(model.calculateTime(), c.text);
        EXPECT_EQ(model.getTimeColor(), c.green ? kit.green : kit.red);
    }
}

// A new single random plan of group 10 on 09:00–12:00 with the fields typed in.
PushRuleModel newPlan() {
    PushRuleModel model;
    model.groupId = 10;
    model.jsonId = 101;
    model.nodeId = 5;
    model.windowStart = QTime(9, 0);
    model.windowEnd = QTime(12, 0);
    model.rangeStart = 1'700'000'000'000;
    model.rangeEnd = 1'700'086'399'999;
    return model;
}

QVariantMap typed(QVariantMap changes = {}) {
    QVariantMap values{{"total", QStringLiteral("3")},
                       {"intervalTime", QStringLiteral("60")},
                       {"aliveTime", QStringLiteral("30")},
                       {"resetIntervalTime", QStringLiteral("1")}};
    for (auto it = changes.begin(); it != changes.end(); ++it) values.insert(it.key(), it.value());
    return values;
}

QString refusal(const PushRuleModel::SaveResult& result) {
    if (const auto* r = std::get_if<PushRuleModel::Refusal>(&result)) return r->toast;
    return {};
}

TEST(PushRuleModelTest, TheSaveRefusesInItsOrder) {
    struct Case {
        const char* name;
        std::function<void(PushRuleModel&)> change;
        QVariantMap values;
        QString toast;  // empty: the save asks for confirmation
    };
    const QList<Case> cases = {
        {"fixed times without a time", [](PushRuleModel& m) { m.timeType = 2; }, typed(),
         "请至少设置一个固定下发时间"},
        {"a count that is no whole number", [](PushRuleModel&) {},
         typed({{"total", QStringLiteral("1.5")}}), "请输入正确的24H下发次数"},
        {"a count below 1", [](PushRuleModel&) {}, typed({{"total", QStringLiteral("0")}}),
         "请检查输入的总次数、间隔时间和存活时间"},
        {"a negative interval", [](PushRuleModel&) {},
         typed({{"intervalTime", QStringLiteral("-5")}}), "请检查输入的总次数、间隔时间和存活时间"},
        {"a negative validity", [](PushRuleModel&) {}, typed({{"aliveTime", QStringLiteral("-1")}}),
         "请检查输入的总次数、间隔时间和存活时间"},
        {"an end day before the start day", [](PushRuleModel& m) { m.startType = 3; },
         typed({{"planStartDay", QStringLiteral("2")}, {"planEndDay", QStringLiteral("1")}}),
         "编排结束天数不能小于开始天数"},
        {"a start day of 0", [](PushRuleModel& m) { m.startType = 3; },
         typed({{"planStartDay", QStringLiteral("0")}, {"planEndDay", QStringLiteral("1")}}),
         "编排开始天数和结束天数不能为0"},
        {"a cyclic per-subject plan checks its start day only",
         [](PushRuleModel& m) {
             m.startType = 3;
             m.executeType = 2;
         },
         QVariantMap{{"planStartDay", QStringLiteral("1")}}, ""},
        {"no interval needs two minutes per issue",
         [](PushRuleModel& m) { m.windowEnd = QTime(9, 5); },
         typed({{"intervalTime", QStringLiteral("0")}}),
         "请检查并修改下发间隔时长和每日下发开始时间以及每日下发结束时间。"},
        {"six minutes hold three issues", [](PushRuleModel& m) { m.windowEnd = QTime(9, 6); },
         typed({{"intervalTime", QStringLiteral("0")}}), ""},
        {"a reversed window on create", [](PushRuleModel& m) { m.windowEnd = QTime(8, 0); },
         typed({{"intervalTime", QStringLiteral("0")}}),
         "请检查并修改下发间隔时长和每日下发开始时间以及每日下发结束时间。"},
        {"a reversed window on update",
         [](PushRuleModel& m) {
             m.planId = 7;
             m.windowEnd = QTime(8, 0);
         },
         typed({{"intervalTime", QStringLiteral("0")}}),
         "每日下发结束时间需大于每日下发开始时间。"},
        {"the full window", [](PushRuleModel&) {}, typed(), ""},
        {"one minute too many", [](PushRuleModel&) {},
         typed({{"intervalTime", QStringLiteral("61")}}),
         "请检查并修改下发间隔时长和每日下发开始时间以及每日下发结束时间。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PushRuleModel model = newPlan();
        c.change(model);
        const auto result = model.save(c.values);
        if (c.toast.isEmpty()) {
            EXPECT_TRUE(std::holds_alternative<PushRuleModel::Confirm>(result))
                << refusal(result).toStdString();
        } else {
            EXPECT_EQ(refusal(result), c.toast);
        }
    }
}

TEST(PushRuleModelTest, OnlyTheFieldsOnScreenAreCheckedWithTheirLabels) {
    PushRuleModel model = newPlan();
    const auto result = model.save(typed({{"total", QString()},
                                          {"intervalTime", QString()},
                                          {"aliveTime", QStringLiteral("123456789012")}}));
    const auto* errors = std::get_if<PushRuleModel::FieldErrors>(&result);
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->messages, (QMap<QString, QString>{{"total", "请输入正确的24H下发次数"},
                                                        {"aliveTime", "请输入正确的有效时间(分)"}}))
        << "an empty interval passes the group editor";

    model.executeType = 2;  // the count, interval and validity leave the screen
    EXPECT_TRUE(std::holds_alternative<PushRuleModel::Confirm>(
        model.save(typed({{"total", QString()}, {"aliveTime", QString()}}))));

    PushRuleModel subject(PushRuleModel::Variant::subjectPlan);
    subject.formatInitVal(std::optional<TaskSchedule>(storedPlan(kRule)), false);
    const auto subjectResult = subject.save(typed({{"intervalTime", QString()}}));
    const auto* subjectErrors = std::get_if<PushRuleModel::FieldErrors>(&subjectResult);
    ASSERT_NE(subjectErrors, nullptr);
    EXPECT_EQ(subjectErrors->messages.value("intervalTime"),
              QStringLiteral("请输入正确的间隔时长(分)"));
}

TEST(PushRuleModelTest, ACreateRequestCarriesTheRuleTextAndTheStartTypeQuestion) {
    PushRuleModel model = newPlan();
    const auto result = model.save(typed());
    const auto* confirm = std::get_if<PushRuleModel::Confirm>(&result);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(
        confirm->message,
        QStringLiteral("确定新增编排类型为:【同组统一日期始发】的计划配置吗?编排类型暂不支持修改,"
                       "请确认是否新增?"));
    const framework::Json& request = confirm->request;
    EXPECT_EQ(framework::json::dump(request),
              QStringLiteral(
                  R"({"taskConfig":{"aliveTime":1800000,"intervalTime":3600000,)"
                  R"("resetIntervalTime":"1","total":3,"groupId":10,"jsonId":101,"nodeId":5,)"
                  R"("flowType":26,"type":1,"executeType":1,"timeType":1,"productLine":1,)"
                  R"("startTime":1700000000000,"endTime":1700086399999,"pushEnable":0,)"
                  R"("activeStartTime":32400000,"activeEndTime":43200000,)"
                  R"("ruleConfig":"{\"executeType\":1,\"staticTimes\":[],\"aliveTime\":1800000,)"
                  R"(\"total\":3}","resetIntervalUnit":1},"pushConfig":null,"productLine":1})"));
}

TEST(PushRuleModelTest, AnUpdateAddsTheIdAfterThePushCopyAndFixedTimesSetTheWindow) {
    PushRuleModel model = newPlan();
    model.planId = 7;
    model.pushEnabled = true;
    model.timeType = 2;
    model.staticTimes = {QTime(0, 0), QTime(12, 0), QTime(18, 0)};
    const auto result = model.save(typed({{"total", QStringLiteral("9")}}));
    const auto* confirm = std::get_if<PushRuleModel::Confirm>(&result);
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->message.startsWith(QStringLiteral("确定更新计划配置吗?")));
    const framework::Json& body = confirm->request["taskConfig"];
    const framework::Json& push = confirm->request["pushConfig"];
    EXPECT_FALSE(confirm->request.contains("productLine"));
    EXPECT_EQ(body["id"], 7);
    EXPECT_EQ(std::prev(body.end()).key(), "id");
    EXPECT_FALSE(push.contains("id"));
    EXPECT_EQ(body["activeStartTime"], 0) << "00:00 opens the window";
    EXPECT_EQ(body["activeEndTime"], 18 * kHour);
    EXPECT_EQ(body["intervalTime"], 300'000);
    EXPECT_EQ(body["total"], 3) << "00:00 is counted";
    EXPECT_EQ(
        body["ruleConfig"],
        R"({"executeType":1,"staticTimes":[43200000,64800000],"aliveTime":1800000,"total":3})");
    EXPECT_EQ(push["ruleConfig"], R"({"pushType":1,"tplId":-1})");
    EXPECT_EQ(body["pushEnable"], 1);
    EXPECT_EQ(push["pushEnable"], 1);
}

TEST(PushRuleModelTest, ASubjectPlanSavesUnderItsLoadedPlanWithoutQuestion) {
    PushRuleModel model(PushRuleModel::Variant::subjectPlan);
    model.planId = 7;
    model.nodeId = 5;
    EXPECT_EQ(refusal(model.save(typed())), QStringLiteral("配置加载失败"));

    TaskSchedule plan = storedPlan(kRule);
    plan.groupId = 12;
    plan.type = 3;
    plan.timeType = 2;
    plan.planStartDay = 1;
    plan.planEndDay = 3;
    model.timeType = 1;
    model.formatInitVal(std::optional<TaskSchedule>(plan), false);
    EXPECT_EQ(model.timeType, 2) << "read once the rule was decoded";
    model.timeType = 1;
    const QVariantMap values =
        typed({{"planStartDay", QStringLiteral("1")}, {"planEndDay", QStringLiteral("3")}});
    auto result = model.save(values);
    auto* confirm = std::get_if<PushRuleModel::Confirm>(&result);
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->message.isEmpty());
    const framework::Json& body = confirm->request["taskConfig"];
    EXPECT_EQ(body["groupId"], 12);
    EXPECT_EQ(body["type"], 3);
    EXPECT_EQ(body["planStartDay"], "1") << "the day fields keep their text";
    EXPECT_FALSE(body.contains("executeType")) << "the form holds none yet";
    EXPECT_FALSE(body.contains("resetIntervalUnit"));
    EXPECT_EQ(body["id"], 7);

    // A reload while the form is on screen puts the execute type into it.
    QVariantMap reloaded = values;
    const QVariantMap writes = model.formatInitVal(std::optional<TaskSchedule>(plan), true);
    for (auto it = writes.begin(); it != writes.end(); ++it) reloaded.insert(it.key(), it.value());
    model.timeType = 1;
    result = model.save(reloaded);
    confirm = std::get_if<PushRuleModel::Confirm>(&result);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->request["taskConfig"]["executeType"], 1);

    model.formatInitVal(std::optional<TaskSchedule>(), false);
    EXPECT_EQ(model.status, -1);
    EXPECT_EQ(refusal(model.save(reloaded)), QStringLiteral("配置加载失败"));
}

}  // namespace
