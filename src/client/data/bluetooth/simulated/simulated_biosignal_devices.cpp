#include "client/data/bluetooth/simulated/simulated_biosignal_devices.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/platform/atomic_file.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/method_channel.h"
#include "hardware/bluetooth/biosignal_plugin_platform.h"

namespace client {

namespace {

constexpr auto kRuntimeChannel = "MorvaNetPyRuntime";
constexpr int kScanMs = 800;
constexpr int kReportMs = 33;

const QStringList& knownModels() {
    static const QStringList models = {QStringLiteral("biosignalsplux"), QStringLiteral("RespiBAN"),
                                       QStringLiteral("CardioBAN")};
    return models;
}

QString text(const framework::Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? framework::json::utf8Text(it->get<std::string>())
                                            : QString();
}

// The analysis values of one sensor, seeded by the recording and the segment.
framework::Json analysisOf(const QString& sensor, QRandomGenerator& random) {
    const auto around = [&](double centre, double spread) {
        return centre + (random.generateDouble() - 0.5) * 2 * spread;
    };
    if (sensor == QLatin1String("ECG")) {
        return {{"ECG_Rate_Mean", around(72, 6)}, {"HRV_SDNN", around(48, 10)},
                {"HRV_RMSSD", around(36, 8)},     {"HRV_pNN50", around(18, 6)},
                {"HRV_SDANN1", around(40, 8)},    {"HRV_LF", around(900, 200)},
                {"HRV_HF", around(600, 150)},     {"HRV_LFHF", around(1.5, 0.4)},
                {"HRV_VLF", around(300, 80)}};
    }
    if (sensor == QLatin1String("EDA")) {
        const double low = around(2, 0.5);
        return {{"EDA_SCL_MEAN", low + 1},
                {"EDA_SCL_MIN", low},
                {"EDA_SCL_MAX", low + 2},
                {"SCR_Onsets_Total", std::round(around(8, 3))},
                {"SCR_Amplitude_Mean", around(0.4, 0.1)},
                {"SCR_RecoveryTime_Mean", around(3, 1)},
                {"EDA_Entropy_Spectral_Low", around(0.3, 0.1)},
                {"EDA_Entropy_Spectral_Middle", around(0.2, 0.05)}};
    }
    if (sensor == QLatin1String("TEMP")) {
        const double mean = around(33.5, 0.5);
        return {{"TEMP_Mean", mean},
                {"TEMP_Min", mean - 0.3},
                {"TEMP_Max", mean + 0.3},
                {"TEMP_Change", around(0.0004, 0.0002)}};
    }
    const double in = around(2, 0.3);
    const double out = around(3, 0.4);
    return {{"RSP_Rate_Mean", around(14, 2)},
            {"pearson_corr", around(0.7, 0.2)},
            {"cycles", std::round(around(12, 3))},
            {"RSP_Phase_Duration_Inspiration", in},
            {"RSP_Phase_Duration_Expiration", out},
            {"RSP_Phase_Duration_Ratio", in / out},
            {"RRV_RMSSD", around(0.5, 0.1)},
            {"RRV_SDBB", around(0.6, 0.1)},
            {"RRV_SDSD", around(0.5, 0.1)},
            {"RRV_LFHF", around(1.2, 0.3)},
            {"RRV_HF", around(0.02, 0.005)},
            {"RSP_Symmetry_RiseDecay", around(0.5, 0.05)},
            {"RSP_Symmetry_PeakTrough", around(0.5, 0.05)},
            {"RRV_SD1", around(0.4, 0.1)},
            {"RRV_SD2", around(0.8, 0.1)},
            {"RRV_SD2SD1", around(2, 0.3)}};
}

QString signalNameOf(const QString& sensor) {
    if (sensor == QLatin1String("ECG")) return QStringLiteral("ECG_Rate");
    if (sensor == QLatin1String("EDA")) return QStringLiteral("EDA_Tonic");
    if (sensor == QLatin1String("TEMP")) return QStringLiteral("TEMP");
    return QStringLiteral("RSP_Rate");
}

// A result list of one sensor: the whole recording (`samples` at `samplingRate` from
// `startMicros`), then one per segment between marks. Each result's signal holds one value per
// sample of its span, as the runtime's rate signals do.
framework::Json resultsOf(const QString& sensor, const QString& rawPath, qint64 startMicros,
                          qint64 samples, const QList<qint64>& marks, int samplingRate) {
    QRandomGenerator random(uint(qHash(rawPath + sensor)));
    const QString figure =
        rawPath.left(rawPath.size() - 4) + u'_' + sensor.toLower() + QStringLiteral(".png");
    QImage image(480, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::darkGreen, 2));
    for (int x = 1; x < image.width(); ++x) {
        const auto y = [&](int at) { return 120 + 80 * std::sin(at / 30.0); };
        painter.drawLine(x - 1, int(y(x - 1)), x, int(y(x)));
    }
    painter.end();
    image.save(figure, "PNG");

