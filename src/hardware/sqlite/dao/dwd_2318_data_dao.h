#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "framework/data/network/object_storage_client.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk_code.h"
#include "hardware/sqlite/db/band_providers.h"

namespace models {
class DeviceApi;
}

namespace hardware {

// Exports the band's raw rows of one kind as CSV day files and uploads them to the object store.
//
// One pass (queryAndWriteToFile): nothing when DeviceConfig::ignoreDao; otherwise every day
// with pending rows gets its file "<kind>_<yyyyMMdd>.csv" rebuilt whole from all its rows in
// "<Documents>/2318_sensor_data_release/<user>/<device>" (folders 0700, files 0600; the files
// stay after upload). Then the folder is uploaded (below), and the rows read by the pass up to
// the last time of the days before the newest are marked exported; the newest day stays pending
// and is written and uploaded again next pass.
//
// The upload runs when uploads are on or `force` is set, the network is up, the backend hands
// out credentials and the device record's merchant is the signed-in account's (otherwise it is
// logged and skipped). Each file without a ".done" marker, and the newest day's file always, is
// stored under "<merchant>\[<project>\]band_data\<user>\<device>\<file>", the backend is told
// the day and kind, and the marker gets the upload time. A file that fails is logged and keeps
// no new marker. A failing query, file write or credential request fails the pass before the
// marking. A released pass (release()) fails with StateError, before the marking too.
// UI thread; the CSV work runs on the health worker.
class Dwd2318DataDao {
public:
    static constexpr auto kFolderPrefix = "2318_sensor_data_";
    using ClientFactory = std::function<framework::ObjectStorageClient(
        framework::ObjectStorageClient::CredentialGetter)>;

    // `accountMerchant` gives the signed-in account's merchant; `exportRoot` (empty: the
    // documents folder) and `clients` (default: the deployment's object store) are for tests.
    Dwd2318DataDao(std::shared_ptr<Dwd2318PPGProvider> ppg, std::shared_ptr<Dwd2318EDAProvider> eda,
                   std::shared_ptr<Dwd2318ACCProvider> acc,
                   std::shared_ptr<Dwd2318ActivityIntensityProvider> activityIntensity,
                   std::shared_ptr<models::DeviceApi> api, std::function<QString()> accountMerchant,
                   QString exportRoot = {}, ClientFactory clients = {});

    // Ends the passes started so far, whose account has signed out: each asks for no credentials,
    // stores no further file and sends no transfer report (those go with the current session),
    // marks nothing and fails with StateError, so its caller stops its remaining kinds. A file
    // already being stored gets no report and no marker. The day files and pending rows stay, and
    // the account's next pass sends them. Passes started later run as usual.
    void release() { ++_generation; }

    // Throws StateError for a code of no band kind, before anything is read.
    QCoro::Task<> queryAndWriteToFile(BleRcRingSdkCode code, qint64 userId, qint64 deviceId,
                                      QString merchant, qint64 projectId, bool force);

    QString exportFolder(qint64 userId, qint64 deviceId) const;
    static QString objectKey(const QString& merchant, qint64 projectId, qint64 userId,
                             qint64 deviceId, const QString& fileName);

private:
    template <class Provider>
    QCoro::Task<> exportKind(Provider& provider, qint64 userId, qint64 deviceId, QString merchant,
                             qint64 projectId, bool force);
    // Stops at the first file once the pass of `generation` is released.
    QCoro::Task<> uploadFolder(QString folder, qint64 userId, qint64 deviceId, QString merchant,
                               qint64 projectId, int newestDay, bool force, quint64 generation);
    void throwIfReleased(quint64 generation) const;
    QCoro::Task<> reportTransfer(QString fileName, qint64 userId, qint64 deviceId);

    std::shared_ptr<Dwd2318PPGProvider> _ppg;
    std::shared_ptr<Dwd2318EDAProvider> _eda;
    std::shared_ptr<Dwd2318ACCProvider> _acc;
    std::shared_ptr<Dwd2318ActivityIntensityProvider> _activityIntensity;
    std::shared_ptr<models::DeviceApi> _api;
    std::function<QString()> _accountMerchant;
    QString _exportRoot;
    ClientFactory _clients;
    quint64 _generation = 0;
};

}  // namespace hardware
