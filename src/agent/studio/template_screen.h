#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "agent/studio/prompt_layout_cache.h"
#include "framework/platform/async_mutex.h"
#include "models/nodes/template_node_info.h"
#include "models/studio/studio_template.h"

class QBoxLayout;
class QVBoxLayout;

namespace framework {
class PageAppBar;
struct OptionItem;
}  // namespace framework
namespace models {
class DatasetApi;
class TemplateApi;
struct AgentFlowItemData;
}  // namespace models

namespace agent {

// One studio template and its node document, one card per node: the title and, by kind, the
// role name, knowledge bases, prompt (rendered as markdown), system prompt, decision-tree id,
// agent name and type, expert flows with the project's unused templates as candidates, and
// record fields. Every edit rebuilds only its node's card (a prompt whose text stayed keeps its
// laid-out view) and saves the whole document as it is at that moment; saves go out one after
// another on one queue per screen, so the document stored last is that of the last change. The
// status switch, "还原模板" and every node edit are shown only to those who may control the
// template (its creator or an administrator). UI thread only.
class TemplateScreen : public QWidget {
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<models::TemplateApi> templateApi;
        std::shared_ptr<models::DatasetApi> datasetApi;  // the knowledge-base picker
        qint64 productLine = 1;
        QString defaultFlowIcon;  // the icon of a flow made from a candidate
        std::function<bool(qint64 ownerId)> canControl;
    };

    TemplateScreen(qint64 templateId, Services services, QWidget* parent = nullptr);

    const std::optional<models::StudioTemplate>& studioTemplate() const { return _template; }
    const QList<models::TemplateNodeInfo>& nodes() const { return _nodes; }
    const QList<models::StudioTemplate>& projectTemplates() const { return _projectTemplates; }
    // Applies an edit to node `index` and saves: rebuilds that node's card only.
    void editNode(int index, const std::function<void(models::BaseNodeData&)>& change);
    // Sends the document as it is now, after every save queued before.
    void updateNodes();
    int pendingSaves() const { return _pendingSaves; }
    // The card of node `index`, or null.
    QWidget* nodeCard(int index) const {
        return index >= 0 && index < _cards.size() ? _cards[index] : nullptr;
    }
    int keptPromptViews() const { return _layouts.kept(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void rebuildHeader();
    void rebuildNodes();
    QWidget* buildNodeCard(int index);
    void replaceCard(int index);
    bool canControl() const;
    void editText(int index, const QString& current, int minLines,
                  std::function<bool(models::BaseNodeData&, const QString&)> apply);
    void valueRow(QWidget* card, QBoxLayout* body, const QString& label, const QString& value,
                  const char* name, std::function<void()> onEdit);
    QWidget* markdown(const QString& text, QWidget* card);
    // A row of one text member of a node kind, edited through the text dialog.
    template <typename Node>
    void textRow(int index, QWidget* card, QBoxLayout* body, const QString& label,
                 QString Node::*field, const char* name, bool showValue);
    // The rows of a node card, each for node `index`.
    void buildTextEditRow(int index, QWidget* card, QBoxLayout* body);
    void buildRoleEditRow(int index, QWidget* card, QBoxLayout* body);
    void buildPromptEditRow(int index, QWidget* card, QBoxLayout* body);
    void buildSysPromptEditRow(int index, QWidget* card, QBoxLayout* body);
    void buildDecisionEditRow(int index, QWidget* card, QBoxLayout* body);
    void buildAgentNameRow(int index, QWidget* card, QBoxLayout* body);
    void buildAgentTypeRow(int index, QWidget* card, QBoxLayout* body);
    void buildRagCodesEditRow(int index, QWidget* card, QBoxLayout* body);
    // The flow rows of the kinds that hold flows (template_screen_flows.cpp).
    void buildAgentFlows(int index, QWidget* card, QBoxLayout* body,
                         const QList<models::AgentFlowItemData>& flows,
                         const QSet<qint64>& deletable);
    void buildTemplates(int index, QWidget* card, QBoxLayout* body,
                        const QList<models::AgentFlowItemData>& flows, qint64 sceneType,
                        qint64 itemType);
    void buildRecordProps(int index, QWidget* card, QBoxLayout* body,
                          const QList<framework::OptionItem>& fields);
    // Builds the flow rows and candidates of a kind that holds flows; false for other kinds.
    bool buildFlowRows(int index, QWidget* card, QBoxLayout* body);
    // The flows of node `index` when its kind holds them, else null.
    QList<models::AgentFlowItemData>* flowsOf(int index);
    void addCandidate(int index, const models::StudioTemplate& candidate, qint64 itemType);

    qint64 _templateId;
    Services _services;
    std::optional<models::StudioTemplate> _template;
    QList<models::StudioTemplate> _projectTemplates;
    QList<models::TemplateNodeInfo> _nodes;
    std::shared_ptr<framework::AsyncMutex> _saves = std::make_shared<framework::AsyncMutex>();
    int _pendingSaves = 0;
    bool _loaded = false;
    // Titled with the template's name once it is loaded.
    framework::PageAppBar* _appBar = nullptr;
    QVBoxLayout* _column = nullptr;
    QWidget* _header = nullptr;
    QList<QWidget*> _cards;
    PromptLayoutCache _layouts{this};
};

}  // namespace agent
