#include "harness_detail_fixture.h"

#include "devserver/endpoints/harness_endpoints.h"
#include "support/run_task.h"

namespace harness_test {

void HarnessDetailTest::SetUp() {
    HarnessConsoleTest::SetUp();
    devserver::seedHarnessDetail(*server);
}

void HarnessDetailTest::TearDown() {
    testing_support::waitUntil([this] { return dioClient->dio().requestsInFlight() == 0; });
    HarnessConsoleTest::TearDown();
}

std::unique_ptr<velmora::HarnessDetailSettingsPageState> HarnessDetailTest::makeState(
    velmora::HarnessDetailContext context) {
    if (!context.languageType) context.languageType = 9;
    auto state = std::make_unique<velmora::HarnessDetailSettingsPageState>(
        api, context, 9, [this](velmora::HarnessDetailQuestion q) -> QCoro::Task<bool> {
            questions.append(q);
            co_return answers.isEmpty() ? true : answers.takeFirst();
        });
    state->setShown(true);
    return state;
}

std::unique_ptr<velmora::HarnessDetailSettingsPageState> HarnessDetailTest::loadedState(
    velmora::HarnessDetailContext context) {
    auto state = makeState(std::move(context));
    testing_support::runTask(state->refreshData());
    return state;
}

QStringList HarnessDetailTest::keysOf(const framework::Json& body) {
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it) {
        keys << QString::fromStdString(it.key());
    }
    return keys;
}

}  // namespace harness_test
