#include "velmora/core/provider/manager/provider_manager.h"

#include <gtest/gtest.h>

#include <QUuid>

#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/service_locator.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/core/provider/auth/auth_manager.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/stores/provider_store.h"
#include "velmora/support/provider_fixture.h"

namespace {

using devserver::LlmReply;
using testing_support::runTask;
using velmora::Message;
using velmora::Model;
using velmora::ProviderException;
using velmora::ProviderManager;
using velmora_testing::collect;
using velmora_testing::Json;

class ProviderManagerTest : public velmora_testing::ProviderTest {
protected:
    void SetUp() override {
        ProviderTest::SetUp();
        preferences = openPreferences();
    }
    void TearDown() override {
        manager.reset();
        store.reset();
        locator.reset();
        ProviderTest::TearDown();
    }
    void start() {
        store = std::make_shared<velmora::ProviderStore>(locator);
        manager = std::make_shared<ProviderManager>(store, preferences);
        locator.registerSingleton(manager);
        runTask(manager->initialize());
    }
    void settings(const QString& json) {
        runTask(preferences->setString(QStringLiteral("provider_config"), json));
    }

    framework::ServiceLocator locator;
    std::shared_ptr<framework::PreferenceStore> preferences;
    std::shared_ptr<velmora::ProviderStore> store;
    std::shared_ptr<ProviderManager> manager;
};

TEST_F(ProviderManagerTest, LoadsTheShippedDefinitionsAndPicksTheFirstModel) {
    start();
    EXPECT_EQ(store->providers().keys().first(), "aliyun");
    EXPECT_EQ(store->providers().size(), 7);
    ASSERT_TRUE(store->currentModel());
    EXPECT_EQ(store->currentModel()->uniqueKey(), "aliyun/qwen-plus");
    EXPECT_TRUE(store->models().contains("siliconflow/Qwen/Qwen3-32B"));
    for (const velmora::Provider& provider : store->providers().values()) {
        EXPECT_TRUE(provider.enabled);
        EXPECT_FALSE(provider.key) << "no key is compiled in";
        EXPECT_TRUE(provider.getEffectiveBaseUrl().isEmpty() ||
                    provider.getEffectiveBaseUrl().startsWith(server->siteUrl()))
            << provider.id.toStdString();
    }
}

TEST_F(ProviderManagerTest, SettingsDisableProvidersReplaceOptionsAndChooseTheModel) {
    settings(R"({"model":"deepseek/deepseek-reasoner","disabled_providers":["openai"],
                 "provider":{"aliyun":{"baseURL":"http://example.invalid/x","timeout":30.5}}})");
    qputenv("WORKSTATION_LLM_HOST_OMBRIX", "http://10.1.2.3:8000");
    testing_support::LogCapture log;
    start();
    EXPECT_TRUE(log.contains("Provider ombrix is reached over plain HTTP (http://10.1.2.3:8000)"));
    EXPECT_FALSE(log.contains("Provider deepseek is reached over plain HTTP"))
        << "loopback is not a network";
    EXPECT_FALSE(store->providers().find("openai")->enabled);
    EXPECT_EQ(store->providers().find("aliyun")->options.timeout, 30);
    EXPECT_TRUE(log.contains("Provider aliyun is reached over plain HTTP"));
    EXPECT_EQ(store->currentModel()->uniqueKey(), "deepseek/deepseek-reasoner");
    for (const Model& model : manager->getAvailableModels()) EXPECT_NE(model.providerID, "openai");
}

TEST_F(ProviderManagerTest, AModelSettingWithThreePiecesFallsBackAndAnUnknownOneGivesNone) {
    settings(R"({"model":"siliconflow/Qwen/Qwen3-32B"})");
    start();
    EXPECT_EQ(store->currentModel()->uniqueKey(), "aliyun/qwen-plus");
    settings(R"({"model":"volcengine/missing"})");
    EXPECT_EQ(runTask(manager->getDefaultModel()), std::nullopt);
}

TEST_F(ProviderManagerTest, TheDefaultModelAskedBeforeStartingLoadsTheProvidersFirst) {
    settings(R"({"model":"deepseek/deepseek-chat"})");
    store = std::make_shared<velmora::ProviderStore>(locator);
    manager = std::make_shared<ProviderManager>(store, preferences);
    const std::optional<Model> model = runTask(manager->getDefaultModel());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->uniqueKey(), "deepseek/deepseek-chat");
    EXPECT_TRUE(manager->isInitialized());
}