    const int rate = std::max(1, samplingRate);
    const qint64 endMicros = startMicros + samples * 1'000'000 / rate;
    QList<qint64> starts{startMicros};
    for (qint64 mark : marks) starts << mark * 1000;
    framework::Json list = framework::Json::array();
    for (qsizetype i = 0; i < starts.size(); ++i) {
        // The whole recording ends with it; a segment at the next mark or the recording's end.
        const qint64 end = i == 0 || i + 1 == starts.size() ? endMicros : starts[i + 1];
        const qint64 count = std::max<qint64>(1, (end - starts[i]) * rate / 1'000'000);
        // The signal runs around the result's own mean, as the average line shows it.
        const framework::Json analysis = analysisOf(sensor, random);
        const double level = analysis.begin().value().get<double>();
        framework::Json series = framework::Json::array();
        for (qint64 n = 0; n < count; ++n) {
            const double seconds = double(n) / rate;
            series.push_back(level *
                             (1 + 0.03 * std::sin(seconds / 3) + 0.015 * std::sin(seconds * 1.7)));
        }
        list.push_back({{"analysis", analysis},
                        {"signal", {{signalNameOf(sensor).toStdString(), series}}},
                        {"info", framework::Json::object()},
                        {"figure", i == 0},
                        {"path", i == 0 ? figure.toStdString() : std::string()},
                        {"start", starts[i]},
                        {"end", end},
                        {"samplingRate", samplingRate},
                        {"sensor", sensor.toStdString()}});
    }
    return list;
}

// The samples of a recording: its lines after the "#" header.
qint64 recordingSamples(const QString& rawPath) {
    QFile file(rawPath);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    qint64 lines = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (!line.startsWith('#') && !line.trimmed().isEmpty()) ++lines;
    }
    return lines;
}

// The start of a recording from its first line ("#" and its session entry).
qint64 recordingStart(const QString& rawPath) {
    QFile file(rawPath);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray header = file.readLine();
    const auto entry = framework::json::tryParse(header.mid(1).trimmed());
    if (!entry || !entry->is_object()) return 0;
    const QDateTime at = QDateTime::fromString(text(*entry, "startAcquisitionTime"),
                                               QStringLiteral("yyyyMMddHHmmss"));
    return at.isValid() ? at.toMSecsSinceEpoch() * 1000 : 0;
}

QList<qint64> integers(const framework::Json& j, const char* key) {
    QList<qint64> out;
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const auto& v : *it) {
        if (v.is_number_integer()) out << v.get<qint64>();
    }
    return out;
}

QCoro::Task<framework::Json> analyse(QString method, framework::Json arguments) {
    const QString rawPath = text(arguments, "path");
    if (!rawPath.endsWith(QLatin1String(".txt")) || !QFileInfo(rawPath).isFile()) {
        co_return std::string(R"({"code":0,"data":"{\"code\":0,\"err\":\"no recording\"}"})");
    }
    const int rate = int(arguments.value("sampleRate", 1000));
    const qint64 start = recordingStart(rawPath);
    const qint64 samples = recordingSamples(rawPath);
    const QList<qint64> marks = integers(arguments, "splitList");
    framework::Json content;
    if (method == QLatin1String("calcBySensorsFromFile")) {
        content = framework::Json::object();
        for (const auto& sensor : arguments.value("sensorList", framework::Json::array())) {
            if (!sensor.is_string()) continue;
            const QString name = framework::json::utf8Text(sensor.get<std::string>());
            content[sensor.get<std::string>()] =
                resultsOf(name, rawPath, start, samples, marks, rate);
        }
    } else {
        const QString sensor = method == QLatin1String("ecgFromFile") ? QStringLiteral("ECG")
                                                                      : QStringLiteral("RESPI");
        content = resultsOf(sensor, rawPath, start, samples, marks, rate);
    }
    framework::writeFileAtomically(
        rawPath.left(rawPath.size() - 4) + QStringLiteral("_analysis.json"),
        QByteArray::fromStdString(content.dump()), framework::FileAccess::UserOnly);
    co_return std::string(R"({"code":0,"data":"{\"code\":1}"})");
}

}  // namespace

