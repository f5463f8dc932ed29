#include "models/engine/flow_fixture.h"

#include "devserver/fixtures/flow_fixtures.h"
#include "framework/core/json/json.h"

namespace models_test {

models::engine::ChatFlowInfo chatFlow(const QString& fixture) {
    return models::engine::ChatFlowInfo::fromJson(
        framework::json::parse(devserver::flowFixture(fixture)));
}

models::engine::NavFlowInfo navFlow(const QString& fixture) {
    return models::engine::NavFlowInfo::fromJson(
        framework::json::parse(devserver::flowFixture(fixture)));
}

}  // namespace models_test