// A call's own time-out wins over the provider's setting, which wins over the client's
// default; the stand-in holds its headers back 400 ms.
TEST_F(ProviderManagerTest, TheCallsTimeoutWinsOverTheProvidersWhichWinsOverTheDefault) {
    settings(R"({"provider":{"deepseek":{"timeout":150}}})");
    start();
    runTask(manager->saveAPIKey("deepseek", server->llm().apiKey()));
    const struct {
        Json options;
        bool timesOut;
    } rows[] = {
        {Json::object(), true},            // the provider's 150 ms
        {Json{{"timeout", 3000}}, false},  // the call's own limit
    };
    for (const auto& row : rows) {
        LlmReply reply = LlmReply::events({R"({"choices":[{"delta":{"content":"a"}}]})"});
        reply.headersDelayMs = 400;
        server->llm().script(prefix("deepseek"), reply);
        bool timedOut = false;
        try {
            collect(manager->streamChatCompletions({Message::text("hi")}, "deepseek-chat",
                                                   row.options, "deepseek"));
        } catch (const ProviderException& e) {
            timedOut = e.kind() == velmora::ProviderFailureKind::timeout;
        }
        EXPECT_EQ(timedOut, row.timesOut) << row.options.dump();
    }

    settings(R"({})");
    runTask(manager->reloadProviders());
    runTask(manager->saveAPIKey("deepseek", server->llm().apiKey()));
    LlmReply reply = LlmReply::events({R"({"choices":[{"delta":{"content":"a"}}]})"});
    reply.headersDelayMs = 400;
    server->llm().script(prefix("deepseek"), reply);
    EXPECT_EQ(collect(manager->streamChatCompletions({Message::text("hi")}, "deepseek-chat", {},
                                                     "deepseek"))
                  .size(),
              2)
        << "the client's default of 60 s";
}

TEST_F(ProviderManagerTest, SortModelsRanksPriorityModelsThenIdsDescending) {
    auto model = [](const char* id) {
        Model m;
        m.id = id;
        return m;
    };
    QStringList ids;
    for (const Model& m : ProviderManager::sortModels({model("b-model"), model("gpt-4o-mini"),
                                                       model("a-model"), model("claude-sonnet-4-x"),
                                                       model("z-model"), model("gpt-4o")})) {
        ids.append(m.id);
    }
    EXPECT_EQ(ids, (QStringList{"claude-sonnet-4-x", "gpt-4o-mini", "gpt-4o", "z-model", "b-model",
                                "a-model"}))
        << "equal ranks keep their order";
}

TEST_F(ProviderManagerTest, TheTraceHeaderComesFromTraceIdThenTheHeadersThenAFreshUuid) {
    Json options = {{"traceId", "t-1"}, {"headers", {{"X-Trace-Id", "other"}, {"A", 1}}}};
    Json out = ProviderManager::withTransferTraceId(options);
    EXPECT_EQ(out["headers"], Json({{"X-Trace-Id", "t-1"}, {"A", 1}}));
    EXPECT_EQ(out["traceId"], "t-1");
    out = ProviderManager::withTransferTraceId({{"headers", "not a map"}});
    ASSERT_EQ(out["headers"].size(), 1u);
    const QString fresh = QString::fromStdString(out["headers"]["X-Trace-Id"].get<std::string>());
    EXPECT_EQ(QUuid(fresh).version(), QUuid::Random);
    EXPECT_NE(ProviderManager::withTransferTraceId({})["headers"]["X-Trace-Id"],
              out["headers"]["X-Trace-Id"]);
}

TEST_F(ProviderManagerTest, ChatCallsCheckProviderModelAndKeyInThatOrder) {
    start();
    const QList<Message> messages = {Message::text("hi")};
    const struct {
        QString provider;
        QString model;
        QString message;
    } rows[] = {{"nobody", "m", "Provider nobody not found"},
                {"deepseek", "missing", "Model missing not found"},
                {"deepseek", "deepseek-chat", "API Key for deepseek not found"}};
    for (const auto& row : rows) {
        try {
            collect(manager->streamChatCompletions(messages, row.model, {}, row.provider));
            ADD_FAILURE() << "no failure";
        } catch (const ProviderException& e) {
            EXPECT_EQ(e.message(), row.message);
        }
        try {
            runTask(manager->chatCompletions(messages, row.model, {}, row.provider));
            ADD_FAILURE() << "no failure";
        } catch (const ProviderException& e) {
            EXPECT_EQ(e.message(), row.message);
        }
    }
    EXPECT_TRUE(server->llm().requests().isEmpty());
}

TEST_F(ProviderManagerTest, AStreamThroughTheManagerCarriesShapedOptionsAndTheTraceHeader) {
    start();
    runTask(manager->saveAPIKey("deepseek", server->llm().apiKey()));
    server->llm().script(prefix("deepseek"),
                         LlmReply::events({R"({"choices":[{"delta":{"content":"好"}}]})"}));
    Json options = {
        {"max_tokens", 24576}, {"traceId", "turn-7"}, {"enable_thinking", true}, {"timeout", 5000}};
    const QList<Json> chunks = collect(manager->streamChatCompletions(
        {Message::system("sys"), Message::text("hi"), Message::text("   ")}, "deepseek-chat",
        options, "deepseek"));
    ASSERT_EQ(chunks.size(), 2);
    EXPECT_EQ(chunks[0]["choices"][0]["delta"]["content"], "好");
    EXPECT_EQ(chunks[1]["choices"][0]["finish_reason"], "stop");
    const devserver::LlmRequest sent = server->llm().requests().last();
    EXPECT_EQ(sent.path, prefix("deepseek") + "/chat/completions")
        << "the definitions carry no host: the deployment's host applies";
    EXPECT_EQ(sent.header("X-Trace-Id"), "turn-7");
    const Json body = sent.body();
    EXPECT_EQ(body["max_tokens"], 24576);
    EXPECT_EQ(body["thinking"], Json({{"type", "disabled"}}));
    EXPECT_FALSE(body.contains("enable_thinking"));
    EXPECT_EQ(body["messages"].size(), 2u) << "a blank message is dropped";
}

