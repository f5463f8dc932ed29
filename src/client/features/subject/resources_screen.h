#pragma once

#include <QWidget>
#include <memory>

#include "client/features/common/resource_catalogue.h"
#include "framework/models/lobby/nav_content_node_data.h"

class QStackedWidget;

namespace framework {
class AuthApi;
class AuthStore;
}  // namespace framework

namespace widgets {
class EmaApi;
}

namespace client {

class ResearchStore;

// The page's own state: the kiosk flag read at start and the issue dialog's message choice.
struct ResourcesScreenState {
    bool userMode = false;
    int pushWithMsg = 0;
};

// "/subject/resources": the resource library for the research store's current subject. Each
// resource starts at once on the task card page ("立即开始") or is issued to the subject as a
// task ("下发任务"). In user mode it shows a notice, a way home and the password-protected exit
// instead. It reads the research store, issues through the task client, checks the exit password
// through the auth client and store, and hands the catalogue its services. UI thread.
class ResourcesScreen : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<ResearchStore> research;
        std::shared_ptr<widgets::EmaApi> ema;
        std::shared_ptr<framework::AuthStore> auth;
        std::shared_ptr<framework::AuthApi> authApi;
        ResourceCatalogue::Services catalogue;
    };

    explicit ResourcesScreen(Services services, QWidget* parent = nullptr);

    const ResourcesScreenState& state() const { return _state; }
    ResourceCatalogue* catalogue() const { return _catalogue; }
    // The user-mode view; null until the page knows it is in user mode.
    QWidget* userModeView() const { return _userModeView; }
    // "立即开始": the task card page of the entry for the current subject; table type 25 stays.
    void start(const framework::NavContentNodeData& entry);
    // "下发任务": asks, then issues the entry once to the current subject.
    void showIssueDialog(const framework::NavContentNodeData& entry);

private:
    void startUp();
    void showUserMode();

    Services _services;
    ResourcesScreenState _state;
    QStackedWidget* _pages;
    ResourceCatalogue* _catalogue;
    QWidget* _userModeView = nullptr;
};

}  // namespace client
