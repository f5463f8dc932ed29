#pragma once

#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "framework/platform/async_mutex.h"
#include "models/chat_node_info.h"
#include "models/studio/studio_template.h"

class QVBoxLayout;

namespace models {
class TemplateApi;
}

namespace agent {

// One studio template and its node document, one card per node: the title and, by kind, the
// role name, prompt (rendered as markdown), system prompt, decision-tree id, agent name and
// agent type, each with an edit button. Every edit rebuilds only its node's card and saves the
// whole document as it is at that moment; saves go out one after another on one queue per
// screen, so the document stored last is that of the last change. The status switch,
// "还原模板" and every node edit are shown only to those who may control the template (its
// creator or an administrator). UI thread only.
class TemplateScreen : public QWidget {
    Q_OBJECT

public:
    TemplateScreen(qint64 templateId, std::shared_ptr<models::TemplateApi> api,
                   std::function<bool(qint64 ownerId)> canControl, QWidget* parent = nullptr);

    const std::optional<models::StudioTemplate>& studioTemplate() const { return _template; }
    const QList<models::ChatNodeInfo>& nodes() const { return _nodes; }
    // Applies an edit to node `index` and saves: rebuilds that node's card only.
    void editNode(int index, const std::function<void(models::BaseNodeData&)>& change);
    // Sends the document as it is now, after every save queued before.
    void updateNodes();
    int pendingSaves() const { return _pendingSaves; }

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

    qint64 _templateId;
    std::shared_ptr<models::TemplateApi> _api;
    std::function<bool(qint64)> _canControl;
    std::optional<models::StudioTemplate> _template;
    QList<models::ChatNodeInfo> _nodes;
    std::shared_ptr<framework::AsyncMutex> _saves = std::make_shared<framework::AsyncMutex>();
    int _pendingSaves = 0;
    bool _loaded = false;
    QVBoxLayout* _column = nullptr;
    QWidget* _header = nullptr;
    QList<QWidget*> _cards;
};

}  // namespace agent
