#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QDebug>
#include <QList>
#include <QString>
#include <exception>
#include <limits>
#include <memory>

#include "framework/platform/fire_and_forget.h"
#include "framework/utils/list_utils.h"
#include "hardware/device_config.h"
#include "hardware/hardware_logging.h"
#include "hardware/sqlite/db/health_upload_piece.h"
#include "models/api/device_api.h"
#include "models/api/device_repository.h"

namespace hardware {

// What one upload DAO logs (at debug level; a text ending in a blank is followed by the row or
// the error) and how it cuts its pending rows.
struct HealthUploadTexts {
    const char* beforeResend;
    const char* uploadFailed;
    const char* marked;
    const char* markingFailed;
    const char* piecesPrefix = nullptr;  // set: pending rows go in pieces of 500
    const char* emptyText = nullptr;     // logged when nothing is pending
    bool resultWhenEmpty = false;
};

// One run of `report` moves one kind of health rows of a user and device to the backend:
// it re-sends the newest uploaded row with `update` true (not awaited, its outcome dropped),
// then sends every pending row (in one request, or in pieces of 500 one after another) and
// marks the rows of each accepted request uploaded. A failed request or marking leaves its rows
// pending for a later run. The request bodies are encoded on the health worker from each row as
// it is read, so a run holds its bodies but never its rows.
//
// Result: false when uploads are off and `force` is not set, when an earlier run of this DAO is
// still under way (the run is skipped, not queued), when the run was released before it sent its
// pending rows or when nothing is pending (that case gives `resultWhenEmpty`); true once pending
// rows were sent. A failing provider query fails the run.
// UI thread; the DAO must outlive its runs (it is a process-wide singleton).
template <class Provider>
class HealthUploadDao {
public:
    using ProviderType = Provider;
    using Row = typename Provider::RowType;
    using Operation = QCoro::Task<QString> (models::DeviceRepository::*)(QByteArray, qint64);

    HealthUploadDao(std::shared_ptr<Provider> provider,
                    std::shared_ptr<models::DeviceRepository> repository, Operation operation,
                    HealthUploadTexts texts)
        : _provider(std::move(provider)),
          _repository(std::move(repository)),
          _operation(operation),
          _texts(texts) {}

    // Ends the runs started so far, whose account has signed out: each sends nothing more (a
    // request already under way is answered and its rows marked as usual), so no row goes to the
    // next account's session or environment; the rows left stay pending for the next run of
    // their user. Runs started later upload as usual.
    void release() { ++_generation; }

    QCoro::Task<bool> report(qint64 deviceId, qint64 userId, bool force) {
        if (DeviceConfig::ignoreReport() && !force) co_return false;
        if (_inFlight) {
            qCDebug(lcHardwareUpload).noquote() << QString::fromUtf8(_texts.uploadFailed)
                                                << "skipped: an earlier run still uploads";
            co_return false;
        }
        _inFlight = true;
        const InFlightGuard guard{_inFlight};
        const quint64 generation = _generation;

        auto latestQuery = _provider->queryLatest(deviceId, userId);
        const std::optional<Row> latest = co_await std::move(latestQuery);
        if (released(generation)) co_return false;
        if (latest) {
            qCDebug(lcHardwareUpload).noquote()
                << QString::fromUtf8(_texts.beforeResend) + latest->toString();
            typename Row::UploadRecord update = *latest;
            update.update = true;
            framework::fireAndForget(
                resend(_repository, _operation,
                       models::DeviceApi::encodeRecords(QList<decltype(update)>{update}), deviceId),
                QStringLiteral("health re-send"));
        }

        // Read and encoded on the worker; only the bodies come back.
        const qsizetype pieceSize = _texts.piecesPrefix ? framework::ListUtils::chunkSize
                                                        : std::numeric_limits<qsizetype>::max();
        auto encoding = _provider->encodeAll(deviceId, userId, 0, pieceSize);
        QList<HealthUploadPiece> pieces = co_await std::move(encoding);
        if (pieces.isEmpty()) {
            if (_texts.emptyText) qCDebug(lcHardwareUpload).noquote() << _texts.emptyText;
            co_return _texts.resultWhenEmpty;
        }
        if (pieces.size() > 1) {
            qCDebug(lcHardwareUpload).noquote() << QStringLiteral("%1%2次上传")
                                                       .arg(QString::fromUtf8(_texts.piecesPrefix))
                                                       .arg(pieces.size());
        }
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (released(generation)) co_return i > 0;
            auto sending = sendAndMark(std::move(pieces[i]), deviceId);
            co_await std::move(sending);
        }
        co_return true;
    }

private:
    // Each request is made with the base URL and token current when it starts.
    bool released(quint64 generation) const {
        if (generation == _generation) return false;
        qCDebug(lcHardwareUpload).noquote()
            << QString::fromUtf8(_texts.uploadFailed) + "not sent, its account has signed out";
        return true;
    }

    struct InFlightGuard {
        bool& flag;
        ~InFlightGuard() { flag = false; }
    };

    static QCoro::Task<> resend(std::shared_ptr<models::DeviceRepository> repository,
                                Operation operation, QByteArray body, qint64 deviceId) {
        try {
            auto request = ((*repository).*operation)(std::move(body), deviceId);
            co_await std::move(request);
        } catch (...) {
            // The re-send is best effort; the next run sends the row again.
        }
    }

    QCoro::Task<> sendAndMark(HealthUploadPiece piece, qint64 deviceId) {
        try {
            auto request = ((*_repository).*_operation)(std::move(piece.body), deviceId);
            co_await std::move(request);
        } catch (const std::exception& e) {
            qCDebug(lcHardwareUpload).noquote()
                << QString::fromUtf8(_texts.uploadFailed) + e.what();
            co_return;
        }
        try {
            auto marking = _provider->updateReportStatusList(std::move(piece.ids), 1);
            co_await std::move(marking);
            qCDebug(lcHardwareUpload).noquote() << _texts.marked;
        } catch (const std::exception& e) {
            qCDebug(lcHardwareUpload).noquote()
                << QString::fromUtf8(_texts.markingFailed) + e.what();
        }
    }

    std::shared_ptr<Provider> _provider;
    std::shared_ptr<models::DeviceRepository> _repository;
    Operation _operation;
    HealthUploadTexts _texts;
    bool _inFlight = false;
    quint64 _generation = 0;
};

}  // namespace hardware
