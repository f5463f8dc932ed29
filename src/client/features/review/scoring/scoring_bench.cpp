#include "client/features/review/scoring/scoring_bench.h"

#include <QHBoxLayout>
#include <QTimer>
#include <cmath>

#include "client/data/research_api.h"
#include "client/data/scoring_api.h"
#include "client/data/stores/scoring_store.h"
#include "client/data/task_board_api.h"
#include "client/features/review/scoring/scoring_record_selection.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"

namespace client {

namespace {

constexpr qint64 kBenchJsonId = -1;
constexpr qint64 kBenchFlowType = 39;

const QString kConfigMissing = QStringLiteral("评分配置未加载");

QString itemKeyIn(const QString& prop, qint64 dimIndex, qint64 itemIndex) {
    return prop + QLatin1Char('-') + QString::number(dimIndex) + QLatin1Char('-') +
           QString::number(itemIndex);
}

QCoro::Task<std::optional<ScoringConfig>> configOrNone(std::shared_ptr<ScoringApi> api) {
    try {
        QCoro::Task<ScoringConfig> load = api->queryScoringConfig();
        co_return co_await std::move(load);
    } catch (const std::exception&) {
        co_return std::nullopt;  // reported by the client's error hook
    }
}

}  // namespace

ScoringBench::ScoringBench(Services services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    const double side = framework::Config::calcSideWidth(1280, 0.4, 450);
    _panel = new ScoringRecordSelection(
        {.store = _services.store, .api = _services.api, .chat = _services.chat},
        {.onSelectedDim = [this](const auto& r) { onSelectedDim(r); },
         .onSelectedText = [this](const auto& r) { onSelectedText(r); },
         .onSelectedRecord = [this](const auto& r) { onSelectedRecord(r); }});
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    // Opened over its list without the sidebar: the arrow is the way back.
    auto* bar = new framework::PageAppBar(QStringLiteral("病历评分"));
    bar->showBackWhenPoppable();
    page->addWidget(bar);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(new framework::CommonContainer(_panel, side));
    row->addWidget(buildDimensionColumn(), 1);
    row->addWidget(new framework::CommonContainer(buildResults(), side - 100));
    page->addLayout(row, 1);
    rebuild();
    QTimer::singleShot(0, this, &ScoringBench::start);
}

ScoringBench::~ScoringBench() = default;

void ScoringBench::start() {
    const auto adopt = [this] {
        if (const auto& record = _services.store->recordSelected()) onSelectedRecord(*record);
    };
    if (!_services.store->scoringConfigIsEmpty()) {
        _config = _services.store->scoringConfig();
        adopt();
        return;
    }
    framework::bindTo(
        this, configOrNone(_services.scoring),
        [this, adopt](const std::optional<ScoringConfig>& config) {
            if (config) {
                _services.store->setScoringConfig(*config);
                _config = *config;
            }
            adopt();
        },
        QStringLiteral("Loading the scoring configuration"));
}

const QList<models::ScoreDimItemsInfo>& ScoringBench::dimensions() const {
    static const QList<models::ScoreDimItemsInfo> none;
    const auto* dims = _config.find(_prop);
    return dims ? *dims : none;
}

QList<models::ScoreDimItemsInfo>* ScoringBench::mutableDimensions() { return _config.find(_prop); }

models::ScoreDimItemInfo* ScoringBench::itemAt(int dim, int item) {
    auto* dims = mutableDimensions();
    if (!dims || dim < 0 || dim >= dims->size()) return nullptr;
    auto& items = (*dims)[dim].items;
    if (item < 0 || item >= items.size()) return nullptr;
    return &items[item];
}

models::ScoreDimItemInfo* ScoringBench::itemByKey(const QString& prop, const QString& key) {
    auto* dims = _config.find(prop);
    if (!dims) return nullptr;
    for (auto& d : *dims) {
        for (auto& i : d.items) {
            if (i.key() == key) return &i;
        }
    }
    return nullptr;
}

DwdScoringListRequest ScoringBench::listRequest(const QString& prop) const {
    return {.empi = _record.empi,
            .jsonId = kBenchJsonId,
            .flowType = kBenchFlowType,
            .tableId = _record.tableId,
            .tableType = _record.tableType,
            .tableProp = prop};
}

ScoringBench::Stamp ScoringBench::stamp() const {
    return {_generation, _record.tableId, _record.tableProp};
}

bool ScoringBench::isCurrent(const Stamp& s) const {
    return s.generation == _generation && s.tableId == _record.tableId &&
           s.prop == _record.tableProp;
}

QString ScoringBench::realText(double value) {
    if (std::isfinite(value) && value == std::floor(value)) return QString::number(value, 'f', 1);
    return QString::number(value);
}

ScoringBench::Tally ScoringBench::tally(const QList<models::ScoreDimItemInfo>& items) {
    Tally t;
    for (const auto& i : items) {
        if (i.result > 0) t.points += i.result;
        if (i.result < 0) ++t.unscored;
    }
    return t;
}

QString ScoringBench::dimensionSubtitle(const models::ScoreDimItemsInfo& dim) {
    const Tally t = tally(dim.items);
    return QStringLiteral("共%1项 +%2分 %3项未评")
        .arg(dim.items.size())
        .arg(realText(t.points))
        .arg(t.unscored);
}

QString ScoringBench::manualScoreDesc() const {
    // The same tally as the dimension subtitles, so an item worth 2 adds 2 in both.
    Tally all;
    for (const auto& d : dimensions()) {
        const Tally t = tally(d.items);
        all.points += t.points;
        all.unscored += t.unscored;
    }
    return QStringLiteral("+%1 分 %2 项未评").arg(realText(all.points)).arg(all.unscored);
}

bool ScoringBench::isFinished() const {
    for (const auto& d : dimensions()) {
        for (const auto& i : d.items) {
            if (i.result == -1) return false;
        }
    }
    return true;
}

void ScoringBench::reset() {
    _byKey.clear();
    // Keys first: writing to the items detaches the configuration from the store's copy.
    QStringList props;
    for (const auto& entry : _config.entries()) props.append(entry.first);
    for (const QString& prop : props) {
        for (auto& d : *_config.find(prop)) {
            for (auto& i : d.items) {
                i.result = -1;
                i.inputs = {};
            }
        }
    }
}

void ScoringBench::applyScorings() {
    if (_record.empi.isEmpty()) return;
    if (_config.isEmpty()) {
        framework::Application::toast(kConfigMissing);
        return;
    }
    auto* dims = _config.find(_record.tableProp);
    if (!dims) return;
    for (auto& d : *dims) {
        for (auto& i : d.items) {
            i.result = -1;
            i.inputs = {};
            const auto found =
                _byKey.constFind(itemKeyIn(_record.tableProp, d.dimIndex, i.itemIndex));
            if (found == _byKey.constEnd()) continue;
            i.tableId = found->id;
            i.result = found->score;
            i.inputs = found->inputs;
        }
    }
}

void ScoringBench::refreshScoring() {
    if (_record.empi.isEmpty()) return;
    _byKey.clear();
    const Stamp asked = stamp();
    const quint64 load = ++_loads;
    framework::bindTo(
        this, _services.api->recordScoringList(listRequest(_record.tableProp)),
        [this, asked, load](const QList<DwdScoringManual>& reply) {
            if (!isCurrent(asked) || load != _loads) return;  // another record or a newer load
            if (!reply.isEmpty()) {
                for (const auto& s : reply) _byKey.insert(s.key(), s);
                applyScorings();
            }
            _savedPassages.clear();
            for (const auto& s : reply) _savedPassages.append(s.inputs);
            _experts = reply;
            rebuild();
        },
        QStringLiteral("Loading the expert scorings"));
}

void ScoringBench::refreshAutomaticScoring() {
    if (_record.empi.isEmpty()) return;
    const Stamp asked = stamp();
    framework::bindTo(
        this, _services.api->autoScoringList(listRequest(_record.tableProp)),
        [this, asked](const QList<DwdScoringAutomatic>& reply) {
            if (!isCurrent(asked)) return;
            _automatics = reply;
            rebuildResults();
        },
        QStringLiteral("Loading the model scorings"));
}

void ScoringBench::onSelectedRecord(const framework::PatientRecordSelected& record) {
    _record = record;
    ++_generation;
    reset();
    if (!record.content.isEmpty()) {
        _prop = record.tableProp;
        _sectionText = record.content;
        _record.content.clear();
        applyScorings();
    }
    refreshScoring();
    rebuild();
}

void ScoringBench::onSelectedDim(const framework::PatientRecordSelected& record) {
    if (_config.isEmpty()) {
        framework::Application::toast(kConfigMissing);
        return;
    }
    if (record.tableProp == _prop) return;
    _record = record;
    ++_generation;
    _prop = record.tableProp;
    _sectionText = record.content;
    _pendingPassage.clear();
    _record.content.clear();
    applyScorings();
    refreshScoring();
    _selectedItemKey.clear();
    _markedTerms = _savedPassages;
    rebuild();
    QTimer::singleShot(100, this, &ScoringBench::scrollDimensionsToTop);
}

void ScoringBench::onSelectedText(const framework::PatientRecordSelected& record) {
    if (_config.isEmpty()) {
        framework::Application::toast(kConfigMissing);
        return;
    }
    if (record.tableProp != _prop) {
        onSelectedDim(record);
        return;
    }
    _pendingPassage = record.content;
    applyScorings();
    _record = record;
    _passage = record.content;
    _editing = true;
    rebuildDimensions();
    QTimer::singleShot(1000, this, [this] {
        if (_pendingPassage == _record.content) refreshScoring();
    });
}

void ScoringBench::tapItem(int dim, int item) {
    models::ScoreDimItemInfo* i = itemAt(dim, item);
    if (!i) return;
    if (_selectedItemKey != i->key()) _editing = false;
    _selectedItemKey = i->key();
    _services.store->setScoreDimItemInfo(*i);
    if (!i->inputs.isEmpty()) _markedTerms = i->inputs;
    rebuildDimensions();
}

void ScoringBench::chooseVerdict(int dim, int item, bool yes) {
    models::ScoreDimItemInfo* i = itemAt(dim, item);
    if (!i) return;
    if (yes ? i->result > 0 : i->result == 0) {  // the radio already shows as chosen
        rebuildDimensions();
        return;
    }
    i->result = yes ? i->score : 0;
    _services.store->setScoreDimItemInfo(*i);
    _passage.clear();
    _selectedItemKey = i->key();
    save(dim, item, QString());
    rebuildDimensions();
}

void ScoringBench::savePassage() {
    _editing = false;
    auto* dims = mutableDimensions();
    if (!dims) return;
    for (int d = 0; d < dims->size(); ++d) {
        for (int n = 0; n < (*dims)[d].items.size(); ++n) {
            auto& i = (*dims)[d].items[n];
            if (i.key() != _selectedItemKey) continue;
            i.addInput(_passage);
            save(d, n, _passage);
            rebuildDimensions();
            return;
        }
    }
    rebuildDimensions();
}

void ScoringBench::cancelPassage() {
    _editing = false;
    _passage.clear();
    rebuildDimensions();
}

void ScoringBench::deletePassage(int dim, int item, const QString& passage) {
    models::ScoreDimItemInfo* i = itemAt(dim, item);
    if (!i) return;
    _selectedItemKey = i->key();
    if (!i->inputs.isEmpty()) _markedTerms = i->inputs;
    rebuildDimensions();
    const qint64 scoringId = i->tableId;
    const QString key = i->key();
    const QString prop = _prop;
    framework::bindTo(
        this,
        framework::showConfirm(this, QStringLiteral("是否删除：") + passage + QStringLiteral("？"),
                               {.confirmButtonText = QStringLiteral("删除"),
                                .dialogType = framework::DialogType::error}),
        [this, scoringId, key, prop, passage](std::optional<bool> confirmed) {
            if (!confirmed.value_or(false)) return;
            const Stamp asked = stamp();
            framework::bindTo(
                this, _services.scoring->scoringInputDelete(scoringId, passage),
                [this, asked, key, prop, passage](const DwdScoringManual&) {
                    if (isCurrent(asked)) {
                        if (auto* i = itemByKey(prop, key)) i->inputs.removeOne(passage);
                        rebuildDimensions();
                    }
                    framework::Application::toast(QStringLiteral("删除成功"));
                },
                QStringLiteral("Deleting a saved passage"));
        },
        QStringLiteral("Asking before deleting a passage"));
}

void ScoringBench::save(int dim, int item, const QString& passage) {
    if (_record.empi.isEmpty()) return;
    const auto& d = dimensions()[dim];
    const auto& i = d.items[item];
    DwdManualUpdateRequest request{.empi = _record.empi,
                                   .jsonId = kBenchJsonId,
                                   .flowType = kBenchFlowType,
                                   .tableId = _record.tableId,
                                   .tableType = _record.tableType,
                                   .tableProp = _record.tableProp,
                                   .dimIndex = d.dimIndex,
                                   .itemIndex = i.itemIndex,
                                   .input = passage,
                                   .output = i.text,
                                   .score = i.result};
    const Stamp asked = stamp();
    const double result = i.result;
    const double score = i.score;
    const QString prop = _prop;
    const QString key = i.key();
    framework::bindTo(
        this, _services.api->recordScoring(std::move(request)),
        [this, asked, result, score, prop, key](const DwdScoringManual& saved) {
            // The saved scoring is the handle a passage is deleted by: without it a passage saved
            // on an item scored for the first time could not be deleted before a reload.
            if (isCurrent(asked)) {
                if (auto* item = itemByKey(prop, key)) item->tableId = saved.id;
                if (isFinished()) checkSwitchFinishTask();
            }
            framework::Application::toast(result > 0 ? QStringLiteral("已保存 +") + realText(score)
                                                     : QStringLiteral("已保存 不加分"));
        },
        QStringLiteral("Saving a verdict"));
}

void ScoringBench::checkSwitchFinishTask() {
    const Stamp asked = stamp();
    framework::bindTo(
        this, _services.api->recordScoringListSimple(listRequest(QString())),
        [this, asked](const QList<DwdScoringManualSimple>& reply) {
            if (reply.isEmpty() || !isCurrent(asked)) return;
            QSet<QString> scored;
            for (const auto& s : reply) scored.insert(s.key());
            for (const auto& [prop, dims] : _config.entries()) {
                if (prop != QLatin1String("chiefComplaint") && prop != QLatin1String("hisPresent"))
                    continue;
                for (const auto& d : dims) {
                    for (const auto& i : d.items) {
                        if (!scored.contains(itemKeyIn(i.prop, i.dimIndex, i.itemIndex))) return;
                    }
                }
            }
            const qint64 task = _services.store->taskId();
            if (task == -1 || _finishedTasks.contains(task)) return;
            _finishedTasks.insert(task);
            framework::bindTo(
                this, _services.taskBoards->finishTaskBoard(task), [](qint64) {},
                QStringLiteral("Finishing the scoring task"));
        },
        QStringLiteral("Checking the record's scorings"));
}

}  // namespace client
