#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "models/dataset/studio_dataset.h"
#include "models/studio/studio_agent.h"
#include "models/studio/studio_template.h"

class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace framework {
class AuthStore;
class Empty;
class KeyedCards;
class TabItem;
class VirtualMasonryGrid;
}  // namespace framework

namespace models {
class AgentApi;
class DatasetApi;
class TemplateApi;
}  // namespace models

namespace client {

// The tenant's agent hub ("/agent"): tabs of studio agents, templates and knowledge bases of
// the product line, a button that creates an item of the current tab and one that reloads
// every list. All three lists load when the page opens. Each client of `Services` is optional:
// without one its list neither loads nor creates; without `auth` no template kind is offered.
class ResearchPlatform : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kProjectId = -1;

    struct Services {
        // The template kinds the account may create.
        std::shared_ptr<framework::AuthStore> auth;
        std::shared_ptr<models::AgentApi> agents;
        std::shared_ptr<models::TemplateApi> templates;
        std::shared_ptr<models::DatasetApi> datasets;
    };

    explicit ResearchPlatform(Services services, QWidget* parent = nullptr);

    int currentTab() const { return _currentTab; }
    void setCurrentTab(int tab);
    // "智能体", "模板" or "知识库" for the current tab.
    QString label() const;
    QPushButton* addButton() const { return _addButton; }
    QPushButton* refreshButton() const { return _refreshButton; }
    QWidget* tabPage(int tab) const;
    const QList<models::StudioAgent>& agents() const { return _agents; }
    const QList<models::StudioTemplate>& templates() const { return _templates; }
    const QList<models::StudioDataset>& datasets() const { return _datasets; }

    void queryAgents();
    void queryTemplates();
    void queryDatasets();
    void refresh();
    // Opens the creation form of the current tab.
    void add();

    void setAgents(QList<models::StudioAgent> agents);
    void setTemplates(QList<models::StudioTemplate> templates);
    void setDatasets(QList<models::StudioDataset> datasets);

private:
    void rebuildTab(int tab);
    QWidget* studioCard(int tab, qsizetype index);

    std::shared_ptr<framework::AuthStore> _auth;
    std::shared_ptr<models::AgentApi> _agentApi;
    std::shared_ptr<models::TemplateApi> _templateApi;
    std::shared_ptr<models::DatasetApi> _datasetApi;
    int _currentTab = 0;
    QList<models::StudioAgent> _agents;
    QList<models::StudioTemplate> _templates;
    QList<models::StudioDataset> _datasets;
    QPushButton* _addButton;
    QPushButton* _refreshButton;
    QHBoxLayout* _tabBar;
    QList<framework::TabItem*> _tabItems;
    QStackedWidget* _stack;
    // Per tab: its cards in a virtualised grid, or the empty text.
    struct TabCards {
        framework::VirtualMasonryGrid* grid = nullptr;
        framework::KeyedCards* cards = nullptr;
        framework::Empty* empty = nullptr;
    };
    std::array<TabCards, 3> _tabCards;
    quint64 _cardsRevision = 0;
};

}  // namespace client
