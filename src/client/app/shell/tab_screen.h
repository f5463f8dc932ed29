#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "client/app/shell/sidebar.h"
#include "framework/platform/navigator.h"

class QHBoxLayout;

namespace framework {
class AppStore;
class AuthStore;
class LanguageStore;
}  // namespace framework

namespace client {

class ProjectStore;
class ResearchStore;

// The sidebar shell around the shell routes' navigator: the sidebar beside the page while the
// app store's nav-bar flag is set, the page alone otherwise. The navigator stays in place when
// the sidebar comes and goes, so open pages keep their state. Once after its first frame it
// resumes a user mode that the signed-in account saved. The sidebar lights the tile of the page
// shown, whichever way the page was reached.
class TabScreen : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<framework::AuthStore> auth;
        std::shared_ptr<framework::AppStore> app;
        // The edition whose tiles the sidebar offers.
        std::shared_ptr<framework::LanguageStore> languages;
        // What a resumed user mode fills: the saved subject and the research groups. Either
        // may be null, and its step is skipped.
        std::shared_ptr<ResearchStore> research;
        std::shared_ptr<ProjectStore> projects;
    };

    TabScreen(framework::Navigator* nested, Services services, QWidget* parent = nullptr);

    Sidebar* sidebar() const { return _sidebar; }
    framework::Navigator* nested() const { return _nested; }

    // Selects tile `index` and, when it is one of the tiles, goes to its route.
    void onTap(int index);

private:
    void showSidebar(bool shown);
    void followLocation(const QString& location);

    std::shared_ptr<framework::AuthStore> _authStore;
    std::shared_ptr<framework::AppStore> _appStore;
    std::shared_ptr<framework::LanguageStore> _languageStore;
    std::shared_ptr<ResearchStore> _researchStore;
    std::shared_ptr<ProjectStore> _projectStore;
    QPointer<framework::Navigator> _nested;
    QHBoxLayout* _row;
    QPointer<Sidebar> _sidebar;
    // The route key of the page shown, which the sidebar lights.
    QString _currentKey;
};

}  // namespace client
