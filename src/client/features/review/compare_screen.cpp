#include "client/features/review/compare_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <cmath>

#include "client/data/compare_api.h"
#include "client/data/tagging_api.h"
#include "client/features/review/components/completions_card.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/network/wss/train_net.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/platform/text_input_box.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/stores/auth_store.h"
#include "framework/utils/str_format.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"
#include "framework/widgets/text_fields.h"

namespace client {

namespace {

// A guess until a card is measured: its collapsed texts and the counts.
constexpr int kCompletionCardEstimate = 300;

const QString kTrainEvent =
    framework::EventType::onSocketMsg + QString::number(framework::gateway::kTrainNode);

QLabel* sectionLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setContentsMargins(0, 10, 0, 5);
    return label;
}

void clearCompareColumn(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
}

}  // namespace

CompareScreen::CompareScreen(qint64 tableId, qint64 tableType, Services services, QWidget* parent)
    : QWidget(parent),
      _tableId(tableId),
      _tableType(tableType),
      _services(std::move(services)),
      _temperature(new framework::TextEditingController({}, this)),
      _systemPrompt(new framework::TextEditingController({}, this)),
      _side(new QWidget),
      _sideColumn(new QVBoxLayout),
      _buildButton(
          new framework::TextElevatedButton(QStringLiteral("开始构建"), [this] { startBuild(); })),
      _progressLabel(new QLabel),
      _completionsArea(new QStackedWidget),
      _grid(new framework::VirtualMasonryGrid(500, 20)),
      _cards(new framework::KeyedCards(framework::KeyedCards::madePerEntry(
                                           [this](const framework::KeyedCards::Entry& entry) {
                                               return completionCard(entry.source);
                                           },
                                           kCompletionCardEstimate),
                                       this)),
      _paginator(new framework::Paginator) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    // Opened over its list without the sidebar: the arrow is the way back.
    auto* bar = new framework::PageAppBar(QStringLiteral("比对"));
    bar->showBackWhenPoppable();
    page->addWidget(bar);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    page->addLayout(row, 1);

    auto* sideLayout = new QVBoxLayout(_side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto* sideScroll = new QScrollArea;
    sideScroll->setWidgetResizable(true);
    sideScroll->setFrameShape(QFrame::NoFrame);
    sideScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* sideContent = new QWidget;
    sideContent->setLayout(_sideColumn);
    _sideColumn->setContentsMargins(0, 0, 0, 0);
    _sideColumn->setSpacing(0);
    sideScroll->setWidget(sideContent);
    sideLayout->addWidget(sideScroll, 1);
    auto* control = new QHBoxLayout;
    control->addStretch();
    control->addWidget(_buildButton);
    control->addWidget(_progressLabel);
    control->addStretch();
    sideLayout->addLayout(control);
    row->addWidget(_side);

    auto* area = new QVBoxLayout;
    _completionsArea->addWidget(new framework::Empty(QStringLiteral("暂无数据")));
    _grid->setDelegate(_cards);
    _grid->setModel(_cards);
    auto* gridBox = new QWidget;
    auto* gridColumn = new QVBoxLayout(gridBox);
    gridColumn->setContentsMargins(0, 10, 10, 10);
    gridColumn->addWidget(_grid);
    _completionsArea->addWidget(gridBox);
    area->addWidget(_completionsArea, 1);
    _paginator->setFixedHeight(48);
    area->addWidget(_paginator);
    row->addLayout(area, 1);

    connect(_paginator, &framework::Paginator::pageChanged, this,
            [this](int index) { loadCompletions(index + 1, true); });

    _listener = framework::Application::on(
        kTrainEvent,
        [this](const QVariant& v) {
            if (const auto* frame = framework::socketDataIn(v)) onMessageReceived(*frame);
        },
        true);

    showDatasets();
    showCompletions();
    showBuildControl();
    // After the first frame, as the page's loads are.
    QTimer::singleShot(0, this, [this] { loadDatasets(); });
}

CompareScreen::~CompareScreen() { framework::Application::off(kTrainEvent, _listener); }

int CompareScreen::sideWidth() const {
    const QWidget* top = window();
    const double width = top && top->width() > 0 ? top->width() : 1280;
    return int(framework::Config::calcSideWidth(width, 0.4, 400));
}

void CompareScreen::loadDatasets() {
    _recordsTplId = _services.auth->jsons().value(QStringLiteral("records"), -1);
    framework::bindTo(
        this, _services.compare->queryCompareDatasets(_recordsTplId),
        [this](const QList<models::CompareDatasetNodeData>& datasets) {
            _datasets = datasets;
            showDatasets();
        },
        QStringLiteral("Failed to load compare datasets"));
}

