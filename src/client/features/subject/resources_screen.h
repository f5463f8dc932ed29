#pragma once

#include <QWidget>
#include <memory>

#include "framework/models/lobby/nav_content_node_data.h"

class QStackedWidget;

namespace client {

class ResearchStore;
class ResourceCatalogue;

// The page's own state: the kiosk flag read at start and the issue dialog's message choice.
struct ResourcesScreenState {
    bool userMode = false;
    int pushWithMsg = 0;
};

// "/subject/resources": the resource library for the research store's current subject. Each
// resource starts at once on the task card page ("立即开始") or is issued to the subject as a
// task ("下发任务"). In user mode it shows a notice, a way home and the password-protected exit
// instead. Stores and clients come from the service locator. UI thread.
class ResourcesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ResourcesScreen(QWidget* parent = nullptr);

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

    std::shared_ptr<ResearchStore> _research;
    ResourcesScreenState _state;
    QStackedWidget* _pages;
    ResourceCatalogue* _catalogue;
    QWidget* _userModeView = nullptr;
};

}  // namespace client
