#include "agent/dataset/data_row_screen.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include "agent/dataset/message/dataset_bubble.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/page_app_bar.h"
#include "models/api/dataset_api.h"
#include "models/api/rag_api.h"
#include "models/dataset/dataset_message.h"

namespace agent {

namespace {

QWidget* bubbleOf(const QString& text, bool question) {
    QLabel* label = bubbleText(text);
    label->setObjectName(question ? QStringLiteral("dataRowQuestion")
                                  : QStringLiteral("dataRowAnswer"));
    if (question) {
        label->setStyleSheet(QStringLiteral("color:white;"));
        return new framework::UserContainer(label);
    }
    return new framework::AssistantContainer(label);
}

}  // namespace

DataRowScreen::DataRowScreen(qint64 datasetId, std::shared_ptr<models::DatasetApi> datasetApi,
                             std::shared_ptr<models::RagApi> ragApi, QWidget* parent)
    : QWidget(parent),
      _datasetId(datasetId),
      _datasetApi(std::move(datasetApi)),
      _ragApi(std::move(ragApi)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    auto* add = new QPushButton(QStringLiteral("添加数据"), this);
    add->setObjectName(QStringLiteral("dataRowAdd"));
    connect(add, &QPushButton::clicked, this, [this] {
        framework::Application::emit(
            framework::EventType::routerPush,
            QStringLiteral("/dataset/detail/") + QString::number(_datasetId));
    });
    auto* refresh = new QPushButton(QStringLiteral("刷新"), this);
    refresh->setObjectName(QStringLiteral("dataRowRefresh"));
    connect(refresh, &QPushButton::clicked, this, [this] { loadPage(1); });
    auto* bar = new framework::PageAppBar(QStringLiteral("数据操控台"), {add, refresh}, this);
    bar->showBackWhenPoppable();
    _title = bar->title();
    _title->setObjectName(QStringLiteral("dataRowTitle"));
    column->addWidget(bar);

    _empty = new QLabel(QStringLiteral("暂无数据"), this);
    _empty->setObjectName(QStringLiteral("dataRowEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    column->addWidget(_empty, 1);

    _content = new QWidget(this);
    auto* contentColumn = new QVBoxLayout(_content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    _search = new QLineEdit(_content);
    _search->setPlaceholderText(QStringLiteral("输入关键词"));
    searchRow->addWidget(_search, 1);
    searchRow->addWidget(new QPushButton(QStringLiteral("检索"), _content));
    contentColumn->addLayout(searchRow);
    auto* scroll = new QScrollArea(_content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* rowsBox = new QWidget;
    _rows = new QVBoxLayout(rowsBox);
    _rows->addStretch(1);
    scroll->setWidget(rowsBox);
    contentColumn->addWidget(scroll, 1);
    _paginator = new framework::Paginator(framework::Paginator::Style::NumberedButtons, _content);
    connect(_paginator, &framework::Paginator::pageChanged, this,
            [this](int index) { loadPage(index + 1); });
    contentColumn->addWidget(_paginator, 0, Qt::AlignHCenter);
    column->addWidget(_content, 1);
    rebuild();
}

void DataRowScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_loaded) return;
    _loaded = true;
    QTimer::singleShot(0, this, [this] {
        if (!_datasetApi) return;
        framework::bindTo(
            this, _datasetApi->queryStudioDataset(_datasetId),
            [this](models::StudioDataset dataset) {
                _dataset = std::move(dataset);
                _title->setText(_dataset->name);
                loadPage(1);
            },
            QStringLiteral("dataset rows load"));
    });
}

void DataRowScreen::loadPage(qint64 page) {
    if (!_dataset || !_ragApi) return;
    framework::bindTo(
        this, _ragApi->queryChunkJsonlPage(page, _dataset->id),
        [this](framework::PageResult<models::DwdChunkJsonl> result) {
            _page = std::move(result);
            rebuild();
        },
        QStringLiteral("dataset rows page"));
}

void DataRowScreen::rebuild() {
    while (_rows->count() > 1) {
        QLayoutItem* item = _rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    const bool empty = !_page || _page->isEmpty();
    _empty->setVisible(empty);
    _content->setVisible(!empty);
    if (empty) return;
    int at = 0;
    for (const models::DwdChunkJsonl& row : *_page->result) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 4, 0, 4);
        if (row.type != models::EmbeddingChunk::kType) {
            auto* unknown = new QLabel(QStringLiteral("未知数据结构"), box);
            unknown->setObjectName(QStringLiteral("dataRowUnknown"));
            column->addWidget(unknown);
        } else {
            try {
                const models::EmbeddingChunk& chunk = row.message();
                if (chunk.output.isEmpty()) {
                    column->addLayout(bubbleRow(bubbleOf(chunk.input, false), false));
                } else {
                    column->addLayout(bubbleRow(bubbleOf(chunk.input, true), true));
                    column->addLayout(bubbleRow(bubbleOf(chunk.output, false), false));
                }
            } catch (const framework::JsonDecodeError&) {
                column->addWidget(new QLabel(QStringLiteral("未知数据结构"), box));
            }
        }
        _rows->insertWidget(at++, box);
    }
    _paginator->setTotal(_page->page.total, _page->page.size);
    _paginator->setCurrentPage(static_cast<int>(_page->page.current - 1));
}

}  // namespace agent
