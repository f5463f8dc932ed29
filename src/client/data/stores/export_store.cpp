#include "client/data/stores/export_store.h"

#include <QDateTime>
#include <QPointer>
#include <QScopeGuard>
#include <tuple>
#include <utility>

#include "client/data/export/export_api_service.h"
#include "client/data/export/export_logging.h"
#include "client/data/export/export_service.h"
#include "client/data/export/export_utils.h"
#include "client/data/export/export_worker.h"
#include "client/data/services/export_permission.h"
#include "client/data/stores/export_data_types.h"
#include "framework/config/application.h"
#include "framework/platform/await_all.h"

namespace client {

namespace {

// Only the selected types: the server answers the metadata of every type.
template <class Meta>
QList<Meta> ofTypes(const QList<Meta>& metadata, const QList<qint64>& types) {
    QList<Meta> out;
    for (const Meta& meta : metadata) {
        if (types.contains(meta.type)) out.append(meta);
    }
    return out;
}

void logAction(const char* name) {
    qCDebug(lcExport).noquote() << QStringLiteral("_ExportStore.") + QLatin1String(name);
}

// One row's first keys, for the preview's debug line.
QString firstKeys(const models::ExportValues& values) {
    QStringList keys;
    for (auto it = values.begin(); it != values.end() && keys.size() < 10; ++it) {
        keys.append(it.key());
    }
    return keys.join(QStringLiteral(", "));
}

}  // namespace

ExportStore::ExportStore(std::shared_ptr<ExportApiService> apiService,
                         std::shared_ptr<ExportService> exportService,
                         std::function<bool()> mayExport, QObject* parent)
    : QObject(parent),
      _apiService(std::move(apiService)),
      _exportService(std::move(exportService)),
      _mayExport(std::move(mayExport)) {
    // The computed values follow what they read.
    for (auto signal :
         {&ExportStore::isExportingChanged, &ExportStore::isPreviewingChanged,
          &ExportStore::subjectsChanged, &ExportStore::quizIdsChanged, &ExportStore::formIdsChanged,
          &ExportStore::patientDataTypesChanged, &ExportStore::deviceHealthDataTypesChanged,
          &ExportStore::errorMessageChanged, &ExportStore::configChanged}) {
        connect(this, signal, this, &ExportStore::canPreviewChanged);
        connect(this, signal, this, &ExportStore::canExportChanged);
    }
}

ExportStore::~ExportStore() { _worker.stop(); }

bool ExportStore::canPreview() const {
    if (_isExporting || _isPreviewing || _selectedSubjectIds.isEmpty()) return false;
    if (_selectedQuizIds.isEmpty() && _selectedFormIds.isEmpty() &&
        _selectedPatientDataTypes.isEmpty() && _selectedDeviceHealthDataTypes.isEmpty()) {
        return false;
    }
    if (_errorBlocks) return false;
    if (_config.scheme != models::ExportScheme::wideSnapshot) return false;
    return _config.format != models::ExportFormat::json;
}

bool ExportStore::canExport() const {
    return !_isExporting && !_selectedSubjectIds.isEmpty() &&
           (!_selectedQuizIds.isEmpty() || !_selectedFormIds.isEmpty() ||
            !_selectedPatientDataTypes.isEmpty() || !_selectedDeviceHealthDataTypes.isEmpty()) &&
           !_errorBlocks;
}

bool ExportStore::canExportPatient() const {
    if (_selectedPatientDataTypes.isEmpty() || _selectedSubjectIds.isEmpty()) return false;
    for (const auto& subject : _selectedSubjectsMap) {
        if ((subject.subjectIndex && !subject.subjectIndex->isEmpty()) ||
            (subject.subjectNo && !subject.subjectNo->isEmpty())) {
            return true;
        }
    }
    return false;
}

QString ExportStore::estimatedFileSize() const {
    qint64 perSubject = 10240;
    if (_config.scheme == models::ExportScheme::timeSeries) perSubject = 102400;
    if (_config.scheme == models::ExportScheme::multiSheet) perSubject = 512000;
    return ExportUtils::formatFileSize(perSubject * _selectedSubjectIds.size());
}

void ExportStore::setProgress(double value) {
    if (_progress == value) return;
    _progress = value;
    Q_EMIT progressChanged();
}

void ExportStore::setStatus(const QString& text) {
    if (_statusMessage == text) return;
    _statusMessage = text;
    Q_EMIT statusMessageChanged();
}

void ExportStore::setErrorMessage(std::optional<QString> text, bool blocks) {
    blocks = blocks && text.has_value();
    if (_errorMessage == text && _errorBlocks == blocks) return;
    _errorMessage = std::move(text);
    _errorBlocks = blocks;
    Q_EMIT errorMessageChanged();
}

void ExportStore::setWarnings(QStringList lines) {
    if (_warnings == lines) return;
    _warnings = std::move(lines);
    Q_EMIT warningsChanged();
}

void ExportStore::setExporting(bool value) {
    if (_isExporting == value) return;
    _isExporting = value;
    Q_EMIT isExportingChanged();
}

void ExportStore::setPreviewing(bool value) {
    if (_isPreviewing == value) return;
    _isPreviewing = value;
    Q_EMIT isPreviewingChanged();
}

void ExportStore::setResult(std::optional<models::ExportResult> value) {
    if (_result == value) return;
    _result = std::move(value);
    Q_EMIT resultChanged();
}

void ExportStore::setPreviewData(std::optional<PreviewData> value) {
    const bool had = _previewData.has_value();
    _previewData = std::move(value);
    if (had || _previewData) Q_EMIT previewDataChanged();
}

void ExportStore::setConfig(models::ExportConfig value) {
    if (_config == value) return;
    _config = std::move(value);
    Q_EMIT configChanged();
}

void ExportStore::_clearError() { setErrorMessage(std::nullopt); }

void ExportStore::reset() {
    logAction("reset");
    ++_previewGeneration;
    ++_exportGeneration;
    setConfig(models::ExportConfig::defaults());
    setProgress(0);
    setStatus(QStringLiteral("准备就绪"));
    setExporting(false);
    setPreviewing(false);
    setResult(std::nullopt);
    setWarnings({});
    setPreviewData(std::nullopt);
    _selectedSubjectIds.clear();
    _selectedUserIds.clear();
    _selectedSubjectsMap.clear();
    Q_EMIT subjectsChanged();
    updateBaseTimeRange(0, 0);
    setQuizIds({});
    setFormIds({});
    setPatientDataTypes({});
    setDeviceHealthDataTypes({});
    _patientMetadataCache.clear();
    Q_EMIT patientMetadataCacheChanged();
    _deviceHealthMetadataCache.clear();
    Q_EMIT deviceHealthMetadataCacheChanged();
    _clearError();
}

void ExportStore::setSubjects(const QList<models::UserSubject>& subjects) {
    logAction("setSubjects");
    _selectedSubjectIds.clear();
    _selectedUserIds.clear();
    _selectedSubjectsMap.clear();
    qCDebug(lcExport).noquote()
        << QStringLiteral("📊 setSubjects: 收到 %1 个被试").arg(subjects.size());
    for (const auto& subject : subjects) {
        _selectedSubjectIds.append(subject.id);
        if (subject.userId > 0) _selectedUserIds.append(subject.userId);
        _selectedSubjectsMap.insert(subject.id, subject);
        // Ids only: names are personal data.
        qCDebug(lcExport).noquote()
            << QStringLiteral("  - 添加被试: id=%1, userId=%2").arg(subject.id).arg(subject.userId);
    }
    qCDebug(lcExport).noquote() << QStringLiteral("📊 setSubjects 完成: selectedSubjectIds=") +
                                       exportIdList(_selectedSubjectIds) +
                                       QStringLiteral(", selectedUserIds=") +
                                       exportIdList(_selectedUserIds);
    Q_EMIT subjectsChanged();
    _clearError();
}

void ExportStore::setQuizIds(const QList<qint64>& ids) {
    logAction("setQuizIds");
    _selectedQuizIds = ids;
    Q_EMIT quizIdsChanged();
    _clearError();
}

void ExportStore::setFormIds(const QList<qint64>& ids) {
    logAction("setFormIds");
    _selectedFormIds = ids;
    Q_EMIT formIdsChanged();
    _clearError();
}

void ExportStore::setPatientDataTypes(const QList<qint64>& types) {
    logAction("setPatientDataTypes");
    _selectedPatientDataTypes = types;
    Q_EMIT patientDataTypesChanged();
    _clearError();
}

void ExportStore::setDeviceHealthDataTypes(const QList<qint64>& types) {
    logAction("setDeviceHealthDataTypes");
    _selectedDeviceHealthDataTypes = types;
    Q_EMIT deviceHealthDataTypesChanged();
    _clearError();
}

void ExportStore::updateScheme(models::ExportScheme scheme) {
    logAction("updateScheme");
    setConfig(_config.copyWith(scheme));
    _clearError();
}

void ExportStore::updateFormat(models::ExportFormat format) {
    logAction("updateFormat");
    setConfig(_config.copyWith(std::nullopt, format));
    _clearError();
}

void ExportStore::updateTimeRange(qint64 startTime, qint64 endTime) {
    logAction("updateTimeRange");
    setConfig(_config.copyWith(std::nullopt, std::nullopt, startTime, endTime));
    _clearError();
}

void ExportStore::updateBaseTimeRange(qint64 startTime, qint64 endTime) {
    logAction("updateBaseTimeRange");
    if (startTime > 0 && endTime > 0 && endTime < startTime) {
        setErrorMessage(QStringLiteral("入组时间范围无效：开始时间晚于结束时间"), true);
        return;
    }
    if (_baseStartTime != startTime || _baseEndTime != endTime) {
        _baseStartTime = startTime;
        _baseEndTime = endTime;
        Q_EMIT baseTimeRangeChanged();
    }
    _clearError();
}

void ExportStore::clearResult() {
    logAction("clearResult");
    setResult(std::nullopt);
    setWarnings({});
    setProgress(0);
    setStatus(QStringLiteral("准备就绪"));
    _clearError();
}

QList<models::PatientIndexNoPair> ExportStore::buildPatientIndexNoPairs() const {
    return client::buildPatientIndexNoPairs(_selectedSubjectIds, _selectedSubjectsMap);
}

ExportStore::RunSelection ExportStore::_snapshot() const {
    return {_config,
            _selectedSubjectIds,
            _selectedUserIds,
            _selectedSubjectsMap,
            _selectedQuizIds,
            _selectedFormIds,
            _selectedPatientDataTypes,
            _selectedDeviceHealthDataTypes};
}

bool ExportStore::_checkRight() const {
    if (_mayExport ? _mayExport() : canExportData()) return true;
    qCWarning(lcExport).noquote() << QStringLiteral("⚠️ 无导出权限");
    framework::Application::toast(QStringLiteral("无导出权限"));
    return false;
}

QCoro::Task<ExportStore::Fetched> ExportStore::_fetch(RunSelection run, bool isExport,
                                                      std::function<bool()> stale) {
    const auto step = [this, isExport](const QString& text, double value) {
        if (!isExport) return;
        setStatus(text);
        setProgress(value);
    };
    const qint64 startTime = run.config.startTime;
    const qint64 endTime = run.config.endTime;
    const auto day = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd"));
    };
    qCInfo(lcExport).noquote() << QStringLiteral("📊 查询: %1 ~ %2, %3 被试, %4 问卷, %5 表单")
                                      .arg(day(startTime), day(endTime))
                                      .arg(run.subjectIds.size())
                                      .arg(run.quizIds.size())
                                      .arg(run.formIds.size());
    qCDebug(lcExport).noquote() << QStringLiteral("  - selectedSubjectIds: ") +
                                       exportIdList(run.subjectIds);
    qCDebug(lcExport).noquote() << QStringLiteral("  - selectedUserIds: ") +
                                       exportIdList(run.userIds);
    qCDebug(lcExport).noquote() << QStringLiteral("  - patientDataTypes: ") +
                                       exportIdList(run.patientDataTypes);
    qCDebug(lcExport).noquote() << QStringLiteral("  - deviceHealthDataTypes: ") +
                                       exportIdList(run.deviceHealthDataTypes);