TEST_F(ProviderManagerTest, CancellingAManagerStreamAbortsTheVendorRequest) {
    start();
    runTask(manager->saveAPIKey("siliconflow", server->llm().apiKey()));
    LlmReply reply = LlmReply::events({R"({"choices":[{"delta":{"content":"a"}}]})"}, false);
    reply.end = devserver::BodyEnd::hang;
    server->llm().script(prefix("siliconflow"), reply);
    framework::CancelToken cancel;
    int delivered = 0;
    auto run = [&]() -> QCoro::Task<> {
        auto stream = manager->streamChatCompletions({Message::text("hi")}, "Qwen/Qwen3-32B", {},
                                                     "siliconflow", cancel);
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            ++delivered;
            cancel.cancel();
            co_await ++it;
        }
    };
    EXPECT_THROW(runTask(run()), framework::DriskDioException);
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(testing_support::waitUntil([&] { return server->llm().openConnections() == 0; }));
}

TEST_F(ProviderManagerTest, AProviderWithoutClientIsNotSupported) {
    const QString definitions =
        R"({"providers":[{"id":"google","name":"Google","models":[{"id":"gemini-2.5-pro","name":"G"}]}]})";
    start();
    store->refreshFromProviderConfigJson(definitions);
    velmora::Provider google = *store->providers().find("google");
    google.key = "k";
    store->addProvider("google", google);
    try {
        runTask(manager->chatCompletions({Message::text("hi")}, "gemini-2.5-pro", {}, "google"));
        FAIL() << "no failure";
    } catch (const velmora::UnimplementedError& e) {
        EXPECT_STREQ(e.what(), "Provider google is not supported");
    }
}

TEST_F(ProviderManagerTest, StoredKeysWinEvenWhenEmptyAndSurviveAReloadWhichResetsTheModel) {
    settings(R"({"provider":{"aliyun":{"apiKey":"from-settings"}}})");
    start();
    EXPECT_EQ(store->providers().find("aliyun")->key, "from-settings");
    runTask(manager->saveAPIKey("aliyun", ""));
    EXPECT_EQ(store->providers().find("aliyun")->key, "");
    EXPECT_FALSE(store->hasAPIKey("aliyun"));
    runTask(manager->saveAPIKey("volcengine", "k-volc"));
    store->setCurrentModel(*store->models().find("deepseek/deepseek-chat"));
    runTask(manager->reloadProviders());
    EXPECT_EQ(store->providers().find("volcengine")->key, "k-volc");
    EXPECT_EQ(store->currentModel()->uniqueKey(), "aliyun/qwen-plus");
}

// A reload that arrives while a key save applies keys waits for it: no provider loses its key.
TEST_F(ProviderManagerTest, OverlappingLoadsRunOneAfterTheOther) {
    start();
    runTask(manager->saveAPIKey("ombrix", "k-1"));
    auto both = [&]() -> QCoro::Task<> {
        auto save = manager->saveAPIKey("deepseek", "k-2");
        auto reload = manager->reloadProviders();
        co_await std::move(save);
        co_await std::move(reload);
    };
    runTask(both());
    EXPECT_EQ(store->providers().size(), 7);
    EXPECT_EQ(store->providers().find("ombrix")->key, "k-1");
    EXPECT_EQ(store->providers().find("deepseek")->key, "k-2");
}

TEST_F(ProviderManagerTest, TheStoreSavesKeysThroughTheManagerAndRecordsFailures) {
    framework::ServiceLocator empty;
    velmora::ProviderStore lonely(empty);
    EXPECT_THROW(runTask(lonely.saveAPIKey("aliyun", "k")), std::exception);
    ASSERT_TRUE(lonely.errorMessage());
    EXPECT_TRUE(lonely.errorMessage()->startsWith("Failed to save API Key: "));

    start();
    empty.registerSingleton(manager);
    runTask(lonely.saveAPIKey("aliyun", "k-a"));
    EXPECT_EQ(lonely.errorMessage(), std::nullopt) << "a successful save clears the error";
    runTask(store->saveAPIKey("aliyun", "k-a"));
    EXPECT_TRUE(store->hasAPIKey("aliyun"));
    EXPECT_FALSE(store->hasAPIKey("nobody"));
}

}  // namespace
