#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "client/data/bluetooth/biosignal_discovery.h"
#include "framework/core/json/json.h"

namespace client {

// Simulated biosignal devices for development and demonstrations, named by the deployment key
// "biosignal_simulated_devices" (comma-separated models: "biosignalsplux", "RespiBAN",
// "CardioBAN"). It answers the plug-in channel "biosignal_plugin" and reports on
// "biosignal_plugin_event_data" as a real plug-in would: states, properties {"description":
// model}, sensors with colours, the battery and, while acquiring, samples at the asked rate of
// a breathing and a heart waveform, one report per 33 ms. It is also the scan's discovery
// source: a scan finds every model after 800 ms. The analysis runtime's channel
// "MorvaNetPyRuntime" writes a seeded result file beside the raw recording (the whole recording
// and one result per marked segment, with a figure image). Removes its handlers when destroyed.
// UI thread.
class SimulatedBiosignalDevices : public BiosignalDiscovery {
    Q_OBJECT

public:
    static constexpr auto kDeploymentKey = "biosignal_simulated_devices";

    explicit SimulatedBiosignalDevices(QStringList models, QObject* parent = nullptr);
    ~SimulatedBiosignalDevices() override;

    // The models the deployment names; empty when the key is unset.
    static QStringList modelsFromDeployment();
    // The address of a model ("00:07:80:00:00:0<n>", n its place in the known models).
    static QString addressOf(const QString& model);

    bool isScanning() const override { return _scanning; }
    bool isAdapterOn() const override { return true; }
    QList<std::shared_ptr<BiosignalDeviceInfo>> foundDevices() const override { return _found; }
    void startScan() override;
    void stopScan() override;

    // The samples a channel of a device gives at `index` (sample count since the start).
    static qint64 sample(const QString& sensorClass, qint64 index, int samplingRate);
    // The sensors of a model: {"sensorClass", "color", "port"} maps.
    static framework::Json sensorsOf(const QString& model);

private:
    struct Device {
        QString model;
        QString state = QStringLiteral("NO_CONNECTION");
        int samplingRate = 1000;
        qint64 sent = 0;
        QElapsedTimer clock;
    };
    framework::Json handle(const QString& method, const framework::Json& arguments);
    void report(framework::Json event);
    void setState(const QString& mac, const char* state);
    void tick();

    QStringList _models;
    QHash<QString, Device> _devices;  // by address
    QList<std::shared_ptr<BiosignalDeviceInfo>> _found;
    bool _scanning = false;
    QTimer _scanTimer;
    QTimer _sampleTimer;
};

}  // namespace client