    Fetched fetched;
    WideTableInput& input = fetched.input;
    step(QStringLiteral("正在获取数据..."), 0.1);
    if (run.subjectIds.size() <= 1) {
        const qint64 userId = run.userIds.isEmpty() ? -1 : run.userIds.first();
        auto fetching = _apiService->fetchMultiSourceData(
            run.subjectIds.value(0, -1), userId, run.quizIds, run.formIds, startTime, endTime);
        input.sources.append(co_await std::move(fetching));
        if (stale()) co_return fetched;
        step(_statusMessage, 0.3);
    } else {
        auto fetching = _apiService->fetchBatchMultiSourceData(
            run.subjectIds, run.userIds, run.quizIds, run.formIds, startTime, endTime);
        input.sources = co_await std::move(fetching);
        if (stale()) co_return fetched;
        step(QStringLiteral("已获取 %1 个被试的数据").arg(input.sources.size()), 0.3);
    }
    qCDebug(lcExport).noquote()
        << QStringLiteral("📊 获取到 %1 个被试的数据").arg(input.sources.size());

    const auto pairs = client::buildPatientIndexNoPairs(run.subjectIds, run.subjectsMap);
    const auto gap = [&fetched](const QString& text, const std::exception& e) {
        const QString line = text + QString::fromUtf8(e.what());
        qCWarning(lcExport).noquote() << QStringLiteral("⚠️ ") + line;
        fetched.warnings.append(line);
    };
    if (!run.patientDataTypes.isEmpty()) {
        step(QStringLiteral("正在获取临床数据..."), 0.35);
        if (!pairs.isEmpty()) {
            try {
                auto fetching = _apiService->fetchBatchPatientData(run.patientDataTypes, startTime,
                                                                   endTime, pairs);
                input.patientData = co_await std::move(fetching);
                qCInfo(lcExport).noquote()
                    << QStringLiteral("📊 临床数据: %1 个患者").arg(input.patientData.size());
            } catch (const std::exception& e) {
                gap(QStringLiteral("获取临床数据失败: "), e);
            }
            if (stale()) co_return fetched;
        }
    }

