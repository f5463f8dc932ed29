// The ring settings card's values: metrics from option texts, the loose number reading of
// options and replies, the week mask, and the order and labels of the card's items.
#include "chat/widgets/card/sub_widgets/device_setting_models.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using chat::DeviceSettingAutoConfigSnapshot;
using chat::DeviceSettingCardModel;
using chat::DeviceSettingMetric;
using framework::Json;

models::DeviceSettingNodeData nodeWith(const QList<std::pair<QString, Json>>& options,
                                       const QString& text = "戒指设置") {
    models::DeviceSettingNodeData node;
    node.text = text;
    node.deviceType = 1;
    node.editable = true;
    for (const auto& [optionText, value] : options) {
        framework::OptionItem option(optionText);
        option.value = value;
        node.options << option;
    }
    return node;
}

QList<DeviceSettingMetric> metricsOf(const DeviceSettingCardModel& model) {
    QList<DeviceSettingMetric> metrics;
    for (const auto& item : model.items) metrics << item.metric;
    return metrics;
}

TEST(DeviceSettingModelsTest, MetricsComeFromTrimmedTextInAnyCase) {
    const std::pair<std::optional<QString>, DeviceSettingMetric> cases[] = {
        {"  HEART ", DeviceSettingMetric::heart}, {"Hrv", DeviceSettingMetric::hrv},
        {"oxygen", DeviceSettingMetric::oxygen},  {"temp", DeviceSettingMetric::temp},
        {"steps", DeviceSettingMetric::unknown},  {std::nullopt, DeviceSettingMetric::unknown}};
    for (const auto& [text, metric] : cases) {
        EXPECT_EQ(chat::deviceSettingMetricFromText(text), metric)
            << text.value_or("-").toStdString();
    }
    EXPECT_EQ(chat::deviceSettingMetricText(DeviceSettingMetric::hrv), "DeviceSettingMetric.hrv");
    EXPECT_EQ(chat::deviceSettingMetricTitle(DeviceSettingMetric::hrv), "HRV 采集");
    EXPECT_EQ(chat::deviceSettingAutoModeCode(DeviceSettingMetric::temp), 3);
    EXPECT_FALSE(chat::isSupportedDeviceSettingMetric(DeviceSettingMetric::unknown));
}

TEST(DeviceSettingModelsTest, LooseIntegersRoundAndParse) {
    const std::pair<Json, std::optional<qint64>> cases[] = {
        {15, 15},      {"15", 15},      {" 15 ", 15},       {15.5, 16},
        {-15.5, -16},  {"fifteen", {}}, {true, {}},         {Json::array(), {}},
        {nullptr, {}}, {"15.5", {}},    {1e300, INT64_MAX}, {18446744073709551615ULL, INT64_MAX}};
    for (const auto& [value, number] : cases) {
        EXPECT_EQ(chat::looseInteger(value), number) << value.dump();
    }
}

TEST(DeviceSettingModelsTest, ReplySnapshotsKeepDefaultsForWhatIsMissing) {
    const auto read = [](Json dic) { return DeviceSettingAutoConfigSnapshot::fromDicData(dic); };
    const DeviceSettingAutoConfigSnapshot defaults;
    EXPECT_EQ(read(Json::object()), defaults);
    EXPECT_EQ(read(Json::array()), defaults);

    const auto snapshot = read({{"openWorkModel", "1"},
                                {"heartStartHour", 8},
                                {"heartStartMinute", 30.4},
                                {"heartEndHour", "x"},
                                {"weekValue", "1-0-1-0-0-0-1"}});
    EXPECT_EQ(snapshot.openWorkModel, 1);
    EXPECT_EQ(snapshot.startHour, 8);
    EXPECT_EQ(snapshot.startMinute, 30);
    EXPECT_EQ(snapshot.endHour, 23);
    EXPECT_EQ(snapshot.endMinute, 59);
    EXPECT_EQ(snapshot.weekMask, 69);
    EXPECT_EQ(snapshot.copyWith(), snapshot);

    const std::pair<Json, qint64> weeks[] = {{"", 0},      {5.7, 5},    {-5.7, -5},    {42, 42},
                                             {"1-x-1", 5}, {true, 127}, {nullptr, 127}};
    for (const auto& [week, mask] : weeks) {
        EXPECT_EQ(read({{"weekValue", week}}).weekMask, mask) << week.dump();
    }
}

TEST(DeviceSettingModelsTest, ItemsStandInCanonicalOrderThenRepeatsThenUnknown) {
    const auto model = DeviceSettingCardModel::fromNodeDataWithCurrentValues(
        nodeWith({{"steps", 5}, {"hrv", 30}, {"temp", "10"}, {"heart", 15.5}, {"HEART", 20}}), {},
        {}, {});
    EXPECT_EQ(metricsOf(model),
              QList<DeviceSettingMetric>({DeviceSettingMetric::heart, DeviceSettingMetric::temp,
                                          DeviceSettingMetric::hrv, DeviceSettingMetric::heart,
                                          DeviceSettingMetric::unknown}));
    EXPECT_EQ(model.items[0].targetMinutes, 16);
    EXPECT_EQ(model.items[3].targetMinutes, 20);
    EXPECT_FALSE(model.items[4].supported);
    EXPECT_TRUE(model.items[4].editable);
    EXPECT_TRUE(model.hasSupportedItems());
    EXPECT_EQ(model.title, "戒指设置");
    EXPECT_EQ(model.deviceType, 1);
}

TEST(DeviceSettingModelsTest, ReadAndChosenValuesShapeTheLabels) {
    const DeviceSettingCardModel::Snapshots snapshots = {
        {DeviceSettingMetric::oxygen, DeviceSettingAutoConfigSnapshot{.weekMask = 3}}};
    const DeviceSettingCardModel::Minutes current = {{DeviceSettingMetric::heart, 15}};
    const DeviceSettingCardModel::Minutes selected = {{DeviceSettingMetric::heart, 30},
                                                      {DeviceSettingMetric::oxygen, std::nullopt}};
    const auto model = DeviceSettingCardModel::fromNodeDataWithCurrentValues(
        nodeWith({{"oxygen", 60}, {"heart", 15}, {"temp", true}}, "   "), snapshots, current,
        selected);
    ASSERT_EQ(model.items.size(), 3);
    const auto& heart = model.items[0];
    EXPECT_EQ(heart.currentLabel(), "15");
    EXPECT_EQ(heart.targetLabel(), "30");
    EXPECT_TRUE(heart.isChanged());
    const auto& oxygen = model.items[1];
    EXPECT_EQ(oxygen.currentLabel(), "待读取");
    EXPECT_EQ(oxygen.targetLabel(), "未设置");  // the selection of none removes the option's 60
    EXPECT_FALSE(oxygen.isChanged());
    ASSERT_TRUE(oxygen.snapshot.has_value());
    EXPECT_EQ(oxygen.snapshot->weekMask, 3);
    EXPECT_EQ(model.items[2].targetLabel(), "未设置");
    EXPECT_EQ(model.title, "设备设置");

    const auto unknownOnly =
        DeviceSettingCardModel::fromNodeDataWithCurrentValues(nodeWith({{"steps", 1}}), {}, {}, {});
    EXPECT_FALSE(unknownOnly.hasSupportedItems());
}

}  // namespace
