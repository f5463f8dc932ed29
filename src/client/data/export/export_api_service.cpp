#include "client/data/export/export_api_service.h"

#include <QMap>
#include <algorithm>
#include <deque>
#include <utility>

#include "client/data/export/export_logging.h"
#include "framework/config/config.h"
#include "models/api/export_api.h"
#include "models/api/mirror_api.h"

namespace client {

namespace {

template <class T>
QString indexSizes(const QMap<qint64, QList<T>>& index) {
    QStringList parts;
    for (auto it = index.begin(); it != index.end(); ++it) {
        parts.append(QString::number(it.key()) + QLatin1Char(':') +
                     QString::number(it.value().size()));
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// One profile answer, or the text of its failure.
struct ProfileAnswer {
    models::PatientIndexNoPair pair;
    std::optional<models::OraPatientProfile> profile;
    QString error;
};

QCoro::Task<ProfileAnswer> askProfile(std::shared_ptr<models::MirrorApi> api,
                                      models::PatientIndexNoPair pair) {
    ProfileAnswer answer{pair, std::nullopt, {}};
    try {
        auto asking = api->queryOraPatientProfileSimple(pair.patIdNo, pair.patIndex);
        answer.profile = co_await std::move(asking);
    } catch (const std::exception& e) {
        answer.error = QString::fromUtf8(e.what());
    }
    co_return answer;
}

}  // namespace

ExportApiService::ExportApiService(std::shared_ptr<models::ExportApi> exportApi,
                                   std::shared_ptr<models::MirrorApi> mirrorApi,
                                   int profilesInFlight)
    : _exportApi(std::move(exportApi)),
      _mirrorApi(std::move(mirrorApi)),
      _profilesInFlight(std::max(1, profilesInFlight)) {}

QCoro::Task<QList<models::FormMetadata>> ExportApiService::fetchFormMetadata(QList<qint64> ids) {
    if (ids.isEmpty()) co_return {};
    try {
        models::MetadataRequest request{ids};
        auto asking = _exportApi->queryFormMetadataList(std::move(request));
        co_return co_await std::move(asking);
    } catch (const std::exception& e) {
        throw exportFetchFailure(QStringLiteral("查询表单元数据失败: "), e);
    }
}

QCoro::Task<QList<models::QuizMetadata>> ExportApiService::fetchQuizMetadata(QList<qint64> ids) {
    if (ids.isEmpty()) co_return {};
    try {
        models::MetadataRequest request{ids};
        auto asking = _exportApi->queryQuizMetadataList(std::move(request));
        co_return co_await std::move(asking);
    } catch (const std::exception& e) {
        throw exportFetchFailure(QStringLiteral("查询问卷元数据失败: "), e);
    }
}

QCoro::Task<QList<models::DataTypeMetadataVO>> ExportApiService::fetchDeviceHealthMetadata() {
    try {
        co_return co_await _exportApi->queryDeviceHealthMetadata();
    } catch (const std::exception& e) {
        throw exportFetchFailure(QStringLiteral("获取设备健康元数据失败: "), e);
    }
}

QCoro::Task<QList<models::DataTypeMetadataVO>> ExportApiService::fetchPatientMetadata() {
    try {
        co_return co_await _exportApi->queryOraPatientMetadata();
    } catch (const std::exception& e) {
        throw exportFetchFailure(QStringLiteral("获取患者元数据失败: "), e);
    }
}

QCoro::Task<QList<DeviceHealthExportData>> ExportApiService::fetchBatchDeviceHealthData(
    QList<qint64> dataTypes, qint64 startTime, qint64 endTime, QList<qint64> userIds) {
    if (userIds.isEmpty()) co_return {};
    try {
        models::DevicesHealthExportRequest request;
        request.userIds = userIds;
        request.startTime = startTime;
        request.endTime = endTime;
        request.dataTypes = dataTypes;
        QList<DeviceHealthExportData> out;
        auto asking = _exportApi->queryMultiDeviceHealthTableRows(std::move(request));
        for (auto& record : co_await std::move(asking)) {
            out.append({record.userId, std::move(record.dataRows)});
        }
        co_return out;
    } catch (const std::exception& e) {
        throw exportFetchFailure(QStringLiteral("批量获取设备健康数据失败: "), e);
    }
}

QCoro::Task<QList<PatientExportData>> ExportApiService::fetchBatchPatientData(
    QList<qint64> dataTypes, qint64 startTime, qint64 endTime,
    QList<models::PatientIndexNoPair> pairs) {
    if (pairs.isEmpty()) co_return {};
    try {
        models::OraPatientsExportRequest request;
        request.pair = pairs;
        request.startTime = startTime;
        request.endTime = endTime;
        request.dataTypes = dataTypes;
        QList<PatientExportData> out;
        auto asking = _exportApi->queryOraPatientsTableRows(std::move(request));
        for (auto& record : co_await std::move(asking)) {
            out.append({record.patIndex, record.patIdNo, std::move(record.dataRows)});
        }
        co_return out;
    } catch (const std::exception& e) {
        throw exportFetchFailure(QStringLiteral("批量获取患者数据失败: "), e);
    }
}

QCoro::Task<PatientProfiles> ExportApiService::fetchBatchPatientProfiles(
    QList<models::PatientIndexNoPair> pairs) {
    PatientProfiles out;
    const auto apply = [&out](const ProfileAnswer& answer) {
        if (!answer.profile) {
            // The keys are patient numbers: personal data stays out of the log.
            qCWarning(lcExport).noquote() << QStringLiteral("获取患者档案失败: ") + answer.error;
            ++out.failedPairs;
            return;
        }
        ++out.loadedPairs;
        if (!answer.pair.patIdNo.isEmpty()) out.byIdNo.insert(answer.pair.patIdNo, *answer.profile);
        if (!answer.pair.patIndex.isEmpty())
            out.byIndex.insert(answer.pair.patIndex, *answer.profile);
    };
    // A window of requests in flight; the oldest is awaited first, so answers apply in order.
    std::deque<QCoro::Task<ProfileAnswer>> inFlight;
    for (const auto& pair : pairs) {
        if (pair.patIdNo.isEmpty() && pair.patIndex.isEmpty()) continue;
        inFlight.push_back(askProfile(_mirrorApi, pair));
        if (inFlight.size() >= size_t(_profilesInFlight)) {
            auto oldest = std::move(inFlight.front());
            inFlight.pop_front();
            apply(co_await std::move(oldest));
        }
    }
    while (!inFlight.empty()) {
        auto oldest = std::move(inFlight.front());
        inFlight.pop_front();
        apply(co_await std::move(oldest));
    }
    co_return out;
}

QCoro::Task<QList<models::UserQuiz>> ExportApiService::_fetchQuizData(
    qint64 userId, qint64 subjectId, QList<qint64> ids, qint64 startTime, qint64 endTime) {
    if (ids.isEmpty()) co_return {};
    models::UserDataRequest request{userId, subjectId, framework::Config::productLine,
                                    ids,    startTime, endTime};
    auto asking = _exportApi->queryUserQuizList(std::move(request));
    co_return co_await std::move(asking);
}

QCoro::Task<QList<models::UserSummary>> ExportApiService::_fetchSummaryData(
    qint64 userId, qint64 subjectId, QList<qint64> ids, qint64 startTime, qint64 endTime) {
    if (ids.isEmpty()) co_return {};
    models::UserDataRequest request{userId, subjectId, framework::Config::productLine,
                                    ids,    startTime, endTime};
    auto asking = _exportApi->queryUserFormList(std::move(request));
    co_return co_await std::move(asking);
}

QCoro::Task<models::MultiSourceData> ExportApiService::fetchMultiSourceData(
    qint64 subjectId, qint64 userId, QList<qint64> quizIds, QList<qint64> formIds, qint64 startTime,
    qint64 endTime) {
    try {
        auto quizTask = _fetchQuizData(userId, subjectId, quizIds, startTime, endTime);
        auto summaryTask = _fetchSummaryData(userId, subjectId, formIds, startTime, endTime);
        models::MultiSourceData data;
        data.quizList = co_await std::move(quizTask);
        data.summaryList = co_await std::move(summaryTask);
        data.twinId = subjectId;
        data.userId = userId;
        data.nickname = extractNickname(data.quizList, data.summaryList, subjectId);
        data.code = extractCode(data.quizList, data.summaryList).value_or(QString());
        co_return data;
    } catch (const std::exception& e) {
        throw exportFetchFailure(QStringLiteral("获取多源数据失败: "), e);
    }
}

QCoro::Task<QList<models::MultiSourceData>> ExportApiService::fetchBatchMultiSourceData(
    QList<qint64> subjectIds, QList<qint64> userIds, QList<qint64> quizIds, QList<qint64> formIds,
    qint64 startTime, qint64 endTime) {
    try {
        auto fetching =
            _batchMultiSourceData(subjectIds, userIds, quizIds, formIds, startTime, endTime);
        co_return co_await std::move(fetching);
    } catch (const std::exception& e) {
        throw exportFetchFailure(QStringLiteral("批量获取多源数据失败: "), e);
    }
}

QCoro::Task<QList<models::MultiSourceData>> ExportApiService::_batchMultiSourceData(
    QList<qint64> subjectIds, QList<qint64> userIds, QList<qint64> quizIds, QList<qint64> formIds,
    qint64 startTime, qint64 endTime) {
    const qint64 product = framework::Config::productLine;
    std::optional<QCoro::Task<QList<models::UserQuiz>>> quizTask;
    std::optional<QCoro::Task<QList<models::UserSummary>>> formTask;
    if (!quizIds.isEmpty()) {
        models::GroupDataRequest request{userIds, subjectIds, product, quizIds, startTime, endTime};
        quizTask.emplace(_exportApi->queryGroupQuizList(std::move(request)));
    }
    if (!formIds.isEmpty()) {
        models::GroupDataRequest request{userIds, subjectIds, product, formIds, startTime, endTime};
        formTask.emplace(_exportApi->queryGroupFormList(std::move(request)));
    }
    QList<models::UserQuiz> quizzes;
    QList<models::UserSummary> summaries;
    if (quizTask) quizzes = co_await std::move(*quizTask);
    if (formTask) summaries = co_await std::move(*formTask);

    QMap<qint64, QList<models::UserQuiz>> userQuizMap, twinQuizMap;
    QMap<qint64, QList<models::UserSummary>> userSummaryMap, twinSummaryMap;
    for (const auto& quiz : quizzes) {
        userQuizMap[quiz.userId].append(quiz);
        if (quiz.twinId >= 1) twinQuizMap[quiz.twinId].append(quiz);
    }
    for (const auto& summary : summaries) {
        userSummaryMap[summary.userId].append(summary);
        if (summary.twinId >= 1) twinSummaryMap[summary.twinId].append(summary);
    }
    qCDebug(lcExport).noquote() << QStringLiteral("📊 分组信息: userIds=") + exportIdList(userIds) +
                                       QStringLiteral(", twinIds=") + exportIdList(subjectIds);
    qCDebug(lcExport).noquote() << QStringLiteral("📊 userQuizMap: ") + indexSizes(userQuizMap);
    qCDebug(lcExport).noquote() << QStringLiteral("📊 twinQuizMap: ") + indexSizes(twinQuizMap);
    qCDebug(lcExport).noquote() << QStringLiteral("📊 userSummaryMap: ") +
                                       indexSizes(userSummaryMap);
    qCDebug(lcExport).noquote() << QStringLiteral("📊 twinSummaryMap: ") +
                                       indexSizes(twinSummaryMap);

    const bool twinMode = !twinQuizMap.isEmpty() || !twinSummaryMap.isEmpty();
    QList<qint64> walked;
    if (twinMode) {
        for (qint64 id : subjectIds) {
            if (id > 0) walked.append(id);
        }
    } else {
        walked = userIds;
    }
    qCDebug(lcExport).noquote() << QStringLiteral("📊 数据分布: twinData=%1, userData=%2")
                                       .arg(twinMode ? QStringLiteral("true")
                                                     : QStringLiteral("false"),
                                            !userQuizMap.isEmpty() || !userSummaryMap.isEmpty()
                                                ? QStringLiteral("true")
                                                : QStringLiteral("false"));
    qCDebug(lcExport).noquote() << QStringLiteral("📊 使用") +
                                       (twinMode ? QStringLiteral("twinIds")
                                                 : QStringLiteral("userIds")) +
                                       QStringLiteral("模式: ") + exportIdList(walked);

    QList<models::MultiSourceData> out;
    for (qint64 id : walked) {
        models::MultiSourceData data;
        if (twinMode) {
            data.quizList = twinQuizMap.value(id);
            data.summaryList = twinSummaryMap.value(id);
            data.userId = !data.quizList.isEmpty()      ? data.quizList.first().userId
                          : !data.summaryList.isEmpty() ? data.summaryList.first().userId
                                                        : -1;
            data.twinId = id;
        } else {
            data.quizList = userQuizMap.value(id);
            data.summaryList = userSummaryMap.value(id);
            data.userId = id;
            data.twinId = -1;
        }
        qCDebug(lcExport).noquote() << QStringLiteral("📊 被试 %1 (userId=%2): %3问卷, %4表单")
                                           .arg(id)
                                           .arg(data.userId)
                                           .arg(data.quizList.size())
                                           .arg(data.summaryList.size());
        data.nickname = extractNickname(data.quizList, data.summaryList, id);
        data.code = extractCode(data.quizList, data.summaryList).value_or(QString());
        out.append(std::move(data));
    }
    co_return out;
}

QString ExportApiService::extractNickname(const QList<models::UserQuiz>& results,
                                          const QList<models::UserSummary>& summaries, qint64 id) {
    if (!results.isEmpty() && results.first().twinName) return *results.first().twinName;
    if (!summaries.isEmpty() && summaries.first().twinName) return *summaries.first().twinName;
    return QStringLiteral("被试") + QString::number(id);
}

std::optional<QString> ExportApiService::extractCode(const QList<models::UserQuiz>& results,
                                                     const QList<models::UserSummary>& summaries) {
    if (!results.isEmpty()) return results.first().twinNum;
    if (!summaries.isEmpty()) return summaries.first().twinNum;
    return std::nullopt;
}

}  // namespace client
