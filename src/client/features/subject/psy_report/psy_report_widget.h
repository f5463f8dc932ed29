#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "client/features/subject/psy_report/psy_report_results.h"
#include "client/features/subject/psy_report/psy_report_table.h"
#include "client/features/subject/psy_report/psy_session_files.h"
#include "framework/core/event/event_bus.h"
#include "models/messages/report_messages.h"
#include "models/nodes/breath_stage_data.h"
#include "models/nodes/mark_item_node_data.h"
#include "models/report/user_report.h"

class QLabel;
class QStackedLayout;
class QVBoxLayout;
class QPushButton;

namespace framework {
class AuthStore;
class LocalBiosignalProvider;
}  // namespace framework
namespace chat {
class ChatMgr;
}
namespace pyruntime {
class PyRuntimePlugin;
}
namespace widgets {
class ChartZoomController;
}

namespace client {

class BiosignalService;
class ResearchStore;
class ProjectStore;

namespace psy_report {
class PsyReportGrid;
}

// What the report is shown for: live mode carries the report card (`message`), review mode a
// stored report whose contents are a PsyReportData.
struct PsyReportArgs {
    std::shared_ptr<const models::PsyReportMessage> message;
    QList<QList<models::BreathStageData>> breathStages;
    qint64 groupId = -1;
    qint64 userId = -1;
    std::optional<models::UserReport> report;
    std::function<void()> onConfirm;
};

// What the report uses.
struct PsyReportServices {
    std::shared_ptr<BiosignalService> biosignal;
    std::shared_ptr<pyruntime::PyRuntimePlugin> runtime;
    std::shared_ptr<chat::ChatMgr> chatMgr;
    std::shared_ptr<ResearchStore> researchStore;
    std::shared_ptr<ProjectStore> projectStore;
    std::shared_ptr<framework::LocalBiosignalProvider> provider;
    std::shared_ptr<framework::AuthStore> authStore;
    framework::EventBus* bus = nullptr;
    // The directory picker of "数据导出"; empty: the in-window picker.
    std::function<QCoro::Task<std::optional<QString>>(QWidget*)> pickDirectory;
};

// The physiological report of one session folder. It hears "bleDeviceDataSavePath"; a handled
// folder is recorded locally, its marks, logs and breathing stages saved and uploaded (live
// mode), then every device recording of its "session.json" is analysed by the runtime plug-in
// and the results shown as the parameter grid beside the figures. A newer folder ends the run
// of the older one at its next wait. Review mode accepts only a session folder two levels below
// the Downloads folder. Result files are read and decoded on pool threads; everything else runs
// on the UI thread.
class PsyReportWidget : public QWidget {
    Q_OBJECT

public:
    PsyReportWidget(PsyReportArgs args, PsyReportServices services, QWidget* parent = nullptr);
    ~PsyReportWidget() override;

    bool isLiveMode() const { return _args.message != nullptr; }
    const std::optional<QString>& sessionPath() const { return _sessionPath; }
    bool pathReceived() const { return _pathReceived; }
    bool copyOnExport() const { return _copyOnExport; }
    const QList<models::MarkItemNodeData>& marks() const { return _marks; }
    const QList<QList<models::BreathStageData>>& breathStages() const { return _breathStages; }
    const psy_report::PsyReportResults& results() const { return _results; }
    const psy_report::PsyReportTable& table() const { return _table; }
    bool isLoading() const { return _loading; }
    const QString& loadingText() const { return _loadingText; }
    psy_report::PsyReportGrid* grid() const { return _grid; }
    // The raw signal charts share one zoom.
    widgets::ChartZoomController* zoom() const { return _zoom; }
    QVBoxLayout* charts() const { return _charts; }

    // Handles a session folder: none does nothing.
    QCoro::Task<> onBleDeviceDataSavePath(std::optional<QString> path, bool needSaveMarks = true,
                                          bool autoCached = true);
    // "结束": asks first while no folder was handled.
    void finish();
    // "数据导出": picks a directory, copies the session folder into it (unless the copy would
    // land on or inside the folder itself) and writes the parameter grid as
    // "<name>_<number>_<userId>_<folder>_analysis.xlsx" into the exported folder, both on a
    // worker; one toast tells the result.
    void exportData();

Q_SIGNALS:
    // An analysis run ended (with or without results).
    void analysisFinished();
    // An export ended, after its toast.
    void exportFinished();

private:
    struct Run;
    void initData();
    QCoro::Task<> showStopAcquisitionDialog();
    QCoro::Task<> analysisRun(std::shared_ptr<Run> run);
    QCoro::Task<> analyzeData(std::shared_ptr<Run> run, psy_report::PsySessionEntry entry);
    bool reviewFolderAccepted(const QString& path) const;
    void setLoading(bool loading, const QString& text = {});
    void showCharts();
    void exportTo(std::optional<QString> directory);
    void toast(const QString& text) const;
    void rebuild();

    PsyReportArgs _args;
    PsyReportServices _services;
    std::shared_ptr<Run> _run;  // the current run; older runs end at their next wait

    std::optional<QString> _sessionPath;
    bool _pathReceived = false;
    bool _copyOnExport = false;
    QList<models::MarkItemNodeData> _marks;
    QList<QList<models::BreathStageData>> _breathStages;
    psy_report::PsyReportResults _results;
    psy_report::PsyReportTable _table;
    bool _loading = false;
    QString _loadingText = QStringLiteral("分析中");
    framework::EventBus::Handle _savePathHandle = 0;

    QStackedLayout* _stack = nullptr;
    QLabel* _loadingLabel = nullptr;
    QLabel* _title = nullptr;
    QWidget* _empty = nullptr;
    QWidget* _analysis = nullptr;
    QVBoxLayout* _figures = nullptr;
    psy_report::PsyReportGrid* _grid = nullptr;
    QVBoxLayout* _charts = nullptr;
    widgets::ChartZoomController* _zoom = nullptr;
    QPushButton* _finish = nullptr;
    QPushButton* _export = nullptr;
};

}  // namespace client
