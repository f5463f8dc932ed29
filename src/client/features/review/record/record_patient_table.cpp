#include "client/features/review/record/record_patient_table.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/data/stores/research_store.h"
#include "client/features/review/record/dataflow_filter.h"
#include "client/features/review/record/record_list_cards.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

namespace {

QScrollArea* gridArea() {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

// A fresh grid of at most 800-wide columns for one page's cards.
framework::MasonryGrid* freshGrid(QScrollArea* area) {
    auto* content = new QWidget;
    auto* grid = new framework::MasonryGrid(800, 20, content);
    grid->setContentsMargins(0, 10, 10, 10);
    area->setWidget(content);
    return grid;
}

QCoro::Task<std::optional<models::AdsPatientDetail>> detailOrNone(std::shared_ptr<ResearchApi> api,
                                                                  QString empi, qint64 id) {
    try {
        QCoro::Task<models::AdsPatientDetail> load = api->patientDetail(empi, id);
        co_return co_await std::move(load);
    } catch (const std::exception&) {
        co_return std::nullopt;  // reported by the client's error hook
    }
}

template <class T>
void setPager(framework::Paginator* pager, const std::optional<framework::PageResult<T>>& page) {
    if (!page) return;
    pager->setTotal(page->page.total, page->page.size);
    pager->setCurrentPage(int(std::max<qint64>(1, page->page.current) - 1));
}

}  // namespace

RecordPatientTable::RecordPatientTable(std::shared_ptr<ResearchStore> research,
                                       std::shared_ptr<ResearchApi> api, QWidget* parent)
    : QWidget(parent),
      _research(std::move(research)),
      _api(std::move(api)),
      _tabs(new QTabBar),
      _keyword(new QLineEdit),
      _filter(nullptr),
      _admissionStack(new QStackedWidget),
      _admissionGrid(gridArea()),
      _admissionPager(new framework::Paginator),
      _patientStack(new QStackedWidget),
      _patientGrid(gridArea()),
      _patientPager(new framework::Paginator) {
    _tabs->addTab(QStringLiteral("住院病历"));
    _tabs->addTab(QStringLiteral("所有病人"));
    auto* pages = new QStackedWidget;

    auto* admissions = new QWidget;
    auto* aColumn = new QVBoxLayout(admissions);
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch();
    _keyword->setFixedWidth(200);
    _keyword->setFrame(false);
    _keyword->setPlaceholderText(QStringLiteral("输入关键词..."));
    searchRow->addWidget(_keyword);
    auto* search = new QPushButton(QStringLiteral("搜索"));
    auto* random = new QPushButton(QStringLiteral("随机50条"));
    search->setObjectName(QStringLiteral("admissionSearch"));
    random->setObjectName(QStringLiteral("admissionRandom"));
    searchRow->addWidget(search);
    searchRow->addWidget(random);
    searchRow->addStretch();
    aColumn->addLayout(searchRow);
    _admissionStack->addWidget(new framework::Empty(QStringLiteral("暂无病历")));
    _admissionStack->addWidget(_admissionGrid);
    aColumn->addWidget(_admissionStack, 1);
    _admissionPager->setFixedHeight(48);
    aColumn->addWidget(_admissionPager);
    pages->addWidget(admissions);

    auto* patients = new QWidget;
    auto* pColumn = new QVBoxLayout(patients);
    _filter = new DataflowFilter(_research, [this] { queryPatientPage(1); });
    pColumn->addWidget(_filter);
    pColumn->addSpacing(10);
    _patientStack->addWidget(new framework::Empty(QStringLiteral("暂无病人")));
    _patientStack->addWidget(_patientGrid);
    pColumn->addWidget(_patientStack, 1);
    _patientPager->setFixedHeight(48);
    pColumn->addWidget(_patientPager);
    pages->addWidget(patients);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_tabs);
    column->addWidget(pages, 1);
    connect(_tabs, &QTabBar::currentChanged, pages, &QStackedWidget::setCurrentIndex);
    connect(search, &QPushButton::clicked, this, [this] { queryAdmissionPage(1); });
    connect(_keyword, &QLineEdit::returnPressed, this, [this] { queryAdmissionPage(1); });
    connect(random, &QPushButton::clicked, this, &RecordPatientTable::randomAdmissions);
    connect(_admissionPager, &framework::Paginator::pageChanged, this,
            [this](int index) { queryAdmissionPage(index + 1); });
    connect(_patientPager, &framework::Paginator::pageChanged, this,
            [this](int index) { queryPatientPage(index + 1); });
    showAdmissions();
    showPatients();

