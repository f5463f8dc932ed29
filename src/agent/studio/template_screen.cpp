#include "agent/studio/template_screen.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include "agent/studio/template_edit_dialogs.h"
#include "framework/config/application.h"
#include "framework/platform/focus_place.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/template_api.h"
#include "models/nodes/agent_node_data.h"
#include "widgets/markdown/drisk_markdown.h"

namespace agent {

namespace {

const QString kAgentTypes[] = {QStringLiteral("个案研究"), QStringLiteral("文书生成"),
                               QStringLiteral("专家分身"), QStringLiteral("辅助问诊")};

// Takes a card out at once; it is deleted later, since the press of one of its buttons may be
// what replaces it.
void retire(QWidget* card) {
    card->hide();
    card->setParent(nullptr);
    card->deleteLater();
}

QWidget* cardFrame(QVBoxLayout** body) {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("templateNodeCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#templateNodeCard{background:white;border-radius:10px;}"));
    *body = new QVBoxLayout(card);
    return card;
}

// Saves one document text after the saves queued before it.
QCoro::Task<> saveInOrder(std::shared_ptr<framework::AsyncMutex> saves,
                          std::shared_ptr<models::TemplateApi> api, qint64 templateId,
                          QList<models::TemplateNodeInfo> document) {
    framework::AsyncMutex::Guard guard = co_await saves->lock();
    try {
        QCoro::Task<QList<models::TemplateNodeInfo>> call =
            api->updateStudioTemplateNodes(templateId, std::move(document));
        co_await std::move(call);
    } catch (const std::exception&) {
        // Reported by the client; the local edit stays and goes out with the next save.
    }
}

template <typename Node>
Node& nodeAs(models::BaseNodeData& data) {
    return dynamic_cast<Node&>(data);
}

}  // namespace

TemplateScreen::TemplateScreen(qint64 templateId, Services services, QWidget* parent)
    : QWidget(parent), _templateId(templateId), _services(std::move(services)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _appBar = new framework::PageAppBar(QStringLiteral("模板详情"), {}, this);
    _appBar->showBackWhenPoppable();
    outer->addWidget(_appBar);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A scroll bar that came and went with a card's rebuild would lay out every prompt again.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    _column = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    rebuildHeader();
    rebuildNodes();
}

bool TemplateScreen::canControl() const {
    return _template && _services.canControl && _services.canControl(_template->userId);
}

void TemplateScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_loaded) return;
    _loaded = true;
    QTimer::singleShot(0, this, &TemplateScreen::load);
}

void TemplateScreen::load() {
    framework::bindTo(
        this, _services.templateApi->queryStudioTemplate(_templateId),
        [this](models::StudioTemplate t) {
            _template = t;
            _appBar->title()->setText(t.name);
            rebuildHeader();
            rebuildNodes();
            framework::bindTo(
                this, _services.templateApi->queryStudioTemplateNodes(_templateId),
                [this](QList<models::TemplateNodeInfo> nodes) {
                    _nodes = std::move(nodes);
                    rebuildNodes();
                },
                QStringLiteral("template nodes"));
            framework::bindTo(
                this,
                _services.templateApi->queryStudioTemplatesByProject(t.projectId,
                                                                     _services.productLine),
                [this](QList<models::StudioTemplate> templates) {
                    _projectTemplates = std::move(templates);
                    rebuildNodes();
                },
                QStringLiteral("template candidates"));
        },
        QStringLiteral("template"));
}

void TemplateScreen::updateNodes() {
    ++_pendingSaves;
    framework::bindTo(
        this,
        [](std::shared_ptr<framework::AsyncMutex> saves, std::shared_ptr<models::TemplateApi> api,
           qint64 id, QList<models::TemplateNodeInfo> document) -> QCoro::Task<bool> {
            QCoro::Task<> save =
                saveInOrder(std::move(saves), std::move(api), id, std::move(document));
            co_await std::move(save);
            co_return true;
        }(_saves, _services.templateApi, _templateId, _nodes),
        [this](bool) { --_pendingSaves; }, QStringLiteral("template save"));
}

