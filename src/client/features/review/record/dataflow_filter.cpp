#include "client/features/review/record/dataflow_filter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "client/data/stores/research_store.h"

namespace client {

namespace {

constexpr double kRangeLow = 0.0;
constexpr double kRangeHigh = 100.0;

void fill(QComboBox* menu, const QList<RangeItem>& items) {
    for (const RangeItem& item : items) menu->addItem(item.label, item.key);
}

}  // namespace

const QList<RangeItem>& DataflowFilter::rangeItems() {
    static const QList<RangeItem> items = {
        {QStringLiteral("score"), QStringLiteral("完整度")},
        {QStringLiteral("inquiryCount"), QStringLiteral("问诊条数")},
        {QStringLiteral("manualScore"), QStringLiteral("评分条数")},
        {QStringLiteral("stars"), QStringLiteral("专家标星")},
        {QStringLiteral("admissionCount"), QStringLiteral("住院次数")},
        {QStringLiteral("recordCount"), QStringLiteral("门诊次数")},
        {QStringLiteral("age"), QStringLiteral("年龄")},
    };
    return items;
}

const QList<RangeItem>& DataflowFilter::orderItems() {
    static const QList<RangeItem> items = {{QStringLiteral("desc"), QStringLiteral("倒序")},
                                           {QStringLiteral("asc"), QStringLiteral("正序")}};
    return items;
}

DataflowFilter::DataflowFilter(std::shared_ptr<ResearchStore> research,
                               std::function<void()> onFilter, QWidget* parent)
    : QWidget(parent),
      _research(std::move(research)),
      _onFilter(std::move(onFilter)),
      _sort(new QComboBox),
      _order(new QComboBox),
      _keyword(new QLineEdit),
      _search(new QPushButton(QStringLiteral("搜索"))) {
    setFixedHeight(60);
    fill(_sort, rangeItems());
    fill(_order, orderItems());
    _sort->setFixedWidth(150);
    _order->setFixedWidth(100);
    _keyword->setFrame(false);
    _keyword->setPlaceholderText(QStringLiteral("输入关键词..."));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 0, 0);
    row->addWidget(_sort);
    row->addWidget(_order);
    row->addWidget(_keyword, 1);
    row->addWidget(_search);
    connect(_search, &QPushButton::clicked, this, &DataflowFilter::search);
    connect(_keyword, &QLineEdit::returnPressed, this, &DataflowFilter::search);
}

void DataflowFilter::search() {
    AdsPatientPageQuery query{.size = 10,
                              .current = 1,
                              .sort = _sort->currentData().toString(),
                              .order = _order->currentData().toString(),
                              .name = _keyword->text(),
                              .min = std::max<qint64>(0, qint64(kRangeLow)),
                              .max = std::min<qint64>(100, qint64(kRangeHigh)),
                              .between = QStringLiteral("score")};
    _research->setAdsPatientPageQuery(std::move(query));
    if (_onFilter) _onFilter();
}

}  // namespace client
