// The expert flows, template candidates and record fields of TemplateScreen's node cards.

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "agent/studio/template_edit_dialogs.h"
#include "agent/studio/template_screen.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "models/nodes/agent_node_data.h"

namespace agent {

namespace {

constexpr int kFlowCardWidth = 300;
constexpr qint64 kCandidateFlowType = 39;

QWidget* smallCard(QWidget* parent, QVBoxLayout** body) {
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("templateSmallCard"));
    card->setFixedWidth(kFlowCardWidth);
    card->setStyleSheet(
        QStringLiteral("#templateSmallCard{border:1px solid #E0E0E0;border-radius:8px;}"));
    *body = new QVBoxLayout(card);
    return card;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:#E0E0E0;"));
    return line;
}

framework::ElidedLabel* grey(const QString& text, int lines, QWidget* parent, const char* name) {
    auto* label = new framework::ElidedLabel(text, lines, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
    return label;
}

QWidget* wrapBox(QWidget* card, QBoxLayout* body) {
    auto* box = new QWidget(card);
    new framework::FlowLayout(10, 10, box);
    body->addWidget(box);
    return box;
}

QPushButton* smallButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    return button;
}

}  // namespace

QList<models::AgentFlowItemData>* TemplateScreen::flowsOf(int index) {
    if (index < 0 || index >= _nodes.size()) return nullptr;
    models::BaseNodeData& data = *_nodes[index].info;
    if (auto* workbench = dynamic_cast<models::WorkbenchNodeData*>(&data)) return &workbench->flows;
    if (auto* super = dynamic_cast<models::AgentSuperNodeData*>(&data)) return &super->flows;
    if (auto* group = dynamic_cast<models::AgentGroupNodeData*>(&data)) return &group->flows;
    return nullptr;
}

bool TemplateScreen::buildFlowRows(int index, QWidget* card, QBoxLayout* body) {
    models::BaseNodeData& data = *_nodes[index].info;
    QSet<qint64> deletable;
    qint64 sceneType = 0;
    qint64 itemType = 0;
    if (dynamic_cast<models::WorkbenchNodeData*>(&data)) {
        deletable = {4};
        sceneType = 3;
        itemType = 4;
    } else if (dynamic_cast<models::AgentSuperNodeData*>(&data)) {
        deletable = {3};
        sceneType = 4;
        itemType = 3;
    } else if (auto* group = dynamic_cast<models::AgentGroupNodeData*>(&data)) {
        deletable = {3, 4};
        sceneType = group->sceneType;
        itemType = 3;
    } else {
        return false;
    }
    const QList<models::AgentFlowItemData>& flows = *flowsOf(index);
    buildAgentFlows(index, card, body, flows, deletable);
    buildTemplates(index, card, body, flows, sceneType, itemType);
    return true;
}

void TemplateScreen::buildAgentFlows(int index, QWidget* card, QBoxLayout* body,
                                     const QList<models::AgentFlowItemData>& flows,
                                     const QSet<qint64>& deletable) {
    QWidget* box = wrapBox(card, body);
    const bool edit = canControl();
    for (int i = 0; i < flows.size(); ++i) {
        const models::AgentFlowItemData& flow = flows[i];
        QVBoxLayout* inner = nullptr;
        QWidget* item = smallCard(box, &inner);
        item->setProperty("flowName", flow.name);
        auto* head = new QHBoxLayout;
        if (!flow.icon.isEmpty()) {
            head->addWidget(new framework::CommonImageView(
                flow.icon, std::nullopt, std::nullopt, 20, 20, 0, framework::BoxFit::cover, item));
        }
        auto* name = new framework::ElidedLabel(flow.name, 1, item);
        name->setObjectName(QStringLiteral("templateFlowName"));
        name->setStyleSheet(QStringLiteral("font-weight:bold;"));
        head->addWidget(name, 1);
        if (edit) {
            QPushButton* change = smallButton(QStringLiteral("编辑"), "templateFlowEdit", item);
            connect(change, &QPushButton::clicked, this, [this, index, i] {
                QList<models::AgentFlowItemData>* list = flowsOf(index);
                if (!list || i >= list->size()) return;
                showFlowEditPopup(this, (*list)[i], [this, index] {
                    replaceCard(index);
                    updateNodes();
                });
            });
            head->addWidget(change);
            if (deletable.contains(flow.type)) {
                QPushButton* remove =
                    smallButton(QStringLiteral("删除"), "templateFlowDelete", item);
                remove->setStyleSheet(QStringLiteral("color:rgba(244,67,54,0.7);"));
                connect(remove, &QPushButton::clicked, this, [this, index, i] {
                    framework::bindTo(
                        this,
                        framework::showConfirm(this, QStringLiteral("确定删除该专家流程吗？")),
                        [this, index, i](std::optional<bool> answer) {
                            QList<models::AgentFlowItemData>* list = flowsOf(index);
                            if (!answer.value_or(false) || !list || i >= list->size()) return;
                            list->removeAt(i);
                            replaceCard(index);
                            updateNodes();
                        },
                        QStringLiteral("flow delete question"));
                });
                head->addWidget(remove);
            }
        }
        inner->addLayout(head);
        inner->addWidget(divider(item));
        inner->addWidget(grey(flow.prompt, 1, item, "templateFlowPrompt"));
        inner->addWidget(grey(flow.description, 1, item, "templateFlowDescription"));
        box->layout()->addWidget(item);
    }
}

