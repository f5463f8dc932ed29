#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "client/data/stores/export_preview.h"
#include "client/data/stores/export_store_tables.h"
#include "framework/platform/worker_thread.h"
#include "models/export/export_config.h"
#include "models/export/export_result.h"
#include "models/research/user_subject.h"

class QWidget;

namespace client {

class ExportApiService;
class ExportService;

// The application-wide state of the research-data export: the configuration, the selection a
// preview or an export works on (written whole by the export page's controller), the preview,
// and the progress, status, error and result of an export. Lives for the whole process; only
// reset() clears it. `errorMessage` holds the last refusal or failure; every selection action
// clears it. Only a refused choice (an enrolment window ending before it starts) keeps a preview
// or an export from starting until a choice changes: after a failed run the next one starts with
// the same choices, and a closed save dialog is no failure at all. A preview or an export copies
// the selection and configuration when it starts and reads only that copy, so changing the
// selection meanwhile changes nothing of the run. Wide tables are built on a worker thread; a reset
// during a build drops its table. Only an account that may export data (`mayExport`) previews or
// exports; any other gets the toast "无导出权限". UI thread.
class ExportStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(models::ExportConfig config READ config NOTIFY configChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(bool isExporting READ isExporting NOTIFY isExportingChanged)
    Q_PROPERTY(std::optional<models::ExportResult> result READ result NOTIFY resultChanged)
    Q_PROPERTY(QList<qint64> selectedSubjectIds READ selectedSubjectIds NOTIFY subjectsChanged)
    Q_PROPERTY(QList<qint64> selectedUserIds READ selectedUserIds NOTIFY subjectsChanged)
    Q_PROPERTY(qint64 baseStartTime READ baseStartTime NOTIFY baseTimeRangeChanged)
    Q_PROPERTY(qint64 baseEndTime READ baseEndTime NOTIFY baseTimeRangeChanged)
    Q_PROPERTY(QList<qint64> selectedQuizIds READ selectedQuizIds NOTIFY quizIdsChanged)
    Q_PROPERTY(QList<qint64> selectedFormIds READ selectedFormIds NOTIFY formIdsChanged)
    Q_PROPERTY(QList<qint64> selectedPatientDataTypes READ selectedPatientDataTypes NOTIFY
                   patientDataTypesChanged)
    Q_PROPERTY(QList<qint64> selectedDeviceHealthDataTypes READ selectedDeviceHealthDataTypes NOTIFY
                   deviceHealthDataTypesChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QStringList warnings READ warnings NOTIFY warningsChanged)
    Q_PROPERTY(bool isPreviewing READ isPreviewing NOTIFY isPreviewingChanged)
    Q_PROPERTY(bool canPreview READ canPreview NOTIFY canPreviewChanged)
    Q_PROPERTY(bool canExport READ canExport NOTIFY canExportChanged)
    Q_PROPERTY(bool canExportPatient READ canExportPatient NOTIFY canExportChanged)
    Q_PROPERTY(QString estimatedFileSize READ estimatedFileSize NOTIFY canExportChanged)

public:
    // `mayExport` tells whether the signed-in account holds the export right; by default the
    // application's rule (canExportData).
    ExportStore(std::shared_ptr<ExportApiService> apiService,
                std::shared_ptr<ExportService> exportService, std::function<bool()> mayExport = {},
                QObject* parent = nullptr);
    ~ExportStore() override;

    const models::ExportConfig& config() const { return _config; }
    double progress() const { return _progress; }
    const QString& statusMessage() const { return _statusMessage; }
    bool isExporting() const { return _isExporting; }
    const std::optional<models::ExportResult>& result() const { return _result; }
    const QList<qint64>& selectedSubjectIds() const { return _selectedSubjectIds; }
    const QList<qint64>& selectedUserIds() const { return _selectedUserIds; }
    const QHash<qint64, models::UserSubject>& selectedSubjectsMap() const {
        return _selectedSubjectsMap;
    }
    qint64 baseStartTime() const { return _baseStartTime; }
    qint64 baseEndTime() const { return _baseEndTime; }
    const QList<qint64>& selectedQuizIds() const { return _selectedQuizIds; }
    const QList<qint64>& selectedFormIds() const { return _selectedFormIds; }
    const QList<qint64>& selectedPatientDataTypes() const { return _selectedPatientDataTypes; }
    const QHash<qint64, models::DataTypeMetadataVO>& patientMetadataCache() const {
        return _patientMetadataCache;
    }
    const QList<qint64>& selectedDeviceHealthDataTypes() const {
        return _selectedDeviceHealthDataTypes;
    }
    const QHash<qint64, models::DataTypeMetadataVO>& deviceHealthMetadataCache() const {
        return _deviceHealthMetadataCache;
    }
    const std::optional<QString>& errorMessage() const { return _errorMessage; }
    // What the last export left out without failing (a clinical, device or profile fetch that
    // failed, subjects without accounts), one line each; cleared by the next run and clearResult.
    const QStringList& warnings() const { return _warnings; }
    const std::optional<PreviewData>& previewData() const { return _previewData; }
    bool isPreviewing() const { return _isPreviewing; }

    // Only a snapshot written as Excel or CSV is previewed, with subjects and data selected,
    // nothing running and no refused choice.
    bool canPreview() const;
    // No export running, a subject and a data item selected, no refused choice.
    bool canExport() const;
    // A clinical type and a subject selected, one of them with a subjectIndex or subjectNo.
    bool canExportPatient() const;
    // The selected subjects times a per-scheme size, as ExportUtils::formatFileSize writes it.
    QString estimatedFileSize() const;

    void reset();
    void setSubjects(const QList<models::UserSubject>& subjects);
    void setQuizIds(const QList<qint64>& ids);
    void setFormIds(const QList<qint64>& ids);
    void setPatientDataTypes(const QList<qint64>& types);
    void setDeviceHealthDataTypes(const QList<qint64>& types);
    void updateScheme(models::ExportScheme scheme);
    void updateFormat(models::ExportFormat format);
    void updateTimeRange(qint64 startTime, qint64 endTime);
    // 0 opens a side. An end before the start is refused with an error; the window stays.
    void updateBaseTimeRange(qint64 startTime, qint64 endTime);
    void clearResult();

    // Never fails: a failure ends in errorMessage "预览生成失败: " and its text.
    QCoro::Task<> generatePreview();
    // Never fails: the outcome is in result, statusMessage and errorMessage. `context` is the
    // window the save dialog opens over.
    QCoro::Task<> performExport(QWidget* context = nullptr);

    // The clinical keys of the selected subjects, in selection order.
    QList<models::PatientIndexNoPair> buildPatientIndexNoPairs() const;

Q_SIGNALS:
    void configChanged();
    void progressChanged();
    void statusMessageChanged();
    void isExportingChanged();
    void resultChanged();
    void subjectsChanged();
    void baseTimeRangeChanged();
    void quizIdsChanged();
    void formIdsChanged();
    void patientDataTypesChanged();
    void patientMetadataCacheChanged();
    void deviceHealthDataTypesChanged();
    void deviceHealthMetadataCacheChanged();
    void errorMessageChanged();
    void warningsChanged();
    void previewDataChanged();
    void isPreviewingChanged();
    void canPreviewChanged();
    void canExportChanged();

private:
    // The selection and configuration one run works on, copied when it starts.
    struct RunSelection {
        models::ExportConfig config;
        QList<qint64> subjectIds;
        QList<qint64> userIds;
        QHash<qint64, models::UserSubject> subjectsMap;
        QList<qint64> quizIds;
        QList<qint64> formIds;
        QList<qint64> patientDataTypes;
        QList<qint64> deviceHealthDataTypes;
    };
    // What a run fetched, and the gaps it went on without.
    struct Fetched {
        WideTableInput input;
        QStringList warnings;
    };

    RunSelection _snapshot() const;
    // False, after the toast, when the account may not export.
    bool _checkRight() const;
    // Fetches `run` into the data part of a build's input; `stale` tells whether a newer run has
    // replaced this one.
    QCoro::Task<Fetched> _fetch(RunSelection run, bool isExport, std::function<bool()> stale);
    // Adds `run` to `input` and builds its table on the worker.
    QCoro::Task<WideTable> _buildWideTable(WideTableInput input, RunSelection run);
    PreviewData _convertToPreviewData(const WideTable& table, models::ExportScheme scheme,
                                      int totalSubjects) const;
    void _clearError();

    void setProgress(double value);
    void setStatus(const QString& text);
    // `blocks`: the text refuses a choice, and previews and exports wait for another.
    void setErrorMessage(std::optional<QString> text, bool blocks = false);
    void setWarnings(QStringList lines);
    void setExporting(bool value);
    void setPreviewing(bool value);
    void setResult(std::optional<models::ExportResult> value);
    void setPreviewData(std::optional<PreviewData> value);
    void setConfig(models::ExportConfig value);

    std::shared_ptr<ExportApiService> _apiService;
    std::shared_ptr<ExportService> _exportService;
    std::function<bool()> _mayExport;

    models::ExportConfig _config = models::ExportConfig::defaults();
    double _progress = 0;
    QString _statusMessage = QStringLiteral("准备就绪");
    bool _isExporting = false;
    std::optional<models::ExportResult> _result;
    QList<qint64> _selectedSubjectIds;
    QList<qint64> _selectedUserIds;
    QHash<qint64, models::UserSubject> _selectedSubjectsMap;
    qint64 _baseStartTime = 0;
    qint64 _baseEndTime = 0;
    QList<qint64> _selectedQuizIds;
    QList<qint64> _selectedFormIds;
    QList<qint64> _selectedPatientDataTypes;
    QHash<qint64, models::DataTypeMetadataVO> _patientMetadataCache;
    QList<qint64> _selectedDeviceHealthDataTypes;
    QHash<qint64, models::DataTypeMetadataVO> _deviceHealthMetadataCache;
    std::optional<QString> _errorMessage;
    bool _errorBlocks = false;
    QStringList _warnings;
    std::optional<PreviewData> _previewData;
    bool _isPreviewing = false;

    // Bumped by each new preview (export) and by reset(): an older run writes nothing more.
    quint64 _previewGeneration = 0;
    quint64 _exportGeneration = 0;
    framework::WorkerThread _worker{QStringLiteral("export-tables")};
};

}  // namespace client