SimulatedBiosignalDevices::SimulatedBiosignalDevices(QStringList models, QObject* parent)
    : BiosignalDiscovery(parent), _models(std::move(models)) {
    for (const QString& model : std::as_const(_models)) {
        if (addressOf(model).isEmpty()) continue;
        _devices.insert(addressOf(model), Device{model});
    }
    framework::MethodChannel::setMethodCallHandler(
        QLatin1String(hardware::BiosignalPluginPlatform::kMethodChannel),
        [this](QString method, framework::Json arguments) -> QCoro::Task<framework::Json> {
            co_return handle(method, arguments);
        });
    framework::MethodChannel::setMethodCallHandler(QLatin1String(kRuntimeChannel), analyse);
    _scanTimer.setSingleShot(true);
    _scanTimer.setInterval(kScanMs);
    connect(&_scanTimer, &QTimer::timeout, this, [this] {
        for (auto it = _devices.cbegin(); it != _devices.cend(); ++it) {
            const bool seen = std::any_of(_found.begin(), _found.end(),
                                          [&](const auto& d) { return d->macAddress == it.key(); });
            if (!seen) {
                _found.append(std::make_shared<BiosignalDeviceInfo>(
                    it->model, it.key(), 0, 1, QStringLiteral("NO_CONNECTION")));
            }
        }
        _scanning = false;
        Q_EMIT changed();
    });
    _sampleTimer.setInterval(kReportMs);
    connect(&_sampleTimer, &QTimer::timeout, this, &SimulatedBiosignalDevices::tick);
}

SimulatedBiosignalDevices::~SimulatedBiosignalDevices() {
    framework::MethodChannel::setMethodCallHandler(
        QLatin1String(hardware::BiosignalPluginPlatform::kMethodChannel), {});
    framework::MethodChannel::setMethodCallHandler(QLatin1String(kRuntimeChannel), {});
}

QStringList SimulatedBiosignalDevices::modelsFromDeployment() {
    return framework::DeploymentSettings::value(QLatin1String(kDeploymentKey))
        .split(u',', Qt::SkipEmptyParts);
}

QString SimulatedBiosignalDevices::addressOf(const QString& model) {
    const qsizetype at = knownModels().indexOf(model.trimmed());
    return at < 0 ? QString() : QStringLiteral("00:07:80:00:00:0%1").arg(at + 1);
}

void SimulatedBiosignalDevices::startScan() {
    if (_scanning) return;
    _scanning = true;
    Q_EMIT changed();
    _scanTimer.start();
}

void SimulatedBiosignalDevices::stopScan() {
    if (!_scanning) return;
    _scanTimer.stop();
    _scanning = false;
    Q_EMIT changed();
}

framework::Json SimulatedBiosignalDevices::sensorsOf(const QString& model) {
    using framework::Json;
    if (model == QLatin1String("RespiBAN")) {
        return Json::array({{{"sensorClass", "RESPI"}, {"color", "BLUE"}, {"port", 1}}});
    }
    if (model == QLatin1String("CardioBAN")) {
        return Json::array({{{"sensorClass", "ECG"}, {"color", "RED"}, {"port", 1}}});
    }
    return Json::array({{{"sensorClass", "ECG"}, {"color", "RED"}, {"port", 1}},
                        {{"sensorClass", "EDA"}, {"color", "GREEN"}, {"port", 2}},
                        {{"sensorClass", "RESP"}, {"color", "DARK_BLUE"}, {"port", 3}},
                        {{"sensorClass", "TEMP"}, {"color", "GRAY"}, {"port", 4}}});
}