void TemplateScreen::buildTemplates(int index, QWidget* card, QBoxLayout* body,
                                    const QList<models::AgentFlowItemData>& flows, qint64 sceneType,
                                    qint64 itemType) {
    if (_projectTemplates.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("暂无模板"), card);
        empty->setObjectName(QStringLiteral("templateCandidatesEmpty"));
        empty->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
        body->addWidget(empty);
        return;
    }
    QSet<QString> used;
    for (const models::AgentFlowItemData& flow : flows) {
        if (flow.type == itemType) {
            used.insert(QString::number(flow.jsonId) + u'_' + QString::number(flow.tmpId));
        }
    }
    QWidget* box = wrapBox(card, body);
    for (const models::StudioTemplate& candidate : std::as_const(_projectTemplates)) {
        if (candidate.type != sceneType || used.contains(candidate.flowId())) continue;
        QVBoxLayout* inner = nullptr;
        QWidget* item = smallCard(box, &inner);
        item->setProperty("candidateName", candidate.name);
        auto* head = new QHBoxLayout;
        auto* name = new framework::ElidedLabel(candidate.name, 1, item);
        name->setStyleSheet(QStringLiteral("font-weight:bold;"));
        head->addWidget(name, 1);
        if (canControl()) {
            QPushButton* add = smallButton(QStringLiteral("⊕"), "templateCandidateAdd", item);
            connect(add, &QPushButton::clicked, this, [this, index, candidate, itemType] {
                addCandidate(index, candidate, itemType);
            });
            head->addWidget(add);
        }
        inner->addLayout(head);
        inner->addWidget(divider(item));
        inner->addWidget(grey(candidate.description, 2, item, "templateCandidateDescription"));
        box->layout()->addWidget(item);
    }
}

void TemplateScreen::addCandidate(int index, const models::StudioTemplate& candidate,
                                  qint64 itemType) {
    QList<models::AgentFlowItemData>* flows = flowsOf(index);
    if (!flows) return;
    models::AgentFlowItemData flow;
    flow.tmpId = candidate.id;
    flow.id = 0;
    flow.jsonId = candidate.jsonId;
    flow.name = candidate.name;
    flow.alias = candidate.name;
    flow.icon = _services.defaultFlowIcon;
    flow.prompt = QStringLiteral("无提示语");
    flow.description = candidate.description;
    flow.type = itemType;
    flow.flowType = kCandidateFlowType;
    flows->append(std::move(flow));
    replaceCard(index);
    updateNodes();
}

void TemplateScreen::buildRecordProps(int index, QWidget* card, QBoxLayout* body,
                                      const QList<framework::OptionItem>& fields) {
    QWidget* box = wrapBox(card, body);
    const bool edit = canControl();
    auto fieldsOf = [this](int at) -> QList<framework::OptionItem>& {
        auto& node = dynamic_cast<models::DataGenerateNodeData&>(*_nodes[at].info);
        if (!node.fields) node.fields.emplace();
        return *node.fields;
    };
    for (int i = 0; i < fields.size(); ++i) {
        const framework::OptionItem& field = fields[i];
        QVBoxLayout* inner = nullptr;
        QWidget* item = smallCard(box, &inner);
        auto* head = new QHBoxLayout;
        const QString name = field.text.value_or(QString());
        auto* title =
            new framework::ElidedLabel(name.isEmpty() ? QStringLiteral("未命名") : name, 1, item);
        title->setObjectName(QStringLiteral("templateFieldName"));
        title->setStyleSheet(QStringLiteral("font-weight:bold;"));
        head->addWidget(title, 1);
        if (edit) {
            QPushButton* change = smallButton(QStringLiteral("编辑"), "templateFieldEdit", item);
            connect(change, &QPushButton::clicked, this, [this, index, i, fieldsOf] {
                QList<framework::OptionItem>& list = fieldsOf(index);
                if (i >= list.size()) return;
                showPropEditPopup(this, list[i], [this, index] {
                    replaceCard(index);
                    updateNodes();
                });
            });
            head->addWidget(change);
            QPushButton* remove = smallButton(QStringLiteral("删除"), "templateFieldDelete", item);
            remove->setStyleSheet(QStringLiteral("color:rgba(244,67,54,0.7);"));
            connect(remove, &QPushButton::clicked, this, [this, index, i, fieldsOf] {
                framework::bindTo(
                    this, framework::showConfirm(this, QStringLiteral("确定删除该字段吗？")),
                    [this, index, i, fieldsOf](std::optional<bool> answer) {
                        QList<framework::OptionItem>& list = fieldsOf(index);
                        if (!answer.value_or(false) || i >= list.size()) return;
                        list.removeAt(i);
                        replaceCard(index);
                        updateNodes();
                    },
                    QStringLiteral("field delete question"));
            });
            head->addWidget(remove);
        }
        inner->addLayout(head);
        inner->addWidget(divider(item));
        const QString explanation = field.subtext.value_or(QString());
        inner->addWidget(grey(explanation.isEmpty() ? QStringLiteral("无说明") : explanation, 2,
                              item, "templateFieldExplanation"));
        box->layout()->addWidget(item);
    }
    if (!edit) return;
    // The add tile changes the document without saving it; the next save carries the field.
    auto* tile = new QPushButton(QStringLiteral("+"), box);
    tile->setObjectName(QStringLiteral("templateFieldAdd"));
    tile->setFixedSize(kFlowCardWidth, 135);
    tile->setStyleSheet(QStringLiteral("font-size:48px;color:#9E9E9E;"));
    connect(tile, &QPushButton::clicked, this, [this, index, fieldsOf] {
        framework::OptionItem field;
        field.text = QStringLiteral("未命名");
        field.subtext = QStringLiteral("无说明");
        fieldsOf(index).append(std::move(field));
        replaceCard(index);
    });
    box->layout()->addWidget(tile);
}

}  // namespace agent