    if (!run.deviceHealthDataTypes.isEmpty()) {
        qCDebug(lcExport).noquote() << QStringLiteral("📊 设备健康数据检查: types=") +
                                           exportIdList(run.deviceHealthDataTypes) +
                                           QStringLiteral(", userIds=") + exportIdList(run.userIds);
        if (!run.userIds.isEmpty()) {
            step(QStringLiteral("正在获取设备数据..."), 0.37);
            try {
                auto fetching = _apiService->fetchBatchDeviceHealthData(
                    run.deviceHealthDataTypes, startTime, endTime, run.userIds);
                input.deviceData = co_await std::move(fetching);
                qCInfo(lcExport).noquote()
                    << QStringLiteral("📊 设备健康数据: %1 个用户").arg(input.deviceData.size());
            } catch (const std::exception& e) {
                gap(QStringLiteral("获取设备健康数据失败: "), e);
            }
            if (stale()) co_return fetched;
        } else {
            const QString line =
                QStringLiteral("选中的被试没有关联用户账号（userId 无效），无法获取设备健康数据");
            qCWarning(lcExport).noquote() << QStringLiteral("⚠️ ") + line;
            qCWarning(lcExport).noquote() << QStringLiteral(
                "⚠️ 被试需要有对应的用户账号才能查询设备数据");
            fetched.warnings.append(line);
        }
    }

