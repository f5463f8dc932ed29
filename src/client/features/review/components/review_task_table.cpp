#include "client/features/review/components/review_task_table.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/data/stores/clinical_review_store.h"
#include "framework/platform/data_grid/data_grid.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"

namespace client {

namespace {

constexpr qint64 kTaskPageSize = 20;

framework::DataGridColumn taskColumn(QString key, QString title, int width, bool fill) {
    framework::DataGridColumn c;
    c.key = std::move(key);
    c.title = std::move(title);
    c.width = width;
    c.fill = fill;
    return c;
}

QList<framework::DataGridColumn> taskColumns() {
    return {taskColumn(QStringLiteral("id"), QStringLiteral("ID"), 80, false),
            taskColumn(QStringLiteral("empi"), QStringLiteral("EMPI"), 120, false),
            taskColumn(QStringLiteral("dept"), QStringLiteral("科室"), 120, false),
            taskColumn(QStringLiteral("diagnosis"), QStringLiteral("诊断"), 160, true),
            taskColumn(QStringLiteral("chiefComplaint"), QStringLiteral("主诉"), 240, true),
            taskColumn(QStringLiteral("recordTime"), QStringLiteral("记录时间"), 150, false)};
}

QString dashIfEmpty(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

QCoro::Task<std::optional<models::AdsPatientDetail>> taskDetailOrNone(
    std::shared_ptr<ResearchApi> api, QString empi, qint64 id) {
    try {
        QCoro::Task<models::AdsPatientDetail> load = api->patientDetail(empi, id);
        co_return co_await std::move(load);
    } catch (const std::exception&) {
        co_return std::nullopt;  // reported by the client's error hook
    }
}

}  // namespace

ReviewTaskTable::ReviewTaskTable(Kind kind, std::shared_ptr<ClinicalReviewStore> store,
                                 std::shared_ptr<ResearchApi> api, QWidget* parent)
    : QWidget(parent),
      _kind(kind),
      _store(std::move(store)),
      _api(std::move(api)),
      _keyword(new QLineEdit),
      _search(new QPushButton(QStringLiteral("搜索"))),
      _grid(new framework::DataGrid),
      _pager(new framework::Paginator) {
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch();
    _keyword->setFixedWidth(200);
    _keyword->setPlaceholderText(QStringLiteral("输入关键词..."));
    searchRow->addWidget(_keyword);
    searchRow->addWidget(_search);
    auto* column = new QVBoxLayout(this);
    column->addLayout(searchRow);
    _grid->setRowHeight(40);
    column->addWidget(_grid, 1);
    _pager->setFixedHeight(48);
    column->addWidget(_pager);

    connect(_search, &QPushButton::clicked, this, [this] { queryPage(1); });
    connect(_keyword, &QLineEdit::returnPressed, this, [this] { queryPage(1); });
    connect(_pager, &framework::Paginator::pageChanged, this,
            [this](int index) { queryPage(index + 1); });
    connect(_grid, &framework::DataGrid::cellClicked, this,
            [this](int row, const QString&) { choose(row); });
    // Return on the current row chooses it for a keyboard user.
    connect(_grid, &framework::DataGrid::rowActivated, this, [this](int row) { choose(row); });
    show();
    QTimer::singleShot(0, this, [this] { queryPage(1); });
}

qint64 ReviewTaskTable::taskOf(const models::OdsPatientAdmission& admission, Kind kind) {
    for (const auto& board : admission.taskBoards.value_or(QList<models::TaskBoard>{})) {
        const bool matches =
            kind == Kind::dialogue ? board.type == 2 : board.type != 2 && board.type != 3;
        if (matches) return board.id;
    }
    return -1;
}

void ReviewTaskTable::queryPage(qint64 page) {
    const bool scoring = _kind == Kind::scoring;
    framework::bindTo(
        this, _api->queryAdmissionPage(page, scoring, !scoring, true, _keyword->text()),
        [this](const framework::PageResult<models::OdsPatientAdmission>& result) {
            _page = result;
            show();
        },
        QStringLiteral("Loading the review tasks"));
}

void ReviewTaskTable::choose(int row) {
    if (!_page || !_page->result || row < 0 || row >= _page->result->size()) return;
    const models::OdsPatientAdmission& admission = _page->result->at(row);
    _store->setTaskId(taskOf(admission, _kind));
    const quint64 choosing = ++_choosing;
    _store->setLoading(true);
    framework::bindTo(
        this, taskDetailOrNone(_api, admission.empi, admission.id),
        [this, choosing](const std::optional<models::AdsPatientDetail>& detail) {
            if (choosing != _choosing) return;  // a later choice owns the panel
            _store->setLoading(false);
            if (detail) _store->setAdsPatientDetailTmp(*detail);
        },
        QStringLiteral("Opening a review task"));
}

void ReviewTaskTable::show() {
    QList<framework::DataGridRow> rows;
    if (_page && _page->result) {
        for (const auto& a : *_page->result) {
            rows.append({QString::number(a.id), a.empi, dashIfEmpty(a.dept),
                         dashIfEmpty(a.diagnosis), dashIfEmpty(a.chiefComplaint),
                         a.recordTimeStr()});
        }
    }
    _grid->setContent(taskColumns(), rows);
    if (_page) {
        _pager->setTotal(_page->page.total, kTaskPageSize);
        _pager->setCurrentPage(int(std::max<qint64>(1, _page->page.current) - 1));
    }
}

}  // namespace client