void CompareScreen::selectDataset(int index) {
    if (index < 0 || index >= _datasets.size()) return;
    const models::CompareDatasetNodeData dataset = _datasets[index];
    const quint64 generation = ++_generation;
    if (_completions) _completions->clear();
    _selectedDataset = dataset;
    showDatasets();
    showCompletions();
    showBuildControl();
    loadCompletions(1, false);
    framework::bindTo(
        this, _services.compare->queryCompareData(_recordsTplId, dataset.nodeId),
        [this, generation](const framework::CompareChatData& settings) {
            if (generation != _generation) return;
            _systemPrompt->setText(settings.systemPrompt);
            _temperature->setText(framework::decimalText(settings.temperature));
            _settings = settings;
            _modelFlags = QList<bool>(settings.models.size(), false);
            showDatasets();
            showBuildControl();
        },
        QStringLiteral("Loading the comparison settings"));
}

void CompareScreen::loadCompletions(qint64 page, bool logFailure) {
    if (!_selectedDataset) return;
    const quint64 generation = _generation;
    framework::bindTo(
        this,
        _services.tagging->queryCompletions(_selectedDataset->code, page, _tableId, _tableType),
        [this, generation](const framework::PageResult<models::DwdGptCompletions>& result) {
            if (generation != _generation) return;
            _completions = result;
            showCompletions();
        },
        logFailure ? QStringLiteral("Failed to load completions")
                   : QStringLiteral("Loading the completions"));
}

void CompareScreen::showDatasets() {
    const int w = sideWidth();
    _side->setFixedWidth(w);
    // The dataset pressed from the keyboard keeps the focus on its new entry.
    int focusedDataset = -1;
    for (int i = 0; i < _sideColumn->count(); ++i) {
        QWidget* old = _sideColumn->itemAt(i)->widget();
        if (old && old->hasFocus() && old->objectName() == QLatin1String("dataset"))
            focusedDataset = old->property("datasetIndex").toInt();
    }
    clearCompareColumn(_sideColumn);
    _modelChecks.clear();
    QList<QWidget*> tabOrder;
    if (_datasets.isEmpty()) {
        _sideColumn->addWidget(new framework::Empty(QStringLiteral("暂无数据")));
    }
    for (int i = 0; i < _datasets.size(); ++i) {
        const auto& d = _datasets[i];
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(d.text);
        title->setStyleSheet(QStringLiteral("font-size: 18px;"));
        title->setTextFormat(Qt::PlainText);
        column->addWidget(title);
        column->addWidget(new QLabel(d.code));
        auto* entry = new framework::CommonContainer(
            body, -1, {.selected = _selectedDataset && _selectedDataset->nodeId == d.nodeId});
        auto* tap = new QPushButton;
        tap->setFlat(true);
        tap->setLayout(new QVBoxLayout);
        // The focus ring runs two pixels inside the button's edge: the entry leaves it showing.
        tap->layout()->setContentsMargins(2, 2, 2, 2);
        tap->layout()->addWidget(entry);
        tap->setMinimumHeight(entry->sizeHint().height() + 4);
        tap->setObjectName(QStringLiteral("dataset"));
        tap->setProperty("datasetIndex", i);
        connect(tap, &QPushButton::clicked, this, [this, i] { selectDataset(i); });
        _sideColumn->addWidget(tap);
        _sideColumn->addSpacing(5);
        tabOrder.append(tap);
        if (i == focusedDataset) {
            tap->show();  // a hidden widget takes no focus
            tap->setFocus(Qt::OtherFocusReason);
        }
    }
    if (_settings) {
        _sideColumn->addWidget(sectionLabel(QStringLiteral("选择模型（可多选）：")));
        for (int i = 0; i < _settings->models.size(); ++i) {
            auto* check = new QCheckBox(_settings->models[i]);
            check->setChecked(_modelFlags.value(i));
            connect(check, &QCheckBox::toggled, this, [this, i](bool on) {
                if (i < _modelFlags.size()) _modelFlags[i] = on;
            });
            _modelChecks.append(check);
            _sideColumn->addWidget(check);
            tabOrder.append(check);
        }
        _sideColumn->addWidget(sectionLabel(QStringLiteral("温度（0-1）：")));
        auto* temperature =
            new framework::OutlineTextField(QStringLiteral("温度"), 1, _temperature);
        temperature->setMaximumWidth(w);
        _sideColumn->addWidget(temperature);
        tabOrder.append(temperature->input()->editor());
        _sideColumn->addWidget(sectionLabel(QStringLiteral("系统提示语：")));
        auto* prompt = new framework::OutlineTextField(QStringLiteral("系统提示语"), std::nullopt,
                                                       _systemPrompt);
        prompt->setMaximumWidth(w);
        _sideColumn->addWidget(prompt);
        tabOrder.append(prompt->input()->editor());
    }
    _sideColumn->addStretch();
    // Made after the rest of the page, the column would come last in the Tab order: it goes
    // back between the app bar and the build button, in reading order.
    QWidget* previous = _sideColumn->parentWidget();
    for (QWidget* next : tabOrder) {
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, _buildButton);
}