void TemplateScreen::editNode(int index, const std::function<void(models::BaseNodeData&)>& change) {
    if (index < 0 || index >= _nodes.size()) return;
    change(*_nodes[index].info);
    replaceCard(index);
    updateNodes();
}

void TemplateScreen::editText(int index, const QString& current, int minLines,
                              std::function<bool(models::BaseNodeData&, const QString&)> apply) {
    showTextEditPopup(
        this, current,
        [this, index, apply = std::move(apply)](const QString& text) {
            if (index < 0 || index >= _nodes.size()) return true;
            if (!apply(*_nodes[index].info, text)) return false;
            replaceCard(index);
            updateNodes();
            return true;
        },
        minLines);
}

void TemplateScreen::rebuildHeader() {
    if (_header) {
        _column->removeWidget(_header);
        retire(_header);
        _header = nullptr;
    }
    if (!_template) return;
    QVBoxLayout* body = nullptr;
    _header = cardFrame(&body);
    auto* row = new QHBoxLayout;
    auto* name = new QLabel(_template->name, _header);
    name->setObjectName(QStringLiteral("templateName"));
    name->setStyleSheet(QStringLiteral("font-size:20px;font-weight:bold;"));
    row->addWidget(name, 1);
    if (canControl()) {
        auto* status = new QPushButton(
            _template->isOn() ? QStringLiteral("◉ 已开启") : QStringLiteral("○ 未开启"), _header);
        status->setObjectName(QStringLiteral("templateStatus"));
        connect(status, &QPushButton::clicked, this, [this] {
            const qint64 next = _template->isOn() ? 0 : 1;
            framework::bindTo(
                this, _services.templateApi->updateStudioTemplateStatus(_templateId, next),
                [this, next](models::StudioTemplate) {
                    _template->status = next;
                    rebuildHeader();
                    framework::Application::toast(QStringLiteral("模板状态已更新"));
                },
                QStringLiteral("template status"));
        });
        row->addWidget(status);
        auto* restore = new QPushButton(QStringLiteral("还原模板"), _header);
        restore->setObjectName(QStringLiteral("templateRestore"));
        connect(restore, &QPushButton::clicked, this, [this] {
            framework::bindTo(
                this, framework::showConfirm(this, QStringLiteral("确定还原模板？")),
                [this](std::optional<bool> answer) {
                    if (!answer.value_or(false)) return;
                    _nodes.clear();
                    rebuildNodes();
                    updateNodes();
                },
                QStringLiteral("template restore question"));
        });
        row->addWidget(restore);
    }
    body->addLayout(row);
    auto* description = new QLabel(
        _template->description + QStringLiteral("  ") + _template->createTimeStr(), _header);
    description->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
    description->setWordWrap(true);
    body->addWidget(description);
    _column->insertWidget(0, _header);
}

void TemplateScreen::rebuildNodes() {
    const framework::FocusPlace focus = framework::FocusPlace::among(_cards);
    for (QWidget* card : std::as_const(_cards)) {
        _layouts.keepFrom(card);
        _column->removeWidget(card);
        retire(card);
    }
    _cards.clear();
    const int first = _header ? 1 : 0;
    if (_nodes.isEmpty()) {
        _layouts.dropUnused();
        auto* empty = new framework::Empty(QStringLiteral("暂无配置"));
        empty->setObjectName(QStringLiteral("templateEmpty"));
        _cards.append(empty);
        _column->insertWidget(first, empty);
        return;
    }
    for (int i = 0; i < _nodes.size(); ++i) {
        QWidget* card = buildNodeCard(i);
        _cards.append(card);
        _column->insertWidget(first + i, card);
    }
    _layouts.dropUnused();
    focus.restore(_cards);
}

void TemplateScreen::replaceCard(int index) {
    if (index < 0 || index >= _cards.size() || _cards.size() != _nodes.size()) {
        return rebuildNodes();
    }
    QWidget* old = _cards[index];
    const framework::FocusPlace focus = framework::FocusPlace::among({old});
    _layouts.keepFrom(old);
    const int at = _column->indexOf(old);
    QWidget* card = buildNodeCard(index);
    // At its place's width from the start: a prompt is laid out at that width only.
    card->resize(old->size());
    _column->insertWidget(at, card);
    _column->removeWidget(old);
    retire(old);
    _cards[index] = card;
    _layouts.dropUnused();
    focus.restore({card});
}

