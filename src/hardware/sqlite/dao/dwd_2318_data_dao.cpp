#include "hardware/sqlite/dao/dwd_2318_data_dao.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "framework/config/config.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/user_only_files.h"
#include "hardware/hardware_logging.h"
#include "models/api/device_api.h"

namespace hardware {

Dwd2318DataDao::Dwd2318DataDao(std::shared_ptr<Dwd2318PPGProvider> ppg,
                               std::shared_ptr<Dwd2318EDAProvider> eda,
                               std::shared_ptr<Dwd2318ACCProvider> acc,
                               std::shared_ptr<Dwd2318ActivityIntensityProvider> activityIntensity,
                               std::shared_ptr<models::DeviceApi> api,
                               std::function<QString()> accountMerchant, QString exportRoot,
                               ClientFactory clients)
    : _ppg(std::move(ppg)),
      _eda(std::move(eda)),
      _acc(std::move(acc)),
      _activityIntensity(std::move(activityIntensity)),
      _api(std::move(api)),
      _accountMerchant(std::move(accountMerchant)),
      _exportRoot(std::move(exportRoot)),
      _clients(clients ? std::move(clients)
                       : ClientFactory(&framework::ObjectStorageClient::fromDeployment)) {}

QString Dwd2318DataDao::exportFolder(qint64 userId, qint64 deviceId) const {
    const QString root = _exportRoot.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : _exportRoot;
    return QDir::toNativeSeparators(QDir(root).filePath(
        QLatin1String(kFolderPrefix) + QStringLiteral("release/%1/%2").arg(userId).arg(deviceId)));
}

QString Dwd2318DataDao::objectKey(const QString& merchant, qint64 projectId, qint64 userId,
                                  qint64 deviceId, const QString& fileName) {
    QString key = merchant + u'\\';
    if (projectId >= 1) key += QString::number(projectId) + u'\\';
    return key + QStringLiteral("band_data\\%1\\%2\\").arg(userId).arg(deviceId) + fileName;
}

QCoro::Task<> Dwd2318DataDao::queryAndWriteToFile(BleRcRingSdkCode code, qint64 userId,
                                                  qint64 deviceId, QString merchant,
                                                  qint64 projectId, bool force) {
    std::optional<QCoro::Task<>> pass;
    if (code == BleRcRingSdkCode::getPPGRecordCode) {
        pass.emplace(exportKind(*_ppg, userId, deviceId, merchant, projectId, force));
    } else if (code == BleRcRingSdkCode::getEDARecordCode) {
        pass.emplace(exportKind(*_eda, userId, deviceId, merchant, projectId, force));
    } else if (code == BleRcRingSdkCode::getACCRecodeCode) {
        pass.emplace(exportKind(*_acc, userId, deviceId, merchant, projectId, force));
    } else if (code == BleRcRingSdkCode::getActivityIntensityRecordCode) {
        pass.emplace(exportKind(*_activityIntensity, userId, deviceId, merchant, projectId, force));
    } else {
        throw framework::StateError(QStringLiteral("no band data kind for ") +
                                    bleRcRingSdkCodeName(code));
    }
    co_await std::move(*pass);
}

template <class Provider>
QCoro::Task<> Dwd2318DataDao::exportKind(Provider& provider, qint64 userId, qint64 deviceId,
                                         QString merchant, qint64 projectId, bool force) {
    if (DeviceConfig::ignoreDao()) co_return;
    const quint64 generation = _generation;
    const QString tag = QLatin1String(Provider::RowType::kKindName);
    const QString folder = exportFolder(userId, deviceId);
    const QString release = QFileInfo(QFileInfo(folder).path()).path();
    for (const QString& f : {release, QFileInfo(folder).path(), folder}) {
        framework::makeUserOnlyFolder(f);
    }
    auto writing = provider.writePendingDayFiles(userId, deviceId, folder);
    const BandDayFiles files = co_await std::move(writing);
    if (files.days.isEmpty()) co_return;
    throwIfReleased(generation);
    QStringList days;
    for (const int day : files.days) days.append(QString::number(day));
    qCDebug(lcHardwareBand).noquote()
        << QStringLiteral("需要储存的数据的日期 ") + tag + QStringLiteral(" -- ") + days.join(u',');
    auto uploading = uploadFolder(folder, userId, deviceId, merchant, projectId, files.newestDay(),
                                  force, generation);
    co_await std::move(uploading);
    // Unmarked, the closed days' rows and files go again with the account's next pass.
    throwIfReleased(generation);
    if (files.closedUpTo > 0) {
        qCDebug(lcHardwareBand).noquote()
            << tag << QStringLiteral(" 更新最新的recordTime ") << files.closedUpTo;
        auto marking = provider.updateReportStatusByRecordTime(userId, deviceId, files.closedUpTo,
                                                               1, files.maxIdRead);
        co_await std::move(marking);
    }
}

QCoro::Task<> Dwd2318DataDao::uploadFolder(QString folder, qint64 userId, qint64 deviceId,
                                           QString merchant, qint64 projectId, int newestDay,
                                           bool force, quint64 generation) {
    if (DeviceConfig::ignoreReport() && !force) co_return;
    qCDebug(lcHardwareBand).noquote()
        << QStringLiteral(
               "需要上传的文件夹 fullPath %1 userId %2 deviceId %3 merchant %4 "
               "removedKey %5 \n")
               .arg(folder)
               .arg(userId)
               .arg(deviceId)
               .arg(merchant)
               .arg(newestDay);
    if (framework::Config::connectivityResult == framework::ConnectivityKind::none) {
        qCDebug(lcHardwareBand).noquote()
            << QStringLiteral("无网络,无法上传数据 fullPath %1 \n").arg(folder);
        co_return;
    }
    const QString accountMerchant = _accountMerchant();
    if (merchant != accountMerchant) {
        qCDebug(lcHardwareBand).noquote()
            << QStringLiteral("设备商户与当前账号不一致,跳过上传 fullPath %1 \n").arg(folder);
        co_return;
    }
    auto tokenRequest = _api->getOssToken();
    const std::optional<framework::AliyunOssCredentials> credentials =
        co_await std::move(tokenRequest);
    if (generation != _generation) co_return;
    if (!credentials) {
        qCDebug(lcHardwareBand).noquote()
            << QStringLiteral("获取阿里云token失败,无法上传数据 fullPath %1 \n").arg(folder);
        co_return;
    }
    framework::ObjectStorageClient client = _clients([c = *credentials] { return c; });

    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    const QString newest = QString::number(newestDay);
    for (const QFileInfo& entry : entries) {
        if (generation != _generation) co_return;
        const QString name = entry.fileName();
        if (name.endsWith(QLatin1String(".done"))) continue;
        const QString marker = entry.filePath() + QStringLiteral(".done");
        if (QFileInfo::exists(marker) && !name.contains(newest)) {
            qCDebug(lcHardwareBand).noquote()
                << QStringLiteral("存在.done文件，跳过上传 ") + entry.filePath();
            continue;
        }
        try {
            const QString key = objectKey(accountMerchant, projectId, userId, deviceId, name);
            qCDebug(lcHardwareBand).noquote()
                << QStringLiteral("需要上传的文件 %1 \n fileKey %2").arg(entry.filePath(), key);
            auto putting = client.putFile(key, entry.filePath());
            co_await std::move(putting);
            // Without its report and marker the file goes again with the account's next pass.
            if (generation != _generation) co_return;
            auto reporting = reportTransfer(name, userId, deviceId);
            co_await std::move(reporting);
            framework::writeFileAtomically(marker, QByteArray::number(framework::Clock::nowMs()),
                                           framework::FileAccess::UserOnly);
        } catch (const std::exception& e) {
            qCDebug(lcHardwareBand).noquote() << QStringLiteral("上传文件失败 ") << e.what();
        }
    }
}

void Dwd2318DataDao::throwIfReleased(quint64 generation) const {
    if (generation == _generation) return;
    throw framework::StateError(QStringLiteral("band upload not sent: its account has signed out"));
}

QCoro::Task<> Dwd2318DataDao::reportTransfer(QString fileName, qint64 userId, qint64 deviceId) {
    const QStringList parts = fileName.split(u'.').first().split(u'_');
    if (parts.size() < 2) {
        qCDebug(lcHardwareBand).noquote()
            << QStringLiteral("提取时间失败 ") << "the name has no kind and day";
        co_return;
    }
    const QDate day = QDate::fromString(parts[1], QStringLiteral("yyyyMMdd"));
    if (!day.isValid()) {
        qCDebug(lcHardwareBand).noquote() << QStringLiteral("提取时间失败 ") << parts[1];
        co_return;
    }
    qCDebug(lcHardwareBand).noquote()
        << QStringLiteral("提取出日期 %1 和类型 %2").arg(parts[1], parts[0]);
    bool numeric = false;
    const int kind = parts[0].toInt(&numeric);
    if (!numeric || device_data_type::convert(kind) == DwdDeviceDataType::unknown) co_return;
    try {
        auto request = _api->reportDeviceTransferTime(deviceId, userId,
                                                      day.startOfDay().toMSecsSinceEpoch(), kind);
        co_await std::move(request);
    } catch (const std::exception&) {
        qCDebug(lcHardwareBand).noquote() << QStringLiteral("上报设备数据时间失败 EDA");
    }
}

}  // namespace hardware