void CompareScreen::showCompletions() {
    const bool empty = !_completions || !_completions->result || _completions->result->isEmpty();
    _completionsArea->setCurrentIndex(empty ? 0 : 1);
    _paginator->setTotal(_completions ? _completions->page.total : 0,
                         _completions ? _completions->page.size : 9);
    if (_completions)
        _paginator->setCurrentPage(int(std::max<qint64>(1, _completions->page.current) - 1));
    // A new page or dataset: every card is made again from its record.
    ++_cardsRevision;
    QList<framework::KeyedCards::Entry> entries;
    if (!empty) {
        for (qsizetype i = 0; i < _completions->result->size(); ++i) {
            entries.append({QString::number((*_completions->result)[i].id), _cardsRevision, 0, i});
        }
    }
    _cards->setEntries(std::move(entries));
}

QWidget* CompareScreen::completionCard(qsizetype index) {
    const models::DwdGptCompletions& c = (*_completions->result)[index];
    const QString title = _selectedDataset ? _selectedDataset->text : QString();
    auto* card = new CompletionsCard(title, c, _services.users);
    auto* panel = new framework::CommonContainer(
        card, -1, {.selected = _selectedCompletion && *_selectedCompletion == c.id});
    const qint64 id = c.id;
    connect(card, &CompletionsCard::tapped, this, [this, id] { selectCompletion(id); });
    // The card is dropped when it leaves the view: what it changed stays in the page.
    connect(card, &CompletionsCard::changed, this, [this, card, index, id] {
        if (_completions && _completions->result && index < _completions->result->size() &&
            (*_completions->result)[index].id == id) {
            (*_completions->result)[index] = card->completion();
        }
    });
    return panel;
}

void CompareScreen::selectCompletion(qint64 id) {
    const std::optional<qint64> before = _selectedCompletion;
    _selectedCompletion = id;
    // Only the cards whose frame changes are made again.
    for (const std::optional<qint64>& changed : {before, std::optional<qint64>(id)}) {
        if (changed) _cards->touch(_grid->itemOfKey(QString::number(*changed)));
    }
}

void CompareScreen::showBuildControl() {
    const bool idle = !_progress || !_selectedDataset ||
                      _progress->nodeId != _selectedDataset->nodeId ||
                      _progress->success + _progress->fail == _progress->total;
    _buildButton->setVisible(_settings && idle);
    _progressLabel->setVisible(_settings && !idle);
    if (_progress) {
        _progressLabel->setText(QStringLiteral("正在构建：%1/%2 失败%3个")
                                    .arg(_progress->success + _progress->fail)
                                    .arg(_progress->total)
                                    .arg(_progress->fail));
    }
}

void CompareScreen::startBuild() {
    if (!_settings || !_selectedDataset) return;
    const QString prompt = _systemPrompt->text();
    if (prompt.isEmpty()) {
        framework::Application::toast(QStringLiteral("请输入系统提示语"));
        return;
    }
    bool number = false;
    const double temperature = _temperature->text().toDouble(&number);
    // "nan" and "inf" read as numbers but are no temperature.
    if (_temperature->text().isEmpty() || !number || !std::isfinite(temperature)) {
        framework::Application::toast(QStringLiteral("请输入模型温度：0-1"));
        return;
    }
    if (temperature < 0 || temperature > 1) {
        framework::Application::toast(QStringLiteral("模型温度范围0-1"));
        return;
    }
    QList<QString> models;
    for (int i = 0; i < _settings->models.size(); ++i) {
        if (_modelFlags.value(i)) models.append(_settings->models[i]);
    }
    if (models.isEmpty()) {
        framework::Application::toast(QStringLiteral("请选择模型"));
        return;
    }
    const framework::CompareChatData data({.models = models,
                                           .systemPrompt = prompt,
                                           .tableId = _tableId,
                                           .targetNodeId = _selectedDataset->nodeId,
                                           .temperature = temperature});
    const QString text = QString::fromStdString(data.toJson().dump());
    framework::bindTo(
        this, _services.train->start(int(_recordsTplId), text), [] {},
        QStringLiteral("Starting a comparison build"));
}

void CompareScreen::onMessageReceived(const framework::SocketData& frame) {
    if (!frame.data.is_object() || frame.data.empty()) return;
    framework::Json map = frame.data;
    const bool namedId =
        map.contains("id") && map["id"].is_string() &&
        !framework::json::utf8Text(map["id"].get<std::string>()).trimmed().isEmpty();
    if (!namedId) map["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    if (!map.contains("type") || !map["type"].is_number() || map["type"].get<double>() != 406) {
        return;
    }
    try {
        _progress = models::PipelineProcessMessage::fromJson(map);
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    showBuildControl();
    if (_progress->success + _progress->fail == _progress->total && _selectedDataset) {
        loadCompletions(1, false);
    }
}

}  // namespace client