    // After the first frame: both tabs' first pages, then the first admission.
    QTimer::singleShot(0, this, [this] {
        queryPatientPage(1);
        framework::bindTo(
            this, _api->queryAdmissionPage(1),
            [this](const framework::PageResult<models::OdsPatientAdmission>& page) {
                _admissions = page;
                showAdmissions();
                if (page.result && !page.result->isEmpty()) {
                    open(page.result->first().empi, page.result->first().id);
                }
            },
            QStringLiteral("Loading the admissions"));
    });
}

int RecordPatientTable::admissionView() const { return _admissionStack->currentIndex(); }
int RecordPatientTable::patientView() const { return _patientStack->currentIndex(); }

void RecordPatientTable::queryPatientPage(qint64 page) {
    AdsPatientPageQuery query{
        .sort = QStringLiteral("score"), .order = QStringLiteral("desc"), .min = 0, .max = 100};
    if (const auto& stored = _research->adsPatientPageQuery()) {
        query.sort = stored->sort;
        query.order = stored->order;
        query.name = stored->name;
        query.min = stored->min;
        query.max = stored->max;
    }
    query.between = QStringLiteral("score");
    query.size = 20;
    query.current = page;
    framework::bindTo(
        this, _api->queryPatientPage(query),
        [this](const framework::PageResult<models::AdsPatientInfo>& result) {
            _patients = result;
            showPatients();
        },
        QStringLiteral("Loading the patients"));
}

void RecordPatientTable::queryAdmissionPage(qint64 page) {
    framework::bindTo(
        this, _api->queryAdmissionPage(page, false, false, true, _keyword->text()),
        [this](const framework::PageResult<models::OdsPatientAdmission>& result) {
            _admissions = result;
            showAdmissions();
        },
        QStringLiteral("Loading the admissions"));
}

void RecordPatientTable::randomAdmissions() {
    framework::bindTo(
        this, _api->randomAdmissionPage(_keyword->text()),
        [this](const QList<models::OdsPatientAdmission>& list) {
            framework::PageResult<models::OdsPatientAdmission> page;
            page.page = {.size = 50, .total = 1, .current = 1};
            page.result = list;
            _admissions = page;
            showAdmissions();
        },
        QStringLiteral("Loading random admissions"));
}

void RecordPatientTable::open(const QString& empi, qint64 admissionId) {
    const quint64 opening = ++_opening;
    _research->setLoading(true);
    framework::bindTo(
        this, detailOrNone(_api, empi, admissionId),
        [this, opening](const std::optional<models::AdsPatientDetail>& detail) {
            if (opening != _opening) return;  // a later selection owns the pane
            _research->setLoading(false);
            if (detail) _research->setAdsPatientDetailTmp(*detail);
        },
        QStringLiteral("Opening a record"));
}

void RecordPatientTable::showAdmissions() {
    const bool empty = !_admissions || !_admissions->result || _admissions->result->isEmpty();
    _admissionStack->setCurrentIndex(empty ? 0 : 1);
    _admissionPager->setVisible(!empty);
    setPager(_admissionPager, _admissions);
    framework::MasonryGrid* grid = freshGrid(_admissionGrid);
    if (empty) return;
    for (const auto& a : *_admissions->result) {
        grid->addWidget(new AdmissionTaskView(
            a, _research, [this](qint64 id, const QString& empi) { open(empi, id); }));
    }
}

void RecordPatientTable::showPatients() {
    const bool empty = !_patients || !_patients->result || _patients->result->isEmpty();
    _patientStack->setCurrentIndex(empty ? 0 : 1);
    _patientPager->setVisible(!empty);
    setPager(_patientPager, _patients);
    framework::MasonryGrid* grid = freshGrid(_patientGrid);
    if (empty) return;
    for (const auto& p : *_patients->result) {
        grid->addWidget(
            new PatientInfoView(p, _research, [this](const QString& empi) { open(empi, -1); }));
    }
}

}  // namespace client
