#include "widgets/editor/nav_flow_editor.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "framework/components/nav_content_item_card.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/back_arrow_button.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/item_config_api.h"
#include "widgets/card/nav_item_cards.h"

namespace widgets {

namespace {

constexpr int kResourceWidth = 340;

// The reply, or none after logging the failure: a failed query leaves its placeholder.
template <class T>
QCoro::Task<std::optional<T>> orUncaught(QCoro::Task<T> query) {
    try {
        co_return co_await std::move(query);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Uncaught error" << e.what();
    } catch (...) {
        qWarning().noquote() << "Uncaught error";
    }
    co_return std::nullopt;
}

QFrame* hairline() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return line;
}

QPushButton* inertButton(const QString& icon, const QString& text) {
    auto* button = new QPushButton(framework::kitIcon(icon, QColor(0x43, 0x8A, 0xFF), 18), text);
    button->setFlat(true);
    return button;
}

QWidget* headerRow(const QString& icon, const QString& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 4, 4, 4);
    if (!icon.isEmpty()) {
        auto* mark = new QLabel;
        mark->setPixmap(framework::kitIconPixmap(icon, Qt::gray, 18));
        layout->addWidget(mark);
    }
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("editorHeader"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label, 1);
    layout->addWidget(inertButton(QStringLiteral("cancel"), QStringLiteral("删除")));
    return row;
}

// A wrapping row of cards that asks for the height its runs take at its width, which a scroll
// area's column does not do by itself.
class CardRow : public QWidget {
protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int needed = layout()->heightForWidth(width());
        if (needed != minimumHeight()) setMinimumHeight(needed);
    }
};

QScrollArea* framedScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::StyledPanel);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace

NavFlowEditor::NavFlowEditor(std::shared_ptr<models::ItemConfigApi> api, qint64 navId,
                             qint64 productLine, QWidget* parent)
    : QWidget(parent),
      _navId(navId),
      _productLine(productLine),
      _api(std::move(api)),
      _layout(new QVBoxLayout(this)) {
    auto* titleBar = new QWidget(this);
    auto* title = new QHBoxLayout(titleBar);
    title->addWidget(new framework::BackArrowButton(titleBar));
    auto* heading = new QLabel(QStringLiteral("编辑"));
    QFont big = heading->font();
    big.setPixelSize(18);
    big.setBold(true);
    heading->setFont(big);
    title->addWidget(heading, 1);
    title->addWidget(inertButton(QStringLiteral("note_add"), QStringLiteral("新增分组")));
    title->addWidget(inertButton(QStringLiteral("fact_check"), QStringLiteral("提审")));
    _layout->addWidget(titleBar);
    rebuild();

    QTimer::singleShot(0, this, [this] {
        framework::bindTo(
            this, orUncaught(_api->queryConfigResources(_productLine)),
            [this](std::optional<QList<framework::NavCategory>> categories) {
                if (!categories) return;
                _categories = std::move(*categories);
                rebuild();
            },
            QStringLiteral("flow editor resources"));
        framework::bindTo(
            this,
            [](QCoro::Task<models::engine::NavFlowInfo> query)
                -> QCoro::Task<std::optional<models::engine::NavFlowInfo>> {
                std::optional<models::engine::NavFlowInfo> flow =
                    co_await orUncaught(std::move(query));
                if (!flow) co_return flow;
                try {
                    flow->parseCategories();
                } catch (const std::exception& e) {
                    qWarning().noquote() << "Uncaught error" << e.what();
                    co_return std::nullopt;
                }
                co_return flow;
            }(_api->queryNavJsonInfo(_navId)),
            [this](std::optional<models::engine::NavFlowInfo> flow) {
                if (!flow) return;
                qDebug().noquote()
                    << "queryNavJsonInfo: " + QString::fromStdString(flow->toJson().dump());
                _flow = std::move(flow);
                rebuild();
            },
            QStringLiteral("flow editor flow"));
    });
}

NavFlowEditor::~NavFlowEditor() = default;

std::optional<qint64> NavFlowEditor::selectedNodeId() const {
    if (!_selected) return std::nullopt;
    return _selected->nodeId;
}

void NavFlowEditor::select(const models::BaseNodeData& node) {
    _selected = models::BaseNodeData();
    _selected->text = node.text;
    _selected->nodeId = node.nodeId;
    _selected->nodeType = node.nodeType;
    rebuild();
}

void NavFlowEditor::clearSelection() {
    _selected.reset();
    rebuild();
}

void NavFlowEditor::rebuild() {
    if (_body) {
        _body->setParent(nullptr);
        _body->deleteLater();
    }
    _body = new QWidget(this);
    auto* row = new QHBoxLayout(_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(framedScroll(buildFlowPanel()), 1);
    QScrollArea* resources = framedScroll(buildResourcePanel());
    resources->setFixedWidth(kResourceWidth);
    row->addWidget(resources);
    _layout->addWidget(_body, 1);
}

QWidget* NavFlowEditor::buildFlowPanel() {
    if (!_flow) return new framework::Empty(QStringLiteral("暂无数据"));
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("flowPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setAlignment(Qt::AlignTop);
    const bool none = !_selected;
    for (const models::NavCategoryNodeData& group : _flow->categories) {
        column->addWidget(headerRow(QStringLiteral("calendar_month"), group.text));
        column->addWidget(hairline());
        auto* cards = new CardRow;
        cards->setObjectName(QStringLiteral("groupCards_%1").arg(group.nodeId));
        auto* flow = new framework::FlowLayout(0, 0, cards);
        for (const models::NodeRecord& member : group.contentNodes) {
            const bool chosen = _selected && _selected->nodeId == member->nodeId;
            NavItemCardOptions options{QStringLiteral("变更"), 300, 4, chosen, Qt::white};
            auto pick = [this, node = models::NodeRecord(member)] { select(*node); };
            if (auto* quiz = dynamic_cast<const models::NavQuizNodeData*>(member.get())) {
                flow->addWidget(new NavQuizItemCard(*quiz, pick, options));
            } else if (auto* tool = dynamic_cast<const models::NavToolsNodeData*>(member.get())) {
                flow->addWidget(new NavToolsItemCard(*tool, pick, options));
            }
            flow->addWidget(new PlaceholderCard([this] { clearSelection(); },
                                                {QStringLiteral("新增"), 300, 4, none, Qt::white}));
        }
        column->addWidget(cards);
    }
    return panel;
}

QWidget* NavFlowEditor::buildResourcePanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("resourcePanel"));
    auto* column = new QVBoxLayout(panel);
    column->setAlignment(Qt::AlignTop);
    if (_selected) {
        column->addWidget(headerRow(QString(), _selected->text));
        column->addWidget(hairline());
    }
    if (_categories.isEmpty()) {
        column->addWidget(new framework::Empty(QStringLiteral("暂无资源")));
        return panel;
    }
    for (const framework::NavCategory& category : _categories) {
        if (_selected && category.nodeType != _selected->nodeType) continue;
        for (const framework::NavContentNodeData& entry : category.list) {
            framework::NavContentItemCardOptions options;
            options.width = 300;
            options.margin = 4;
            options.bgColor = Qt::white;
            options.showButton = true;
            options.buttonText = _selected ? QStringLiteral("替换") : QStringLiteral("新增");
            options.onTap = [] {};
            column->addWidget(new framework::NavContentItemCard(entry, options));
        }
    }
    return panel;
}

}  // namespace widgets