QWidget* TemplateScreen::markdown(const QString& text, QWidget* card) {
    return _layouts.take(text, card);
}

void TemplateScreen::valueRow(QWidget* card, QBoxLayout* body, const QString& label,
                              const QString& value, const char* name,
                              std::function<void()> onEdit) {
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(label, card);
    caption->setStyleSheet(QStringLiteral("font-weight:bold;"));
    row->addWidget(caption);
    auto* shown = new QLabel(value, card);
    shown->setObjectName(QString::fromLatin1(name));
    row->addWidget(shown, 1, Qt::AlignRight);
    if (canControl() && onEdit) {
        auto* button = new QPushButton(QStringLiteral("编辑"), card);
        button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Edit"));
        connect(button, &QPushButton::clicked, this, std::move(onEdit));
        row->addWidget(button);
    }
    body->addLayout(row);
}

void TemplateScreen::buildRagCodesEditRow(int index, QWidget* card, QBoxLayout* body) {
    const auto& prompt = nodeAs<models::PromptSendNodeData>(*_nodes[index].info);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("知识库"), card);
    caption->setStyleSheet(QStringLiteral("font-weight:bold;"));
    row->addWidget(caption);
    auto* shown = new QLabel(prompt.ragCodes.value_or(QString()), card);
    shown->setObjectName(QStringLiteral("templateRagCodes"));
    row->addWidget(shown, 1, Qt::AlignRight);
    if (canControl()) {
        auto* add = new QPushButton(QStringLiteral("＋"), card);
        add->setObjectName(QStringLiteral("templateRagCodesEdit"));
        connect(add, &QPushButton::clicked, this, [this, index] {
            const auto& node = nodeAs<models::PromptSendNodeData>(*_nodes[index].info);
            showRagCodesEditPopup(this, _services.datasetApi, node.ragCodes.value_or(QString()),
                                  [this, index](const QString& codes) {
                                      editNode(index, [&codes](models::BaseNodeData& d) {
                                          nodeAs<models::PromptSendNodeData>(d).ragCodes = codes;
                                      });
                                  });
        });
        row->addWidget(add);
    }
    body->addLayout(row);
}

