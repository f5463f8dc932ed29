#include "velmora/core/provider/config/provider_definition_loader.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/core/provider/config/config_loader.h"

namespace {

using velmora::ConfigLoader;
using velmora::ProviderDefinitionLoader;

TEST(ProviderDefinitionLoaderTest, DocumentsThatAreNotAnObjectGiveNoneWithTheReason) {
    const struct {
        QString text;
        const char* warning;
    } rows[] = {{"[1]", "Provider config must be a JSON object"},
                {"3", "Provider config must be a JSON object"},
                {"{not json", "⚠️  Failed to parse provider JSON string: "},
                {R"({"providers":{}})", "⚠️  Failed to parse provider JSON map: "}};
    for (const auto& row : rows) {
        testing_support::LogCapture log;
        EXPECT_EQ(ProviderDefinitionLoader::loadFromJsonString(row.text), std::nullopt);
        EXPECT_TRUE(log.contains(row.warning)) << row.text.toStdString();
    }
    const auto empty = ProviderDefinitionLoader::loadFromJsonString("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST(ProviderDefinitionLoaderTest, ReadsProvidersAndModelsWithTheirDefaults) {
    const QString document = R"({"providers":[
        {"id":"p","name":"P","base_url":"","timeout":30000,"env":["OPENAI_API_KEY"],"models":[
            {"id":"a","name":"A","limit":{},"cost":{"input":3}},
            {"id":"b","name":"B","base_url":"http://own","capabilities":{"reasoning":true,
             "input":{"image":true,"video":true},"output":{"text":true,"video":true}}},
            {"id":"bad","name":"X","capabilities":{"reasoning":"true"}},
            {"id":"a","name":"A2"}]},
        {"id":"q","name":"Q","timeout":30.5},
        {"id":"r"},
        "not an object"]})";
    testing_support::LogCapture log;
    const auto providers = ProviderDefinitionLoader::loadFromJsonString(document);
    ASSERT_TRUE(providers);
    EXPECT_EQ(providers->keys(), (QList<QString>{"p"}));
    const velmora::Provider& p = *providers->find("p");
    EXPECT_EQ(p.options.baseURL, std::nullopt) << "an empty base URL counts as none";
    EXPECT_EQ(p.options.timeout, 30000);
    EXPECT_FALSE(p.enabled);
    EXPECT_FALSE(p.key);
    EXPECT_EQ(p.models.keys(), (QList<QString>{"a", "b"})) << "a later duplicate keeps the place";
    const velmora::Model& a = *p.models.find("a");
    EXPECT_EQ(a.name, "A2");
    EXPECT_EQ(a.limit.context, 8192);
    EXPECT_EQ(a.limit.output, 4096);
    EXPECT_EQ(a.api.url, "");
    const velmora::Model& b = *p.models.find("b");
    EXPECT_EQ(b.api.url, "http://own");
    EXPECT_TRUE(b.capabilities.reasoning);
    EXPECT_TRUE(b.capabilities.input.video);
    EXPECT_FALSE(b.capabilities.output.video);
    EXPECT_TRUE(log.contains("❌ Failed to parse model in provider p: "));
    EXPECT_TRUE(log.contains("❌ Failed to parse provider: "));
    EXPECT_EQ(p.getAPIKey(), std::nullopt) << "the environment keys are empty by default";
}

TEST(ProviderDefinitionLoaderTest, ADoubleEncodedDocumentReadsLikeTheDocument) {
    const QString document =
        R"({"providers":[{"id":"p","name":"P","models":[{"id":"Qwen/Qwen3-32B","name":"Q"}]}]})";
    const QString wrapped = QString::fromStdString(framework::Json(document.toStdString()).dump());
    const auto direct = ProviderDefinitionLoader::loadFromJsonString(document);
    const auto twice = ProviderDefinitionLoader::loadFromJsonString(wrapped);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct, twice);
    EXPECT_EQ(direct->find("p")->models.find("Qwen/Qwen3-32B")->uniqueKey(), "p/Qwen/Qwen3-32B");
}

TEST(ProviderDefinitionLoaderTest, TheShippedDefinitionsCarryNoHostAndNoKey) {
    ASSERT_EQ(ProviderDefinitionLoader::assetPath(), ProviderDefinitionLoader::kDefaultAsset);
    const auto providers = testing_support::runTask(ProviderDefinitionLoader::loadFromAssets());
    ASSERT_TRUE(providers);
    EXPECT_EQ(providers->keys(), (QList<QString>{"aliyun", "deepseek", "volcengine", "siliconflow",
                                                 "ombrix", "anthropic", "openai"}));
    for (const velmora::Provider& provider : providers->values()) {
        EXPECT_EQ(provider.options.baseURL, std::nullopt);
        EXPECT_EQ(provider.options.apiKey, std::nullopt);
        EXPECT_FALSE(provider.models.isEmpty());
    }
}

TEST(ConfigLoaderTest, BadSettingsReadAsNoSettings) {
    const auto settings = ConfigLoader::parse(R"({"model":"a/b","small_model":"c",
        "provider":{"x":{"apiKey":"k","timeout":30.5,"headers":{"h":1}}},
        "disabled_providers":["openai"],"enabled_providers":["z"]})");
    EXPECT_EQ(settings.model, "a/b");
    EXPECT_EQ(settings.provider->find("x")->timeout, 30);
    EXPECT_EQ(settings.provider->find("x")->headers, framework::Json({{"h", 1}}));
    EXPECT_EQ(settings.disabledProviders, (QList<QString>{"openai"}));
    EXPECT_EQ(settings.toJson()["disabled_providers"], framework::Json::array({"openai"}));
    for (const QString bad : {"", "[]", "{", R"({"disabled_providers":["a",1]})",
                              R"({"provider":{"x":3}})", R"({"model":1})"}) {
        EXPECT_EQ(ConfigLoader::parse(bad), velmora::VelmoraConfig{}) << bad.toStdString();
    }
}

}  // namespace
