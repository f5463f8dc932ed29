#include "client/features/subject/psy_report/psy_report_widget.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QUuid>
#include <QVBoxLayout>
#include <QVariantMap>
#include <QtConcurrent>

#include "chat/manager/chat_mgr.h"
#include "client/data/bluetooth/biosignal_logging.h"
#include "client/data/bluetooth/biosignal_service.h"
#include "client/data/bluetooth/safe_path_component.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/subject/psy_report/psy_raw_signal_chart.h"
#include "client/features/subject/psy_report/psy_report_export.h"
#include "client/features/subject/psy_report/psy_report_grid.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "pyruntime/py_runtime_plugin.h"
#include "widgets/charts/core/chart_zoom_controller.h"

namespace client {

using psy_report::PsySessionEntry;

namespace {

const QString kDecodeFailed = QStringLiteral("本地数据解析发生错误,请稍后重试~");
const QString kSavingText = QStringLiteral("正在保存设备数据");

// A decoded result file, or why it could not be read; crosses back from the pool thread.
struct FileReading {
    psy_report::DecodedResultFile file;
    QString error;
};

FileReading readResultFile(const QString& deviceName, const QString& path) {
    FileReading out;
    try {
        const framework::Json content = deviceName == QLatin1String("biosignalsplux")
                                            ? psy_report::parseMapJsonFile(path)
                                            : psy_report::parseJsonFile(path);
        out.file = psy_report::decodeResultFile(deviceName, content);
    } catch (const std::exception& e) {
        out.error = QString::fromUtf8(e.what());
    }
    return out;
}

QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// One handled folder's work; ended when a newer folder arrives or the report goes, so a wait
// that resumes after that touches nothing.
struct PsyReportWidget::Run {
    bool ended = false;
};

PsyReportWidget::PsyReportWidget(PsyReportArgs args, PsyReportServices services, QWidget* parent)
    : QWidget(parent),
      _args(std::move(args)),
      _services(std::move(services)),
      _run(std::make_shared<Run>()) {
    _stack = new QStackedLayout(this);

    auto* loadingPage = new QWidget(this);
    auto* loadingColumn = new QVBoxLayout(loadingPage);
    auto* spinner = new QProgressBar(loadingPage);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(45, 45);
    _loadingLabel = new QLabel(_loadingText, loadingPage);
    _loadingLabel->setObjectName(QStringLiteral("loadingText"));
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    loadingColumn->addSpacing(10);
    loadingColumn->addWidget(_loadingLabel, 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);

    auto* body = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body);
    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* head = new QWidget(scroll);
    auto* headColumn = new QVBoxLayout(head);
    _title = new QLabel(head);
    _title->setObjectName(QStringLiteral("reportTitle"));
    _empty = new framework::Empty(QStringLiteral("数据不足，无法显示报告"), {}, head);
    _analysis = new QWidget(head);
    auto* analysisRow = new QHBoxLayout(_analysis);
    auto* figureColumn = new QWidget(_analysis);
    _figures = new QVBoxLayout(figureColumn);
    _grid = new psy_report::PsyReportGrid(_analysis);
    analysisRow->addWidget(figureColumn, 1);
    analysisRow->addSpacing(10);
    analysisRow->addWidget(_grid, 1);
    headColumn->addWidget(_title);
    headColumn->addWidget(_empty);
    headColumn->addWidget(_analysis);
    _zoom = new widgets::ChartZoomController(this);
    auto* chartBox = new QWidget(head);
    _charts = new QVBoxLayout(chartBox);
    _charts->setContentsMargins(0, 0, 0, 0);
    headColumn->addWidget(chartBox);
    headColumn->addStretch(1);
    scroll->setWidget(head);
    bodyColumn->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    _export = new framework::TextElevatedButton(
        QStringLiteral("数据导出"), [this] { exportData(); }, 0, body);
    actions->addWidget(_export);
    if (isLiveMode()) {
        _finish = new framework::TextElevatedButton(
            QStringLiteral("结束"), [this] { finish(); }, 0, body);
        actions->addWidget(_finish);
    }
    actions->addStretch(1);
    bodyColumn->addLayout(actions);

