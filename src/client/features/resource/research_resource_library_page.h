#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "client/features/resource/resource_library_context.h"

class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace framework {
class AuthStore;
}

namespace agent_benches {
class ZareveBenchHost;
}

namespace client {

class LibraryMediaService;

// The resource library at "/resource": the app bar "资源库" with "资源工作台" and "创作工作台"
// (each replaces the location with its bench), the tab row 知识库 · 图片 · 视频 · 音频 · 工具 ·
// 问卷, and the chosen tab over the background glow. A tab is made afresh each time it is
// chosen. Without a valid account context every tab is "账号空间不可用". The page follows the
// signed-in user id and tenant. UI thread.
class ResearchResourceLibraryPage : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<framework::AuthStore> auth;
        // A new knowledge-library host for each call.
        std::function<std::shared_ptr<agent_benches::ZareveBenchHost>()> makeHost;
        // Null when no content-library client is registered.
        std::shared_ptr<const LibraryMediaService> media;
        // The edition's language type, asked once per configuration tab.
        std::function<int()> languageType;
        std::function<QString()> localeTag;
        // Replaces the current location.
        std::function<void(QString location)> go;
        // Opens a location and ends when its page is closed.
        std::function<QCoro::Task<bool>(QString location)> push;
        std::function<QCoro::Task<std::optional<agent_benches::ZareveBenchLibraryCreationRequest>>(
            QWidget* parent)>
            askCreation;
        std::function<void(QString)> showSnackBar;
    };
    static inline const QStringList kTabs = {QStringLiteral("知识库"), QStringLiteral("图片"),
                                             QStringLiteral("视频"),   QStringLiteral("音频"),
                                             QStringLiteral("工具"),   QStringLiteral("问卷")};

    explicit ResearchResourceLibraryPage(Services services, QWidget* parent = nullptr);

    // The context of the signed-in account, none when it is not valid.
    std::optional<ResourceLibraryContext> context() const;
    // Shows tab `index` afresh.
    void setCurrentTab(int index);
    int currentTab() const;
    // The widget showing the current tab (a tab, or the unavailable notice).
    QWidget* currentView() const { return _view; }
    QTabBar* tabBar() const { return _tabs; }
    QToolButton* knowledgeBenchButton() const { return _knowledgeBench; }
    QToolButton* creativeBenchButton() const { return _creativeBench; }

    QCoro::Task<QList<agent_benches::ZareveBenchLibrary>> _loadKnowledgeBases();
    QCoro::Task<bool> _openKnowledgeBase(QString libraryId);
    QCoro::Task<agent_benches::ZareveBenchLibrary> _createKnowledgeBase(
        agent_benches::ZareveBenchLibraryCreationRequest request);

private:
    // Rebuilds the current tab for the context as it is now.
    void _buildShell();
    QWidget* buildTab(int index, QWidget* parent);

    Services _services;
    QTabBar* _tabs;
    QToolButton* _knowledgeBench;
    QToolButton* _creativeBench;
    QVBoxLayout* _body;
    QWidget* _view = nullptr;
};

}  // namespace client
