#include "client/features/quiz/task_card_routes.h"

#include "chat/manager/chat_mgr.h"
#include "client/data/services/card_services_lookup.h"
#include "client/features/quiz/evaluator_screen.h"
#include "client/features/quiz/task_card_screen.h"
#include "framework/platform/service_locator.h"
#include "models/api/item_config_api.h"
#include "models/stores/item_store.h"

namespace client {

void registerTaskCardRoutes(RouteTable& table) {
    framework::Route evaluator;
    evaluator.path = QStringLiteral("/evaluator");
    evaluator.navBar = framework::NavBar::shown;
    evaluator.builder = [](const framework::RouteState&) -> QWidget* {
        auto& locator = framework::getIt();
        return new EvaluatorScreen(*locator.get<SubjectPicker>(),
                                   {.items = locator.get<models::ItemStore>(),
                                    .api = locator.get<models::ItemConfigApi>()});
    };
    table.shellRoutes.push_back(std::move(evaluator));
    table.nested.emplace_back(QStringLiteral("/subject/detail"), taskCardRoute());
}

framework::Route taskCardRoute() {
    framework::Route card;
    card.path = QStringLiteral("card/:tableType/:tplId");
    card.navBar = framework::NavBar::hidden;
    card.builder = [](const framework::RouteState& state) -> QWidget* {
        bool tableOk = false;
        bool tplOk = false;
        const qint64 tableType =
            state.pathParameter(QStringLiteral("tableType")).toLongLong(&tableOk);
        const qint64 tplId = state.pathParameter(QStringLiteral("tplId")).toLongLong(&tplOk);
        if (!tableOk || !tplOk) return nullptr;
        return new TaskCardScreen(TaskCardParams::from(tableType, tplId, state.extra),
                                  cardServicesOf(framework::getIt()));
    };
    return card;
}

}  // namespace client