    _stack->addWidget(body);
    _stack->addWidget(loadingPage);

    if (_services.bus) {
        _savePathHandle = _services.bus->on(
            framework::EventType::bleDeviceDataSavePath,
            [this](const QVariant& payload) {
                const QVariantMap map = payload.toMap();
                const QVariant path = map.value(QStringLiteral("path"));
                if (!path.isValid() || path.isNull()) {
                    // The stop saved no session: nothing will arrive for the waiting report.
                    if (_loading) {
                        setLoading(false);
                        toast(QStringLiteral("数据保存失败,请稍后重试"));
                    }
                    return;
                }
                framework::fireAndForget(
                    onBleDeviceDataSavePath(
                        path.toString(), map.value(QStringLiteral("needSaveMarks"), true).toBool(),
                        map.value(QStringLiteral("autoCached"), true).toBool()),
                    QStringLiteral("psy report save path"));
            },
            true);
    }
    rebuild();
    QMetaObject::invokeMethod(this, &PsyReportWidget::initData, Qt::QueuedConnection);
}

PsyReportWidget::~PsyReportWidget() {
    _run->ended = true;
    if (_services.bus)
        _services.bus->off(framework::EventType::bleDeviceDataSavePath, _savePathHandle);
}

void PsyReportWidget::toast(const QString& text) const {
    if (_services.bus && !text.isEmpty()) _services.bus->emit(framework::EventType::toast, text);
}

void PsyReportWidget::setLoading(bool loading, const QString& text) {
    _loading = loading;
    if (!text.isEmpty()) _loadingText = text;
    rebuild();
}

bool PsyReportWidget::reviewFolderAccepted(const QString& path) const {
    if (!_services.biosignal || path.isEmpty()) return false;
    const QString downloads = QFileInfo(_services.biosignal->downloadsDir()).canonicalFilePath();
    const QFileInfo folder(QDir::fromNativeSeparators(path));
    const QString canonical = folder.canonicalFilePath();
    if (downloads.isEmpty() || canonical.isEmpty() || !QFileInfo(canonical).isDir()) return false;
    // <Downloads>/<subject folder>/<session>: exactly two levels down.
    QDir up(canonical);
    if (!up.cdUp() || !up.cdUp()) return false;
    return up.canonicalPath() == downloads;
}

void PsyReportWidget::initData() {
    if (!isLiveMode()) {
        if (!_args.report || _args.report->contents.value_or(QString()).isEmpty()) return;
        try {
            const auto json = framework::json::parse(*_args.report->contents);
            framework::json::expectObject(json, "PsyReportData");
            const auto data = models::PsyReportData::fromJson(json);
            if (!reviewFolderAccepted(data.localPath)) {
                qCWarning(lcBiosignal) << "报告的本地路径不是会话文件夹";
                toast(kDecodeFailed);
                return;
            }
            framework::fireAndForget(onBleDeviceDataSavePath(data.localPath, false, false),
                                     QStringLiteral("psy report review"));
        } catch (const std::exception& e) {
            qCWarning(lcBiosignal) << "报告内容无法读取" << e.what();
            toast(kDecodeFailed);
        }
        return;
    }
    if (_services.biosignal->isAcquisitionOn()) {
        framework::fireAndForget(showStopAcquisitionDialog(),
                                 QStringLiteral("psy report stop dialog"));
        return;
    }
    const auto savePath = _services.biosignal->savePath();
    if (!savePath) {
        if (_services.bus) {
            _services.bus->emit(framework::EventType::bleDeviceDataViewStatusChange, false);
        }
        return;
    }
    // The service's session stays named until the run is done, so its side files are saved.
    framework::fireAndForget(onBleDeviceDataSavePath(*savePath, true, false),
                             QStringLiteral("psy report live"));
}

QCoro::Task<> PsyReportWidget::showStopAcquisitionDialog() {
    const auto run = _run;
    framework::ConfirmOptions options{.cancelButtonText = QStringLiteral("暂不"),
                                      .confirmButtonText = QStringLiteral("停止"),
                                      .title = QStringLiteral("采集提示")};
    auto asking = framework::showConfirm(
        this, QStringLiteral("正在采集数据,需要停止采集数据进行数据分析吗?"), options);
    const auto answer = co_await std::move(asking);
    if (run->ended) co_return;
    if (answer != true) {
        if (_services.bus) {
            _services.bus->emit(framework::EventType::bleDeviceDataViewStatusChange, true);
        }
        co_return;
    }
    // Waiting from here: the stop publishes the saved folder (or none).
    setLoading(true, kSavingText);
    bool stopped = false;
    try {
        stopped = co_await _services.biosignal->stopAcquisition();
    } catch (const std::exception& e) {
        qCWarning(lcBiosignal) << "停止采集失败" << e.what();
    }
    if (run->ended) co_return;
    if (!stopped && _loading && _loadingText == kSavingText) {
        setLoading(false);
        toast(QStringLiteral("数据保存失败,请稍后重试"));
    }
}

QCoro::Task<> PsyReportWidget::onBleDeviceDataSavePath(std::optional<QString> path,
                                                       bool needSaveMarks, bool autoCached) {
    if (!path || path->isEmpty()) co_return;
    _run->ended = true;
    const auto run = std::make_shared<Run>();
    _run = run;
    const QString folder = *path;

    // Steps of the local row and the uploads.
    std::optional<QString> insertedUuid;
    if (_services.provider && !_services.provider->queryByPath(folder) && autoCached) {
        const auto subject =
            _services.researchStore ? _services.researchStore->userSubject() : std::nullopt;
        const QString code = !subject ? QString()
                             : subject->subjectNum.value_or(QString()).isEmpty()
                                 ? QStringLiteral("无编号")
                                 : *subject->subjectNum;
        const QDateTime now = framework::Clock::now();
        insertedUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        _services.provider->insert(
            *insertedUuid, _args.userId, subject ? subject->id : -1, code, folder,
            now.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            _services.authStore ? _services.authStore->merchant() : QString(),
            now.toMSecsSinceEpoch());
    }
    const auto savePath = _services.biosignal ? _services.biosignal->savePath() : std::nullopt;
    if (savePath && !savePath->isEmpty() && needSaveMarks) {
        const QString merchant = _services.authStore ? _services.authStore->merchant() : QString();
        if (_services.chatMgr && !_services.chatMgr->marks().isEmpty()) {
            co_await _services.biosignal->saveLogs(*savePath, _services.chatMgr->marks(), merchant);
            if (run->ended) co_return;
        }
        if (_args.message && !_args.message->marks.isEmpty()) {
            co_await _services.biosignal->saveMarks(*savePath, _args.message->marks, merchant);
            if (run->ended) co_return;
        }
        if (!_args.breathStages.isEmpty()) {
            co_await _services.biosignal->saveBreathState(
                *savePath, _args.breathStages, merchant,
                _services.projectStore ? _services.projectStore->projectId() : 0);
            if (run->ended) co_return;
        }
        // "已上传" belongs to a whole-folder upload (the recordings list); a new row stays 1.
        const auto cloudPath = _services.biosignal->cloudPath();
        _services.biosignal->setCloudPath(std::nullopt);
        if (cloudPath && _services.chatMgr) {
            models::PsyReportContent content;
            content.userId = _args.userId;
            content.reportData.groupId = _args.groupId;
            content.reportData.localPath = *savePath;
            content.reportData.cloudPath = *cloudPath;
            co_await _services.chatMgr->userAction(QStringLiteral("save"), QString(),
                                                   QString::fromStdString(content.toJson().dump()),
                                                   _args.message ? int(_args.message->nodeId) : -1);
            if (run->ended) co_return;
        }
    }
    _copyOnExport = needSaveMarks;
    if (needSaveMarks) {
        if (_args.message) _marks = _args.message->marks;
        if (!_args.breathStages.isEmpty()) _breathStages = _args.breathStages;
    } else {
        const QDir dir(QDir::fromNativeSeparators(folder));
        const QString marksFile = dir.filePath(QStringLiteral("marks.json"));
        if (QFileInfo::exists(marksFile))
            _marks = psy_report::decodeMarks(readSmallFile(marksFile));
        const QString stagesFile = dir.filePath(QStringLiteral("breath_stage.json"));
        if (QFileInfo::exists(stagesFile)) {
            _breathStages.append(psy_report::decodeBreathStages(readSmallFile(stagesFile)));
        }
    }
    _pathReceived = true;
    _sessionPath = folder;
    // The run starts from the event loop, after whatever handled this folder returns.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (run->ended) co_return;
    co_await analysisRun(run);
}

QCoro::Task<> PsyReportWidget::analysisRun(std::shared_ptr<Run> run) {
    _results.clear();
    _table = {};
    showCharts();
    setLoading(true, QStringLiteral("分析中"));
    const QDir dir(QDir::fromNativeSeparators(*_sessionPath));
    const QString sessionJson = dir.filePath(QStringLiteral("session.json"));
    const auto finishRun = [this] {
        if (_services.biosignal) _services.biosignal->cleanSavePath();
        setLoading(false);
        Q_EMIT analysisFinished();
    };
    if (!QFileInfo::exists(sessionJson)) {
        setLoading(false);
        toast(QStringLiteral("文件夹不存在设备数据,请检查后重试~"));
        Q_EMIT analysisFinished();
        co_return;
    }
    const auto list = psy_report::decodeSessionList(readSmallFile(sessionJson));
    if (list.problem == psy_report::PsySessionList::Problem::empty) {
        setLoading(false);
        toast(QStringLiteral("文件夹设备数据不存在,请检查后重试~"));
        Q_EMIT analysisFinished();
        co_return;
    }
    if (list.problem == psy_report::PsySessionList::Problem::notAList) {
        qCWarning(lcBiosignal) << "session.json 不是列表";
        setLoading(false);
        Q_EMIT analysisFinished();
        co_return;
    }
    for (const auto& entry : list.entries) {
        try {
            co_await analyzeData(run, entry);
        } catch (const std::exception& e) {
            if (run->ended) co_return;
            qCWarning(lcBiosignal) << "计算" << entry.deviceName << "发生错误 " << e.what();
            const QString text =
                entry.deviceName + QStringLiteral("数据采集时间不足,无法进行分析~");
            setLoading(true, text);
            toast(text);
        }
        if (run->ended) co_return;
    }
    _table = psy_report::buildReportTable(_results, _marks);
    showCharts();
    finishRun();
}

void PsyReportWidget::showCharts() {
    while (QLayoutItem* item = _charts->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _zoom->reset();
    qint64 rate = 1;
    for (const BiosignalChartData& chart : _results.charts()) {
        rate = std::max(rate, chart.samplingRate);
        _charts->addWidget(new psy_report::PsyRawSignalChart(chart, _marks, _zoom));
    }
    _zoom->setMaxScale(double(rate));
}

QCoro::Task<> PsyReportWidget::analyzeData(std::shared_ptr<Run> run, PsySessionEntry entry) {
    if (!psy_report::isAnalysedDevice(entry.deviceName)) co_return;
    const QDir dir(QDir::fromNativeSeparators(*_sessionPath));
    const QString rawPath = dir.filePath(entry.rawFileName());
    setLoading(true,
               QStringLiteral("正在分析") + entry.deviceName + QStringLiteral(",请耐心等待..."));
    if (!QFileInfo::exists(rawPath)) co_return;
    const QString resultPath = dir.filePath(entry.resultFileName());
    bool analyse = true;
    bool read = false;
    if (QFileInfo::exists(resultPath)) {
        framework::ConfirmOptions options{.cancelButtonText = QStringLiteral("直接读取"),
                                          .confirmButtonText = QStringLiteral("再次分析"),
                                          .dialogType = framework::DialogType::warning};
        auto asking = framework::showConfirm(
            this, entry.deviceName + QStringLiteral("已经存在分析文件,是否再次分析?"), options);
        const auto answer = co_await std::move(asking);
        if (run->ended) co_return;
        if (answer != true) {
            analyse = false;
            read = true;
        }
    }
    if (analyse) {
        auto inputs = psy_report::analysisInputs(_marks, _breathStages);
        std::optional<QString> reply;
        if (entry.deviceName == QLatin1String("RespiBAN")) {
            reply = co_await _services.runtime->respiFromFile(rawPath, inputs.breathConfList,
                                                              inputs.contactRatioSplitList,
                                                              entry.samplingRate, inputs.splitList);
        } else if (entry.deviceName == QLatin1String("CardioBAN")) {
            reply = co_await _services.runtime->ecgFromFile(rawPath, entry.samplingRate,
                                                            inputs.splitList);
        } else {
            QStringList sensors = entry.sensors;
            sensors.removeAll(QStringLiteral("UNKNOWN"));
            if (!sensors.contains(QStringLiteral("RESP"))) {
                inputs.contactRatioSplitList.clear();
                inputs.breathConfList.clear();
            }
            reply = co_await _services.runtime->calcBySensorsFromFile(
                rawPath, sensors, inputs.breathConfList, inputs.contactRatioSplitList,
                entry.samplingRate, inputs.splitList);
        }
        if (run->ended) co_return;
        const auto check = psy_report::checkPluginReply(reply);
        if (check.succeeded) {
            read = true;
        } else if (reply) {
            if (!check.problem.startsWith(QStringLiteral("解析失败")) ||
                entry.deviceName != QLatin1String("RespiBAN")) {
                qCWarning(lcBiosignal) << check.problem;
            }
            // A reply that is no JSON at all fails the device.
            if (!framework::json::tryParse(reply->toUtf8())) {
                throw std::runtime_error("the analysis reply is no JSON");
            }
        } else {
            qCWarning(lcBiosignal) << check.problem;
        }
    }
    if (!read) co_return;
    const QString deviceName = entry.deviceName;
    QFuture<FileReading> reading = QtConcurrent::run(
        [deviceName, resultPath] { return readResultFile(deviceName, resultPath); });
    co_await qCoro(reading).waitForFinished();
    if (run->ended) co_return;
    const FileReading decoded = reading.result();
    if (!decoded.error.isEmpty()) throw std::runtime_error(decoded.error.toStdString());
    _results.merge(deviceName, decoded.file, dir.path());
}

void PsyReportWidget::finish() {
    if (_pathReceived) {
        if (_args.onConfirm) _args.onConfirm();
        return;
    }
    framework::ConfirmOptions options{.cancelButtonText = QStringLiteral("暂不"),
                                      .confirm = _args.onConfirm,
                                      .confirmButtonText = QStringLiteral("退出"),
                                      .title = QStringLiteral("退出提示")};
    framework::fireAndForget(
        [](QWidget* context, framework::ConfirmOptions options) -> QCoro::Task<> {
            co_await framework::showConfirm(
                context, QStringLiteral("还未进行设备数据分析,是否退出?"), std::move(options));
        }(this, std::move(options)),
        QStringLiteral("psy report exit dialog"));
}

void PsyReportWidget::exportData() {
    auto picking = _services.pickDirectory
                       ? _services.pickDirectory(this)
                       : psy_report::pickDirectory(this, QStringLiteral("选择导出数据储存的位置"));
    framework::bindTo(
        this, std::move(picking),
        [this](std::optional<QString> directory) { exportTo(std::move(directory)); },
        QStringLiteral("report export folder"));
}

void PsyReportWidget::exportTo(std::optional<QString> directory) {
    if (!directory || directory->isEmpty()) {
        toast(QStringLiteral("请选择导出数据储存的位置"));
        return;
    }
    if (!_copyOnExport && _args.report && !_sessionPath) {
        toast(QStringLiteral("数据储存位置获取失败"));
        return;
    }
    if (!_sessionPath) {
        toast(QStringLiteral("采集的数据为空,需要采集数据才能导出~"));
        return;
    }
    const QString session = QDir::fromNativeSeparators(*_sessionPath);
    const auto folderName = safePathComponent(session.section(u'/', -1));
    if (!folderName) {
        toast(QStringLiteral("导出失败,会话文件夹的名字无法使用"));
        return;
    }
    const QString dir = QDir::fromNativeSeparators(*directory);
    const QString target = QDir(dir).filePath(*folderName);
    const QString sessionCanonical = QFileInfo(session).canonicalFilePath();
    const QString targetCanonical = QFileInfo(target).canonicalFilePath();
    // The review's export into the folder's own parent writes the workbook into the folder.
    if (!_copyOnExport && _args.report && targetCanonical != sessionCanonical) {
        _copyOnExport = true;
    }
    // Never a copy onto the folder itself or into it.
    const QString dirCanonical = QFileInfo(dir).canonicalFilePath();
    const bool insideSession =
        !sessionCanonical.isEmpty() &&
        (targetCanonical == sessionCanonical || dirCanonical == sessionCanonical ||
         dirCanonical.startsWith(sessionCanonical + u'/'));
    const bool copy = _copyOnExport && !insideSession;
    const std::optional<psy_report::PsyReportTable> table =
        _table.columns.isEmpty() ? std::nullopt : std::optional(_table);
    const auto subject =
        _services.researchStore ? _services.researchStore->userSubject() : std::nullopt;
    const auto fileName = psy_report::workbookFileName(subject, _args.userId, *folderName);
    const QString sheet = *folderName;
    QFuture<QString> work = QtConcurrent::run([session, target, dir, copy, table, fileName,
                                               sheet]() -> QString {
        try {
            if (copy) psy_report::copySessionFolder(session, target);
            if (!table) return {};
            if (!fileName) throw framework::IoError(QStringLiteral("no usable workbook name"));
            if (!makeUserOnlyFolder(target)) {
                throw framework::IoError(QStringLiteral("the folder cannot be made: ") + target);
            }
            const QString path = QDir(target).filePath(*fileName);
            if (!parentLiesUnder(path, dir)) {
                throw framework::IoError(QStringLiteral("the workbook would leave the folder"));
            }
            framework::writeFileAtomically(path, psy_report::encodeReportWorkbook(*table, sheet),
                                           framework::FileAccess::UserOnly);
            return {};
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    });
    framework::bindTo(
        this,
        [](QFuture<QString> work) -> QCoro::Task<QString> {
            co_await qCoro(work).waitForFinished();
            co_return work.result();
        }(work),
        [this, copy, dir](QString error) {
            if (!error.isEmpty()) {
                qCWarning(lcBiosignal) << "发生错误 " << error;
                toast(QStringLiteral("导出失败: ") + error);
            } else if (copy) {
                toast(QStringLiteral("导出成功，数据储存位置: ") + QDir::toNativeSeparators(dir));
            } else {
                toast(QStringLiteral("数据储存位置: ") + QDir::toNativeSeparators(dir));
            }
            Q_EMIT exportFinished();
        },
        QStringLiteral("report export"));
}

void PsyReportWidget::rebuild() {
    _stack->setCurrentIndex(_loading ? 1 : 0);
    _export->setVisible(_sessionPath.has_value());
    _loadingLabel->setText(_loadingText);
    const QString name =
        _sessionPath ? QDir::fromNativeSeparators(*_sessionPath).section(u'/', -1) : QString();
    _title->setVisible(!_results.isEmpty() && !name.isEmpty());
    _title->setText(QStringLiteral("报告ID: ") + name);
    _empty->setVisible(_results.isEmpty());
    _analysis->setVisible(!_results.isEmpty());
    while (QLayoutItem* item = _figures->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& figure : _results.figurePaths()) {
        _figures->addWidget(new framework::CommonImageView(std::nullopt, std::nullopt, figure, 400,
                                                           std::nullopt, 0,
                                                           framework::BoxFit::contain, _analysis));
    }
    _analysis->setMinimumHeight(400 * std::max<qsizetype>(1, _results.figurePaths().size()));
    if (_grid->model().table().columns.size() != _table.columns.size() ||
        _grid->model().table().rows != _table.rows) {
        _grid->setTable(_table);
    }
}

}  // namespace client
