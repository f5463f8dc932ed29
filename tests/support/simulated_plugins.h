#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <utility>

#include "framework/core/json/json.h"

namespace testing_support {

// The host's biosignal plug-in on "biosignal_plugin": three devices, "biosignalsplux" at
// 00:07:80:00:00:01, "RespiBAN" at 00:07:80:00:00:02 and "CardioBAN" at 00:07:80:00:00:03.
// Every call is answered true (or with `replies[method]`, null meaning no reply) and its
// outcome is reported afterwards on "biosignal_plugin_event_data" from the event loop, as
// {"identifier", "event", ...}. Lives as long as the test; removes its handler when destroyed.
class SimulatedBiosignalPlugin {
public:
    static constexpr auto kPlux = "00:07:80:00:00:01";
    static constexpr auto kRespiBan = "00:07:80:00:00:02";
    static constexpr auto kCardioBan = "00:07:80:00:00:03";

    SimulatedBiosignalPlugin();
    ~SimulatedBiosignalPlugin();
    SimulatedBiosignalPlugin(const SimulatedBiosignalPlugin&) = delete;
    SimulatedBiosignalPlugin& operator=(const SimulatedBiosignalPlugin&) = delete;

    // Every call received: the method and its argument map.
    QList<std::pair<QString, framework::Json>> calls;
    QHash<QString, framework::Json> replies;
    bool lateReports = false;     // reports wait for releaseReports()
    QSet<QString> withoutReport;  // methods whose outcome is never reported

    void releaseReports();
    // The device's state by its exact name, as last reported.
    QString stateOf(const QString& macAddress) const { return _states.value(macAddress); }

private:
    void report(const framework::Json& event);
    QHash<QString, QString> _names;
    QHash<QString, QString> _states;
    QList<framework::Json> _held;
    // Owns the reports on their way, so none of them reaches the test after this plugin's.
    QObject _reporting;
};

// The host's analysis runtime on "MorvaNetPyRuntime": it writes the results file beside the
// recording ("<name>_analysis.json" for "<name>.txt": a list of results, or for the multi-sensor
// analysis a map from sensor name to list) and replies {"code":0,"data":"{\"code\":1,...}"},
// whose "data" text carries an escaped quote. Removes its handler when destroyed.
class SimulatedPyRuntime {
public:
    SimulatedPyRuntime();
    ~SimulatedPyRuntime();
    SimulatedPyRuntime(const SimulatedPyRuntime&) = delete;
    SimulatedPyRuntime& operator=(const SimulatedPyRuntime&) = delete;

    static constexpr auto kReply = R"({"code":0,"data":"{\"code\":1,\"msg\":\"say \\\"ok\\\"\"}"})";

    QList<std::pair<QString, framework::Json>> calls;

    // One result as the runtime writes it.
    static framework::Json result(const QString& sensor, const QString& figurePath);
};

}  // namespace testing_support
