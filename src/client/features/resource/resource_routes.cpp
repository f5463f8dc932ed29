#include "client/features/resource/resource_routes.h"

#include <QLocale>

#include "agent_benches/zareve/zareve_bench_host.h"
#include "client/features/common/global.h"
#include "client/features/resource/knowledge_base_creation_dialog.h"
#include "client/features/resource/library_config_tab.h"
#include "client/features/resource/library_media_service.h"
#include "client/features/resource/research_resource_library_page.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "models/api/library_api.h"

namespace client {

namespace {

// The edition's language type; the research edition's when the edition cannot be read.
int editionLanguageType() {
    try {
        auto& locator = framework::getIt();
        if (!locator.isRegistered<framework::LanguageStore>())
            return LibraryConfigTab::kResearchLanguageType;
        return framework::LanguageType::toType(locator.get<framework::LanguageStore>()->code());
    } catch (const std::exception&) {
        return LibraryConfigTab::kResearchLanguageType;
    }
}

std::shared_ptr<const LibraryMediaService> mediaService() {
    try {
        auto& locator = framework::getIt();
        if (!locator.isRegistered<models::LibraryApi>()) return nullptr;
        return std::make_shared<LibraryMediaService>(locator.get<models::LibraryApi>());
    } catch (const std::exception&) {
        return nullptr;
    }
}

QCoro::Task<bool> pushAndWait(QString location) {
    co_await Global::push(std::move(location));
    co_return true;
}

ResearchResourceLibraryPage::Services resourceLibraryServices() {
    auto& locator = framework::getIt();
    return {
        .auth = locator.get<framework::AuthStore>(),
        .makeHost = [] { return framework::getIt().get<agent_benches::ZareveBenchHost>(); },
        .media = mediaService(),
        .languageType = editionLanguageType,
        .localeTag = [] { return QLocale().name().replace(u'_', u'-'); },
        .go = [](QString location) { Global::go(location); },
        .push = pushAndWait,
        .askCreation = KnowledgeBaseCreationDialog::ask,
        .showSnackBar = [](QString text) { Global::showSnackBar(text); },
    };
}

}  // namespace

void registerResourceRoutes(RouteTable& table) {
    table.shellRoutes.push_back(
        shellPage(QStringLiteral("/resource"), framework::NavBar::shown,
                  [] { return new ResearchResourceLibraryPage(resourceLibraryServices()); }));
}

}  // namespace client