    step(QStringLiteral("正在获取元数据..."), 0.4);
    // The four requests run side by side; a source not chosen asks nothing.
    const auto noTypes = []() -> QCoro::Task<QList<models::DataTypeMetadataVO>> { co_return {}; };
    auto quizMeta = _apiService->fetchQuizMetadata(run.quizIds);
    auto formMeta = _apiService->fetchFormMetadata(run.formIds);
    auto patientMeta =
        run.patientDataTypes.isEmpty() ? noTypes() : _apiService->fetchPatientMetadata();
    auto deviceMeta =
        run.deviceHealthDataTypes.isEmpty() ? noTypes() : _apiService->fetchDeviceHealthMetadata();
    auto metadata = framework::awaitAll(std::move(quizMeta), std::move(formMeta),
                                        std::move(patientMeta), std::move(deviceMeta));
    std::tie(input.quizMetadata, input.formMetadata, input.patientMetadata, input.deviceMetadata) =
        co_await std::move(metadata);
    if (stale()) co_return fetched;
    qCInfo(lcExport).noquote()
        << QStringLiteral("📊 元数据: %1 问卷, %2 表单, %3 患者数据类型, %4 设备数据类型")
               .arg(input.quizMetadata.size())
               .arg(input.formMetadata.size())
               .arg(input.patientMetadata.size())
               .arg(input.deviceMetadata.size());

