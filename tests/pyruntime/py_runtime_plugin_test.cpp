#include "pyruntime/py_runtime_plugin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/platform/method_channel.h"
#include "pyruntime/py_runtime_plugin_platform.h"
#include "pyruntime/rsp_analysis_resp.h"
#include "support/run_task.h"
#include "support/simulated_plugins.h"

namespace {

using framework::Json;
using testing_support::runTask;

TEST(PyRuntimePluginTest, SendsTheFixedParametersInOrderAndReturnsTheReplyAsItCame) {
    testing_support::SimulatedPyRuntime runtime;
    QTemporaryDir dir;
    const QString recording = dir.filePath(QStringLiteral("CardioBAN_20260331093000.txt"));
    const pyruntime::PyRuntimePlugin plugin;

    const auto ecg = runTask(plugin.ecgFromFile(recording, 1000, {0, 30000}));
    ASSERT_TRUE(ecg.has_value());
    EXPECT_EQ(*ecg, QString::fromUtf8(testing_support::SimulatedPyRuntime::kReply));
    // The data text decodes once as JSON, escaped quote and all.
    const Json reply = Json::parse(ecg->toStdString());
    EXPECT_EQ(reply["code"], 0);
    const Json data = Json::parse(reply["data"].get<std::string>());
    EXPECT_EQ(data["code"], 1);
    EXPECT_EQ(data["msg"], "say \"ok\"");

    runTask(plugin.respiFromFile(recording, {R"({"stage":"calm"})"}, {5000}, 1000, {0, 30000}));
    runTask(plugin.calcBySensorsFromFile(recording, {"ECG", "EDA"}, {}, {}, 500, {0}));
    ASSERT_EQ(runtime.calls.size(), 3);
    const QString path = QString::fromStdString(Json(recording.toStdString()).dump());
    EXPECT_EQ(runtime.calls[0].first, "ecgFromFile");
    EXPECT_EQ(
        runtime.calls[0].second.dump(),
        R"({"path":)" + path.toStdString() +
            R"(,"sampleRate":1000,"vcc":2.5,"gain":500.0,"saveFig":true,"splitList":[0,30000]})");
    EXPECT_EQ(
        runtime.calls[1].second.dump(),
        R"({"path":)" + path.toStdString() +
            R"(,"sampleRate":1000,"saveFig":true,"splitList":[0,30000],)"
            R"("rspContactRatioSplitList":[5000],"breathConfList":["{\"stage\":\"calm\"}"]})");
    EXPECT_EQ(runtime.calls[2].second.dump(),
              R"({"path":)" + path.toStdString() +
                  R"(,"sampleRate":500,"ecgGain":1019.0,"ecgVcc":3.0,"edaVcc":3.0,"tempVcc":3.0,)"
                  R"("saveFig":true,"splitList":[0],"rspContactRatioSplitList":[],)"
                  R"("breathConfList":[],"sensorList":["ECG","EDA"]})");

    // The results lie beside the recording: a map by sensor for the multi-sensor analysis.
    QFile results(dir.filePath(QStringLiteral("CardioBAN_20260331093000_analysis.json")));
    ASSERT_TRUE(results.open(QIODevice::ReadOnly));
    const Json bySensor = Json::parse(results.readAll().toStdString());
    ASSERT_TRUE(bySensor.contains("EDA"));
    const auto eda = pyruntime::RspAnalysisResp::fromJson(bySensor["EDA"][0]);
    EXPECT_EQ(eda.sensor, "EDA");
    EXPECT_EQ(eda.signal.value("ECG_Rate"), (QList<double>{70, 71.5, 73}));
}

TEST(PyRuntimePluginTest, NoReplyIsNoneAndAMissingRuntimeFails) {
    const pyruntime::PyRuntimePlugin plugin;
    try {
        runTask(plugin.ecgFromFile(QStringLiteral("/tmp/x.txt"), 1000, {}));
        FAIL() << "a call without a runtime must fail";
    } catch (const framework::MethodChannelError& e) {
        EXPECT_EQ(e.code(), "MissingPluginException");
    }
    framework::MethodChannel::setMethodCallHandler(
        QStringLiteral("MorvaNetPyRuntime"),
        [](QString, Json) -> QCoro::Task<Json> { co_return Json(); });
    EXPECT_EQ(runTask(plugin.ecgFromFile(QStringLiteral("/tmp/x.txt"), 1000, {})), std::nullopt);
    framework::MethodChannel::setMethodCallHandler(QStringLiteral("MorvaNetPyRuntime"), {});
}

TEST(RspAnalysisRespTest, ReadingRules) {
    const Json good = testing_support::SimulatedPyRuntime::result(QStringLiteral("ECG"),
                                                                  QStringLiteral("/r/ecg.png"));
    const auto decoded = pyruntime::RspAnalysisResp::fromJson(good);
    EXPECT_EQ(decoded.toJson().dump(), R"({"analysis":{"ECG_Rate_Mean":72.5,"RSP_Rate_Mean":14.0},)"
                                       R"("signal":{"ECG_Rate":[70.0,71.5,73.0],"RSP_Rate":[14.0,)"
                                       R"(15.0]},"info":{"peaks":[1.0,2.0,3.0]},"figure":true,)"
                                       R"("path":"/r/ecg.png","start":0,"end":60000,)"
                                       R"("samplingRate":1000,"sensor":"ECG"})");

    Json fractional = good;
    fractional["start"] = 12.9;
    EXPECT_EQ(pyruntime::RspAnalysisResp::fromJson(fractional).start, 12);

    const std::pair<const char*, Json> broken[] = {
        {"samplingRate", nullptr},
        {"analysis", Json{{"x", "1"}}},
        {"signal", Json{{"x", 1}}},
        {"info", Json{{"x", {"a"}}}},
        {"figure", 1},
        {"path", 3},
        {"start", "0"},
        {"sensor", Json::array()},
    };
    for (const auto& [key, value] : broken) {
        Json j = good;
        if (value.is_null()) {
            j.erase(key);
        } else {
            j[key] = value;
        }
        EXPECT_THROW(pyruntime::RspAnalysisResp::fromJson(j), framework::JsonDecodeError) << key;
    }
}

TEST(PyRuntimePluginPlatformTest, OnlyGenuineImplementationsAreInstalled) {
    EXPECT_THROW(pyruntime::PyRuntimePluginPlatform::setInstance(nullptr), std::invalid_argument);
    auto replacement = std::make_shared<pyruntime::PyRuntimePluginMethodChannel>();
    pyruntime::PyRuntimePluginPlatform::setInstance(replacement);
    EXPECT_EQ(pyruntime::PyRuntimePluginPlatform::instance(), replacement);
}

}  // namespace
