#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/json_literal.h"
#include "models/resource/resource.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models::ResourceManifest;

using models_test::j;

TEST(ResourceManifest, ReadsItsListsLeniently) {
    EXPECT_TRUE(ResourceManifest::fromJson(std::nullopt).isEmpty());
    EXPECT_EQ(ResourceManifest::fromJson(std::nullopt).toJson(), Json::object());

    const ResourceManifest m = ResourceManifest::fromJson(j(R"({
        "provides": ["a", 1, "b"], "requires": "x",
        "exposes": ["urn:drisk:skill:ns:s@1.0.0", 5, "not-a-urn"],
        "triggers": [{"value": "hello"}, "text", null, {"type": "regex", "value": [1, true]}]})"));
    EXPECT_EQ(m.provides, (QList<QString>{"a", "b"}));
    EXPECT_TRUE(m.requires_.isEmpty());
    ASSERT_EQ(m.exposes.size(), 1);
    EXPECT_EQ(m.exposes[0].toString(), u"urn:drisk:skill:ns:s@1.0.0");
    ASSERT_EQ(m.triggers.size(), 2);
    EXPECT_EQ(m.triggers[0].type, u"keyword");
    EXPECT_EQ(m.triggers[0].values, QList<QString>{"hello"});
    EXPECT_EQ(m.triggers[1].values, (QList<QString>{"1", "true"}));
    EXPECT_EQ(m.triggers[1].toString(), u"ResourceTrigger(type=regex, values=[1, true])");
    EXPECT_EQ(ResourceManifest::fromJson(m.toJson()), m);
}

TEST(ResourceManifest, ReadsARolloutAndRefusesOneOfAnotherType) {
    EXPECT_THROW(ResourceManifest::fromJson(j(R"({"rollout": "all"})")), framework::JsonTypeError);
    EXPECT_THROW(ResourceManifest::fromJson(j(R"({"rollout": {"percentage": "10"}})")),
                 framework::JsonTypeError);
    EXPECT_THROW(ResourceManifest::fromJson(j(R"({"triggers": [{"type": 3}]})")),
                 framework::JsonTypeError);

    const ResourceManifest m = ResourceManifest::fromJson(j(R"({"rollout": {"percentage": 10}})"));
    ASSERT_TRUE(m.rollout);
    EXPECT_EQ(m.rollout->percentage, 10.0);
    EXPECT_TRUE(m.rollout->merchantAllowlist.isEmpty());
    EXPECT_TRUE(m.rollout->hashSalt.isEmpty());
    EXPECT_FALSE(m.isEmpty());
    EXPECT_EQ(m.toJson().dump(), R"({"rollout":{"percentage":10.0}})");
    EXPECT_TRUE(ResourceManifest::fromJson(j(R"({"rollout": null})")).isEmpty());
}

TEST(ResourceMetadata, WritesOnlyWhatIsSet) {
    models::ResourceMetadata metadata;
    EXPECT_EQ(metadata.toJson(), Json::object());
    metadata.displayName = QStringLiteral("知识库");
    metadata.category = QStringLiteral("kb");
    metadata.extra = Json::object();
    EXPECT_EQ(metadata.toJson().dump(), R"({"displayName":"知识库","category":"kb"})");
}

class NamedResource : public models::Resource {
public:
    explicit NamedResource(const char* urn)
        : Resource(models::ResourceUrn::parse(QString::fromUtf8(urn)),
                   models::ResourceOrigin::localFiles(), ResourceManifest::empty(), {}) {}
};
class OtherResource : public models::Resource {
public:
    explicit OtherResource(const char* urn)
        : Resource(models::ResourceUrn::parse(QString::fromUtf8(urn)),
                   {models::ResourceOriginKind::harness, QStringLiteral("suite-1")},
                   ResourceManifest::empty(), {}) {}
};

TEST(Resource, EqualsAnyResourceWithTheSameUrn) {
    const NamedResource a("urn:drisk:skill:ns:s@1.0");
    const OtherResource b("urn:drisk:skill:ns:s@1.0.0");
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(a.toString(), u"Resource(urn:drisk:skill:ns:s@1.0.0)");
    EXPECT_EQ(a.name(), u"s");
    EXPECT_EQ(a.type(), models::ResourceType::skill);
    EXPECT_EQ(b.origin().toString(), u"harness(suite-1)");
    const struct {
        models::ResourceOrigin origin;
        const char* text;
    } origins[] = {
        {{models::ResourceOriginKind::harness, std::nullopt}, "harness()"},
        {{models::ResourceOriginKind::market, std::nullopt}, "market()"},
        {models::ResourceOrigin::localFiles(), "local()"},
        {{models::ResourceOriginKind::builtin, std::nullopt}, "builtin"},
        {{models::ResourceOriginKind::aiGenerated, std::nullopt}, "aiGenerated"},
    };
    for (const auto& o : origins) EXPECT_EQ(o.origin.toString(), QString::fromUtf8(o.text));
}

}  // namespace
