#include "models/resource/resource_urn.h"

#include <gtest/gtest.h>

#include <QSet>

#include "framework/core/json/format_error.h"
#include "support/print_to.h"

namespace {

using framework::FormatError;
using models::ResourceType;
using models::ResourceUrn;
using models::SemVer;

TEST(ResourceUrn, ParsesItsPartsAndWritesTheSameText) {
    const ResourceUrn urn =
        ResourceUrn::parse(QStringLiteral("  urn:drisk:skill:system:pdf-reader@1.2.0 "));
    EXPECT_EQ(urn.type(), ResourceType::skill);
    EXPECT_EQ(urn.ns(), u"system");
    EXPECT_EQ(urn.name(), u"pdf-reader");
    EXPECT_EQ(urn.version(), (SemVer{1, 2, 0, std::nullopt}));
    EXPECT_EQ(urn.unversionedKey(), u"skill:system:pdf-reader");
    EXPECT_EQ(urn.toString(), u"urn:drisk:skill:system:pdf-reader@1.2.0");
}

TEST(ResourceUrn, SplitsTheNameAtTheLastAtSign) {
    const struct {
        const char* text;
        const char* ns;
        const char* name;
        const char* version;
    } cases[] = {
        {"urn:drisk:skill:ns:a:b@c@2.0.0", "ns", "a:b@c", "2.0.0"},
        {"urn:drisk:skill:system:zh:x@1.0.0", "system", "zh:x", "1.0.0"},
        {"urn:drisk:kb::@", "", "", "0.0.0"},
        {"urn:drisk:agent:ns:a@1.2", "ns", "a", "1.2.0"},
    };
    for (const auto& c : cases) {
        const ResourceUrn urn = ResourceUrn::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(urn.ns(), QString::fromUtf8(c.ns)) << c.text;
        EXPECT_EQ(urn.name(), QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(urn.version().toString(), QString::fromUtf8(c.version)) << c.text;
    }
    // A namespace holding ":" reads as namespace plus name, but its texts are the input's.
    const ResourceUrn split =
        ResourceUrn::parse(QStringLiteral("urn:drisk:skill:system:zh:x@1.0.0"));
    EXPECT_EQ(split.unversionedKey(), u"skill:system:zh:x");
    EXPECT_EQ(split.toString(), u"urn:drisk:skill:system:zh:x@1.0.0");
}

TEST(ResourceUrn, RefusesEachMalformedTextWithItsMessage) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"URN:DRISK:skill:a:b@1.0.0",
         "URN must start with \"urn:drisk:\": URN:DRISK:skill:a:b@1.0.0"},
        {" urn:drisk:skill:ns ",
         "URN must have at least 3 segments after \"urn:drisk:\": urn:drisk:skill:ns"},
        {"urn:drisk:skills:ns:a@1.0.0",
         "Unknown resource type \"skills\" in URN: urn:drisk:skills:ns:a@1.0.0"},
        {"urn:drisk:skill:ns:a", "URN missing @version: urn:drisk:skill:ns:a"},
    };
    for (const auto& c : cases) {
        try {
            ResourceUrn::parse(QString::fromUtf8(c.text));
            ADD_FAILURE() << c.text << " parsed";
        } catch (const framework::FormatError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(ResourceUrn::tryParse(QString::fromUtf8(c.text)));
    }
    EXPECT_FALSE(ResourceUrn::tryParse(QString()));
}

TEST(ResourceUrn, BuildingFromPartsRefusesANamespaceWithAColon) {
    EXPECT_THROW(ResourceUrn(ResourceType::skill, QStringLiteral("system:zh"), QStringLiteral("x"),
                             SemVer{1, 0, 0, std::nullopt}),
                 framework::FormatError);
    const ResourceUrn urn(ResourceType::plugin, QStringLiteral("zh"), QStringLiteral("x:y"),
                          SemVer{1, 0, 0, std::nullopt});
    EXPECT_EQ(urn.toString(), u"urn:drisk:plugin:zh:x:y@1.0.0");
}

TEST(ResourceUrn, EqualsAndHashesByItsWrittenVersion) {
    const ResourceUrn shortVersion = ResourceUrn::parse(QStringLiteral("urn:drisk:skill:a:b@1.2"));
    const ResourceUrn full = ResourceUrn::parse(QStringLiteral("urn:drisk:skill:a:b@1.2.0"));
    EXPECT_EQ(shortVersion, full);
    EXPECT_EQ(shortVersion.toString(), u"urn:drisk:skill:a:b@1.2.0");
    EXPECT_EQ(QSet<ResourceUrn>({shortVersion, full}).size(), 1);
}

TEST(SemVer, ReadsVersionTextsStrictlyOrLeniently) {
    const struct {
        const char* text;
        const char* version;
    } cases[] = {
        {"1.2.3-rc.1", "1.2.3-rc.1"},
        {"01.02.03", "1.2.3"},
        {"1.2", "1.2.0"},
        {"", "0.0.0"},
        {"v1.2.3", "0.2.3"},
        {"1.2.3+build.5", "1.2.0"},
        {"1.2.3-beta_1", "1.2.0"},
        {" 2.0.1 ", "2.0.1"},
        {"-1. 4 .x.9", "-1.4.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SemVer::parse(QString::fromUtf8(c.text)).toString(), QString::fromUtf8(c.version))
            << c.text;
    }
    EXPECT_FALSE(SemVer::tryParse(QString()));
    EXPECT_THROW(SemVer::parse(QStringLiteral("99999999999999999999.0.0")), framework::FormatError);
    EXPECT_FALSE(SemVer::tryParse(QStringLiteral("1.99999999999999999999")));
}

TEST(SemVer, OrdersReleasesAbovePreReleasesAndLabelsAsTexts) {
    const auto v = [](const char* text) { return SemVer::parse(QString::fromUtf8(text)); };
    const struct {
        const char* lower;
        const char* higher;
    } cases[] = {
        {"1.0.0-rc.1", "1.0.0"},     {"1.0.0-beta", "1.0.0-rc"},
        {"1.9.9", "2.0.0-alpha"},    {"1.0.0-alpha.10", "1.0.0-alpha.2"},
        {"1.0.0-RC", "1.0.0-alpha"}, {"1.2.3", "1.10.0"},
    };
    for (const auto& c : cases) {
        EXPECT_LT(v(c.lower).compareTo(v(c.higher)), 0) << c.lower << " < " << c.higher;
        EXPECT_TRUE(v(c.higher) > v(c.lower));
        EXPECT_TRUE(v(c.lower) <= v(c.higher));
    }
    EXPECT_EQ(v("1.2.3-a"), v("1.2.3-a"));
    EXPECT_NE(v("1.2.3-a"), v("1.2.3"));
}

}  // namespace