void TemplateScreen::buildAgentTypeRow(int index, QWidget* card, QBoxLayout* body) {
    const auto& babel = nodeAs<models::BabelAgentNodeData>(*_nodes[index].info);
    auto* chips = new QHBoxLayout;
    chips->addWidget(new QLabel(QStringLiteral("智能体类型"), card));
    for (int code = 1; code <= 4; ++code) {
        auto* chip = new QPushButton(kAgentTypes[code - 1], card);
        chip->setObjectName(QStringLiteral("templateAgentType"));
        chip->setCheckable(true);
        chip->setChecked(babel.agentType == code);
        chip->setEnabled(canControl());
        connect(chip, &QPushButton::clicked, this, [this, index, code] {
            editNode(index, [code](models::BaseNodeData& d) {
                nodeAs<models::BabelAgentNodeData>(d).agentType = code;
            });
        });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    body->addLayout(chips);
}

template <typename Node>
void TemplateScreen::textRow(int index, QWidget* card, QBoxLayout* body, const QString& label,
                             QString Node::*field, const char* name, bool showValue) {
    const QString value = showValue ? nodeAs<Node>(*_nodes[index].info).*field : QString();
    valueRow(card, body, label, value, name, [this, index, field] {
        editText(index, nodeAs<Node>(*_nodes[index].info).*field, 30,
                 [field](models::BaseNodeData& d, const QString& t) {
                     nodeAs<Node>(d).*field = t;
                     return true;
                 });
    });
}

void TemplateScreen::buildTextEditRow(int index, QWidget* card, QBoxLayout* body) {
    valueRow(card, body, _nodes[index].info->text, {}, "templateNodeTitle", [this, index] {
        editText(index, _nodes[index].info->text, 1, [](models::BaseNodeData& d, const QString& t) {
            d.text = t;
            return true;
        });
    });
}

void TemplateScreen::buildRoleEditRow(int index, QWidget* card, QBoxLayout* body) {
    textRow(index, card, body, QStringLiteral("角色名称"), &models::PromptSendNodeData::roleName,
            "templateRoleName", true);
}

void TemplateScreen::buildPromptEditRow(int index, QWidget* card, QBoxLayout* body) {
    models::BaseNodeData& data = *_nodes[index].info;
    if (auto* generate = dynamic_cast<models::DataGenerateNodeData*>(&data)) {
        textRow(index, card, body, QStringLiteral("提示语"), &models::DataGenerateNodeData::prompt,
                "templatePromptRow", false);
        body->addWidget(markdown(generate->prompt, card));
        return;
    }
    textRow(index, card, body, QStringLiteral("提示语"), &models::PromptSendNodeData::prompt,
            "templatePromptRow", false);
    body->addWidget(markdown(nodeAs<models::PromptSendNodeData>(data).prompt, card));
}

void TemplateScreen::buildSysPromptEditRow(int index, QWidget* card, QBoxLayout* body) {
    models::BaseNodeData& data = *_nodes[index].info;
    if (auto* super = dynamic_cast<models::AgentSuperNodeData*>(&data)) {
        textRow(index, card, body, QStringLiteral("系统提示语"),
                &models::AgentSuperNodeData::systemPrompt, "templateSystemPromptRow", false);
        body->addWidget(markdown(super->systemPrompt, card));
        return;
    }
    textRow(index, card, body, QStringLiteral("系统提示语"),
            &models::AgentSidecarNodeData::systemPrompt, "templateSystemPromptRow", false);
    body->addWidget(markdown(nodeAs<models::AgentSidecarNodeData>(data).systemPrompt, card));
}

// Text that is no integer is refused and keeps the dialog open.
void TemplateScreen::buildDecisionEditRow(int index, QWidget* card, QBoxLayout* body) {
    const qint64 decisionId = nodeAs<models::CopilotConfigNodeData>(*_nodes[index].info).decisionId;
    valueRow(card, body, QStringLiteral("决策树"), QString::number(decisionId), "templateDecision",
             [this, index] {
                 editText(
                     index,
                     QString::number(
                         nodeAs<models::CopilotConfigNodeData>(*_nodes[index].info).decisionId),
                     30, [](models::BaseNodeData& d, const QString& t) {
                         bool ok = false;
                         const qint64 id = t.trimmed().toLongLong(&ok);
                         if (!ok) return false;
                         nodeAs<models::CopilotConfigNodeData>(d).decisionId = id;
                         return true;
                     });
             });
}

void TemplateScreen::buildAgentNameRow(int index, QWidget* card, QBoxLayout* body) {
    textRow(index, card, body, QStringLiteral("智能体标识"), &models::BabelAgentNodeData::agentName,
            "templateAgentName", true);
}

QWidget* TemplateScreen::buildNodeCard(int index) {
    QVBoxLayout* body = nullptr;
    QWidget* card = cardFrame(&body);
    buildTextEditRow(index, card, body);
    models::BaseNodeData& data = *_nodes[index].info;
    if (dynamic_cast<models::PromptSendNodeData*>(&data)) {
        buildRoleEditRow(index, card, body);
        buildRagCodesEditRow(index, card, body);
        buildPromptEditRow(index, card, body);
    } else if (auto* generate = dynamic_cast<models::DataGenerateNodeData*>(&data)) {
        buildPromptEditRow(index, card, body);
        buildRecordProps(index, card, body,
                         generate->fields.value_or(QList<framework::OptionItem>()));
    } else if (dynamic_cast<models::AgentSidecarNodeData*>(&data)) {
        buildSysPromptEditRow(index, card, body);
    } else if (dynamic_cast<models::AgentSuperNodeData*>(&data)) {
        buildSysPromptEditRow(index, card, body);
        buildFlowRows(index, card, body);
    } else if (dynamic_cast<models::CopilotConfigNodeData*>(&data)) {
        buildDecisionEditRow(index, card, body);
    } else if (dynamic_cast<models::BabelAgentNodeData*>(&data)) {
        buildAgentNameRow(index, card, body);
        buildAgentTypeRow(index, card, body);
    } else {
        buildFlowRows(index, card, body);
    }
    return card;
}

}  // namespace agent