    if (run.patientDataTypes.contains(kPatientProfileType) && !pairs.isEmpty()) {
        auto fetching = _apiService->fetchBatchPatientProfiles(pairs);
        const PatientProfiles profiles = co_await std::move(fetching);
        if (stale()) co_return fetched;
        input.profiles = profiles;
        qCInfo(lcExport).noquote()
            << QStringLiteral("📊 获取到 %1 个患者档案").arg(profiles.loadedPairs);
        if (profiles.failedPairs > 0) {
            fetched.warnings.append(QStringLiteral("获取患者档案失败（不影响导出）: %1 个患者")
                                        .arg(profiles.failedPairs));
        }
    }

    _deviceHealthMetadataCache.clear();
    for (const auto& meta : input.deviceMetadata)
        _deviceHealthMetadataCache.insert(meta.type, meta);
    Q_EMIT deviceHealthMetadataCacheChanged();
    if (isExport) {
        _patientMetadataCache.clear();
        for (const auto& meta : input.patientMetadata)
            _patientMetadataCache.insert(meta.type, meta);
        Q_EMIT patientMetadataCacheChanged();
    }
    input.patientMetadata = ofTypes(input.patientMetadata, run.patientDataTypes);
    input.deviceMetadata = ofTypes(input.deviceMetadata, run.deviceHealthDataTypes);
    co_return fetched;
}

QCoro::Task<WideTable> ExportStore::_buildWideTable(WideTableInput input, RunSelection run) {
    input.scheme = run.config.scheme;
    input.startTime = run.config.startTime;
    input.endTime = run.config.endTime;
    input.selectedPatientDataTypes = std::move(run.patientDataTypes);
    input.selectedSubjectsMap = std::move(run.subjectsMap);
    input.selectedSubjectIds = std::move(run.subjectIds);
    std::function<WideTable()> job = [input = std::move(input)] { return buildWideTable(input); };
    auto running = runOnExportWorker(_worker, std::move(job));
    co_return co_await std::move(running);
}

PreviewData ExportStore::_convertToPreviewData(const WideTable& table, models::ExportScheme scheme,
                                               int totalSubjects) const {
    PreviewData preview;
    preview.scheme = scheme;
    preview.totalSubjects = totalSubjects;
    const auto cut = [](const models::SubjectTimeSeriesTable& full) {
        models::SubjectTimeSeriesTable out;
        out.subjectId = full.subjectId;
        out.subjectNickname = full.subjectNickname;
        out.generatedAt = full.generatedAt;
        out.columns = full.columns;
        out.rows = full.rows.mid(0, PreviewData::kRows);
        return out;
    };
    if (const auto* series = std::get_if<models::SubjectTimeSeriesTable>(&table)) {
        preview.previewCount = 1;
        preview.timeSeriesPreview = PreviewTimeSeriesData{cut(*series)};
    } else if (const auto* sheets = std::get_if<models::CohortMultiSheetData>(&table)) {
        PreviewMultiSheetData part;
        for (const auto& sheet : sheets->subjectTables.mid(0, PreviewData::kSheets)) {
            part.tables.append(cut(sheet));
        }
        preview.previewCount = int(part.tables.size());
        preview.multiSheetPreview = std::move(part);
    } else {
        const auto& snapshot = std::get<models::CohortWideSnapshotTable>(table);
        PreviewSnapshotData part{snapshot.columns, snapshot.rows.mid(0, PreviewData::kRows)};
        qCDebug(lcExport).noquote() << QStringLiteral("📊 转换预览数据：");
        qCDebug(lcExport).noquote() << QStringLiteral("  - 总行数: %1").arg(snapshot.rows.size());
        qCDebug(lcExport).noquote() << QStringLiteral("  - 预览行数: %1").arg(part.rows.size());
        qCDebug(lcExport).noquote()
            << QStringLiteral("  - 总列数: %1").arg(snapshot.columns.size());
        if (!part.rows.isEmpty()) {
            qCDebug(lcExport).noquote()
                << QStringLiteral("  - 第一行数据: ") + firstKeys(part.rows.first().values);
        }
        preview.previewCount = int(part.rows.size());
        preview.snapshotPreview = std::move(part);
    }
    return preview;
}