qint64 SimulatedBiosignalDevices::sample(const QString& sensorClass, qint64 index,
                                         int samplingRate) {
    const double t = double(index) / std::max(1, samplingRate);
    constexpr double pi = std::numbers::pi;
    if (sensorClass == QLatin1String("ECG")) {
        // A heart beat of 72 per minute: a narrow peak on a flat line.
        const double phase = std::fmod(t * 1.2, 1.0);
        return qint64(32768 + 20000 * std::exp(-std::pow((phase - 0.3) * 40, 2)) +
                      1500 * std::sin(2 * pi * phase));
    }
    if (sensorClass == QLatin1String("EDA")) return qint64(20000 + 800 * std::sin(2 * pi * t / 40));
    if (sensorClass == QLatin1String("TEMP"))
        return qint64(30000 + 50 * std::sin(2 * pi * t / 120));
    // Breathing at 14 per minute.
    const double breath = std::sin(2 * pi * t * 14 / 60);
    // The inductive band reads about 2e15 and a breath moves it by a fraction of a percent,
    // the scale its live chart draws.
    if (sensorClass == QLatin1String("RESPI")) return qint64(2e15 * (1 + 0.006 * breath));
    return qint64(32768 + 12000 * breath);
}

void SimulatedBiosignalDevices::report(framework::Json event) {
    QMetaObject::invokeMethod(
        this,
        [event = std::move(event)] {
            framework::EventChannel::post(
                QLatin1String(hardware::BiosignalPluginPlatform::kEventChannel), event);
        },
        Qt::QueuedConnection);
}

void SimulatedBiosignalDevices::setState(const QString& mac, const char* state) {
    _devices[mac].state = QLatin1String(state);
    report({{"identifier", mac.toStdString()}, {"event", "state"}, {"state", state}});
}

framework::Json SimulatedBiosignalDevices::handle(const QString& method,
                                                  const framework::Json& arguments) {
    const QString mac =
        text(arguments, arguments.contains("macAddress") ? "macAddress" : "identifier");
    if (!_devices.contains(mac)) return false;
    Device& device = _devices[mac];
    const std::string id = mac.toStdString();
    if (method == QLatin1String("connectDevice")) {
        setState(mac, "CONNECTED");
    } else if (method == QLatin1String("disconnectDevice")) {
        setState(mac, "DISCONNECTED");
    } else if (method == QLatin1String("getBattery")) {
        report({{"identifier", id}, {"event", "battery"}, {"battery", 87}});
    } else if (method == QLatin1String("getProperties")) {
        report(
            {{"identifier", id},
             {"event", "properties"},
             {"properties", {{"description", device.model.toStdString()}, {"firmware", "3.6"}}}});
    } else if (method == QLatin1String("readSensors")) {
        report({{"identifier", id}, {"event", "sensors"}, {"sensors", sensorsOf(device.model)}});
    } else if (method == QLatin1String("startAcquisition")) {
        if (device.state != QLatin1String("CONNECTED")) return false;
        device.samplingRate = std::max(1, int(arguments.value("samplingRate", 1000)));
        device.sent = 0;
        device.clock.start();
        setState(mac, "ACQUISITION_OK");
        if (!_sampleTimer.isActive()) _sampleTimer.start();
    } else if (method == QLatin1String("stopAcquisition")) {
        if (device.state != QLatin1String("ACQUISITION_OK")) return false;
        setState(mac, "CONNECTED");
    } else {
        return false;
    }
    return true;
}

void SimulatedBiosignalDevices::tick() {
    bool any = false;
    for (auto it = _devices.begin(); it != _devices.end(); ++it) {
        Device& device = it.value();
        if (device.state != QLatin1String("ACQUISITION_OK")) continue;
        any = true;
        const qint64 due = device.clock.elapsed() * device.samplingRate / 1000;
        if (due <= device.sent) continue;
        const framework::Json sensors = sensorsOf(device.model);
        framework::Json samples = framework::Json::array();
        for (qint64 i = device.sent; i < due; ++i) {
            framework::Json row = framework::Json::array();
            for (const auto& sensor : sensors) {
                row.push_back(sample(text(sensor, "sensorClass"), i, device.samplingRate));
            }
            samples.push_back(std::move(row));
        }
        device.sent = due;
        report({{"identifier", it.key().toStdString()}, {"event", "data"}, {"samples", samples}});
    }
    if (!any) _sampleTimer.stop();
}

}  // namespace client
