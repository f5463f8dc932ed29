#include "support/simulated_plugins.h"

#include <QFile>
#include <QTimer>

#include "framework/platform/method_channel.h"

namespace testing_support {

namespace {

constexpr auto kBiosignalChannel = "biosignal_plugin";
constexpr auto kBiosignalEvents = "biosignal_plugin_event_data";
constexpr auto kRuntimeChannel = "MorvaNetPyRuntime";

QString macOf(const framework::Json& arguments) {
    const char* key = arguments.contains("macAddress") ? "macAddress" : "identifier";
    return QString::fromStdString(arguments.value(key, std::string()));
}

}  // namespace

SimulatedBiosignalPlugin::SimulatedBiosignalPlugin() {
    _names = {{QLatin1String(kPlux), QStringLiteral("biosignalsplux")},
              {QLatin1String(kRespiBan), QStringLiteral("RespiBAN")},
              {QLatin1String(kCardioBan), QStringLiteral("CardioBAN")}};
    for (auto it = _names.begin(); it != _names.end(); ++it)
        _states.insert(it.key(), QStringLiteral("NO_CONNECTION"));
    framework::MethodChannel::setMethodCallHandler(
        QLatin1String(kBiosignalChannel),
        [this](QString method, framework::Json arguments) -> QCoro::Task<framework::Json> {
            calls.append({method, arguments});
            const QString mac = macOf(arguments);
            if (!_names.contains(mac)) co_return false;
            framework::Json event{{"identifier", mac}};
            auto state = [&](const char* name) {
                _states[mac] = QLatin1String(name);
                event["event"] = "state";
                event["state"] = name;
            };
            if (method == "connectDevice") {
                state("CONNECTED");
            } else if (method == "disconnectDevice") {
                state("DISCONNECTED");
            } else if (method == "startAcquisition") {
                state("ACQUISITION_OK");
            } else if (method == "stopAcquisition") {
                state("CONNECTED");
            } else if (method == "readSensors") {
                event["event"] = "sensors";
                event["sensors"] = framework::Json::array(
                    {{{"sensorClass", "ECG"}, {"color", "RED"}, {"port", 1}},
                     {{"sensorClass", "EDA"}, {"color", "GREEN"}, {"port", 2}}});
            } else if (method == "getProperties") {
                event["event"] = "properties";
                event["properties"] = {{"description", _names.value(mac)}, {"firmware", "3.6"}};
            } else if (method == "getBattery") {
                event["event"] = "battery";
                event["battery"] = 87;
            }
            if (event.contains("event") && !withoutReport.contains(method)) {
                report(event);
                if (method == "startAcquisition") {
                    report({{"identifier", mac},
                            {"event", "data"},
                            {"samples", framework::Json::array({{512, 498}, {520, 501}})}});
                }
            }
            co_return replies.contains(method) ? replies.value(method) : framework::Json(true);
        });
}

SimulatedBiosignalPlugin::~SimulatedBiosignalPlugin() {
    framework::MethodChannel::setMethodCallHandler(QLatin1String(kBiosignalChannel), {});
}

void SimulatedBiosignalPlugin::report(const framework::Json& event) {
    if (lateReports) {
        _held.append(event);
        return;
    }
    QTimer::singleShot(0, &_reporting, [event] {
        framework::EventChannel::post(QLatin1String(kBiosignalEvents), event);
    });
}

void SimulatedBiosignalPlugin::releaseReports() {
    lateReports = false;
    for (const auto& event : std::exchange(_held, {})) report(event);
}

SimulatedPyRuntime::SimulatedPyRuntime() {
    framework::MethodChannel::setMethodCallHandler(
        QLatin1String(kRuntimeChannel),
        [this](QString method, framework::Json arguments) -> QCoro::Task<framework::Json> {
            calls.append({method, arguments});
            QString path = QString::fromStdString(arguments.value("path", std::string()));
            if (!path.endsWith(QLatin1String(".txt"))) throw std::runtime_error("no recording");
            const QString results = path.left(path.size() - 4) + QStringLiteral("_analysis.json");
            const QString figure = path.left(path.size() - 4) + QStringLiteral("_ecg.png");
            framework::Json content;
            if (method == "calcBySensorsFromFile") {
                content = framework::Json::object();
                for (const auto& sensor : arguments.at("sensorList")) {
                    const QString name = QString::fromStdString(sensor.get<std::string>());
                    content[sensor.get<std::string>()] = framework::Json::array({result(name, {})});
                }
            } else {
                const QString sensor =
                    method == "ecgFromFile" ? QStringLiteral("ECG") : QStringLiteral("RESP");
                content = framework::Json::array({result(sensor, figure)});
            }
            QFile file(results);
            if (!file.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot write the results");
            file.write(QByteArray::fromStdString(content.dump()));
            co_return std::string(kReply);
        });
}

SimulatedPyRuntime::~SimulatedPyRuntime() {
    framework::MethodChannel::setMethodCallHandler(QLatin1String(kRuntimeChannel), {});
}

framework::Json SimulatedPyRuntime::result(const QString& sensor, const QString& figurePath) {
    return framework::Json{{"analysis", {{"ECG_Rate_Mean", 72.5}, {"RSP_Rate_Mean", 14}}},
                           {"signal", {{"ECG_Rate", {70, 71.5, 73}}, {"RSP_Rate", {14, 15}}}},
                           {"info", {{"peaks", {1, 2, 3}}}},
                           {"figure", !figurePath.isEmpty()},
                           {"path", figurePath},
                           {"start", 0},
                           {"end", 60000},
                           {"samplingRate", 1000},
                           {"sensor", sensor}};
}

}  // namespace testing_support