QCoro::Task<> ExportStore::generatePreview() {
    logAction("generatePreview");
    if (!_checkRight()) co_return;
    if (!canPreview()) {
        setErrorMessage(QStringLiteral("预览条件不满足"), _errorBlocks);
        co_return;
    }
    const quint64 generation = ++_previewGeneration;
    const auto stale = [this, generation] { return generation != _previewGeneration; };
    const RunSelection run = _snapshot();
    setPreviewing(true);
    setPreviewData(std::nullopt);
    _clearError();
    try {
        setStatus(QStringLiteral("正在获取预览数据..."));
        auto fetching = _fetch(run, false, stale);
        Fetched fetched = co_await std::move(fetching);
        if (stale()) co_return;
        const int totalSubjects = int(fetched.input.sources.size());
        auto building = _buildWideTable(std::move(fetched.input), run);
        WideTable table = co_await std::move(building);
        if (stale()) co_return;
        setPreviewData(_convertToPreviewData(table, run.config.scheme, totalSubjects));
        setStatus(QStringLiteral("预览生成完成"));
    } catch (const std::exception& e) {
        if (stale()) co_return;
        setErrorMessage(QStringLiteral("预览生成失败: ") + QString::fromUtf8(e.what()));
    }
    setPreviewing(false);
}

QCoro::Task<> ExportStore::performExport(QWidget* context) {
    logAction("performExport");
    if (!_checkRight()) co_return;
    if (!canExport()) {
        setErrorMessage(QStringLiteral("导出条件不满足"), _errorBlocks);
        co_return;
    }
    const quint64 generation = ++_exportGeneration;
    const auto stale = [this, generation] { return generation != _exportGeneration; };
    const RunSelection run = _snapshot();
    setExporting(true);
    setProgress(0);
    setStatus(QStringLiteral("开始导出..."));
    setResult(std::nullopt);
    setWarnings({});
    _clearError();
    // However the run ends, it no longer runs; a run a reset replaced leaves the flag alone.
    const auto done = qScopeGuard([this, stale] {
        if (!stale()) setExporting(false);
    });
    try {
        auto fetching = _fetch(run, true, stale);
        Fetched fetched = co_await std::move(fetching);
        if (stale()) co_return;
        setStatus(QStringLiteral("正在组织数据..."));
        setProgress(0.5);
        auto building = _buildWideTable(std::move(fetched.input), run);
        WideTable table = co_await std::move(building);
        if (stale()) co_return;
        setStatus(QStringLiteral("正在生成文件..."));
        setProgress(0.7);
        QPointer<ExportStore> self(this);
        ExportService::Progress onProgress = [self, generation](double p) {
            if (!self || generation != self->_exportGeneration) return;
            self->setProgress(0.7 + 0.3 * p);
            if (p < 1) {
                self->setStatus(QStringLiteral("正在生成文件... %1%").arg(qRound(p * 100)));
            }
        };
        auto writing = _exportService->exportTable(std::move(table), run.config,
                                                   std::move(onProgress), context);
        models::ExportResult result = co_await std::move(writing);
        if (stale()) co_return;
        if (result.cancelled) {
            // The user chose not to save: back to ready, with nothing to report.
            setProgress(0);
            setStatus(QStringLiteral("准备就绪"));
            co_return;
        }
        const bool success = result.success;
        const QString error = result.errorMessage.value_or(QStringLiteral("导出失败"));
        const QStringList fileWarnings = result.warnings;
        setResult(std::move(result));
        if (success) {
            setWarnings(fetched.warnings + fileWarnings);
            setStatus(QStringLiteral("导出成功！"));
            setProgress(1);
        } else {
            setErrorMessage(error);
            setStatus(QStringLiteral("导出失败"));
        }
    } catch (const std::exception& e) {
        if (stale()) co_return;
        setErrorMessage(QString::fromUtf8(e.what()));
        setStatus(QStringLiteral("导出出错"));
    }
}

}  // namespace client
