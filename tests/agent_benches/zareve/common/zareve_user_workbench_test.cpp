#include "agent_benches/zareve/common/zareve_user_workbench.h"

#include <gtest/gtest.h>

#include "agent_benches/zareve/common/zareve_bench_errors.h"

namespace agent_benches {
namespace {

Json libraryJson() {
    return Json::parse(R"({
      "schemaVersion": "zareve-user-workbench/v1",
      "libraryId": "kb-hypertension",
      "name": "高血压指南库",
      "description": "成人高血压",
      "specialtyId": "cardiology",
      "owner": {"kind": "expert", "subjectRef": "user:42"},
      "lifecycle": "draft",
      "acl": [{"principalRef": "user:42", "role": "author"}],
      "datasetVersion": "local-kb-v1",
      "updatedAt": "2026-01-31T08:15:00.123456Z"
    })");
}

QString formatErrorOf(const Json& j) {
    try {
        KnowledgeLibrary::fromJson(j);
    } catch (const ZareveFormatError& e) {
        return e.code();
    }
    return QStringLiteral("no format error");
}

QString argumentErrorOf(const Json& j) {
    try {
        KnowledgeLibrary::fromJson(j);
    } catch (const ZareveArgumentError& e) {
        return e.code();
    }
    return QStringLiteral("no argument error");
}

TEST(KnowledgeLibraryTest, RoundTripKeepsKeyOrderAndAddsAnEmptyDescription) {
    const auto library = KnowledgeLibrary::fromJson(libraryJson());
    EXPECT_EQ(library.toJson(), libraryJson());
    EXPECT_EQ(library.toJson().dump(), libraryJson().dump());

    Json withoutDescription = libraryJson();
    withoutDescription.erase("description");
    const auto read = KnowledgeLibrary::fromJson(withoutDescription);
    EXPECT_EQ(read.description(), QString());
    const Json written = read.toJson();
    ASSERT_TRUE(written.contains("description"));
    EXPECT_EQ(written.at("description"), "");
    EXPECT_EQ(std::next(written.begin(), 3).key(), "description");

    Json nullDescription = libraryJson();
    nullDescription["description"] = nullptr;
    EXPECT_EQ(KnowledgeLibrary::fromJson(nullDescription).description(), QString());
}

TEST(KnowledgeLibraryTest, FormatErrorsNameTheKey) {
    struct Case {
        const char* what;
        Json::json_pointer pointer;
        Json value;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"capitalised lifecycle", Json::json_pointer("/lifecycle"), "Archived",
         "zareve_workbench.invalid_lifecycle"},
        {"time without zone", Json::json_pointer("/updatedAt"), "2026-01-31T08:15:00",
         "zareve_workbench.invalid_updatedAt"},
        {"date alone", Json::json_pointer("/updatedAt"), "2026-01-31",
         "zareve_workbench.invalid_updatedAt"},
        {"time not text", Json::json_pointer("/updatedAt"), 5,
         "zareve_workbench.invalid_updatedAt"},
        {"id beginning with a hyphen", Json::json_pointer("/libraryId"), "-kb",
         "zareve_workbench.invalid_libraryId"},
        {"id with a slash", Json::json_pointer("/libraryId"), "kb/x",
         "zareve_workbench.invalid_libraryId"},
        {"blank name", Json::json_pointer("/name"), "  ", "zareve_workbench.invalid_name"},
        {"other schema", Json::json_pointer("/schemaVersion"), "zareve-user-workbench/v2",
         "zareve_workbench.unsupported_schema"},
        {"acl not a list", Json::json_pointer("/acl"), Json::object(),
         "zareve_workbench.invalid_acl"},
        {"unknown role", Json::json_pointer("/acl/0/role"), "owner",
         "zareve_workbench.invalid_role"},
        {"acl entry with an extra key", Json::json_pointer("/acl/0/extra"), 1,
         "zareve_workbench.unknown_or_missing_field"},
        {"owner kind", Json::json_pointer("/owner/kind"), "person",
         "zareve_workbench.invalid_kind"},
        {"owner subject", Json::json_pointer("/owner/subjectRef"), "user 42",
         "zareve_workbench.invalid_subjectRef"},
        {"the host's storage key", Json::json_pointer("/storageKind"), "local",
         "zareve_workbench.unknown_or_missing_field"},
        {"dataset version", Json::json_pointer("/datasetVersion"), "",
         "zareve_workbench.invalid_datasetVersion"},
    };
    for (const auto& c : cases) {
        Json j = libraryJson();
        j[c.pointer] = c.value;
        EXPECT_EQ(formatErrorOf(j), QString::fromLatin1(c.message)) << c.what;
    }
    Json missing = libraryJson();
    missing.erase("specialtyId");
    EXPECT_EQ(formatErrorOf(missing), "zareve_workbench.unknown_or_missing_field");
    EXPECT_EQ(formatErrorOf(Json::array()), "zareve_workbench.unknown_or_missing_field");
}

TEST(KnowledgeLibraryTest, ZoneOffsetsAndFractionsAreUtcTimes) {
    for (const char* accepted : {"2026-01-31T16:15:00+08:00", "2026-01-31T08:15:00Z",
                                 "2026-01-31T08:15:00.123Z", "2026-01-31T08:15:00.123456Z"}) {
        Json j = libraryJson();
        j["updatedAt"] = accepted;
        EXPECT_EQ(KnowledgeLibrary::fromJson(j).updatedAt(), QString::fromLatin1(accepted));
    }
    EXPECT_FALSE(isZareveUtcTime(QStringLiteral("2026-02-30T08:15:00Z")));
    EXPECT_TRUE(isZareveUtcTime(zareveUtcNow()));
    EXPECT_EQ(zareveUtcNow().size(), QStringLiteral("2026-01-31T08:15:00.123456Z").size());
}

TEST(KnowledgeLibraryTest, ConstructorChecksDescriptionAndAccessList) {
    Json j = libraryJson();
    j["description"] = QString(2000, QChar('x'));
    EXPECT_EQ(KnowledgeLibrary::fromJson(j).description().size(), 2000);
    j["description"] = QString(2001, QChar('x'));
    EXPECT_EQ(argumentErrorOf(j), "zareve_workbench.knowledge_library_invalid");

    Json withoutOwner = libraryJson();
    withoutOwner["acl"] = Json::parse(R"([{"principalRef": "user:7", "role": "author"}])");
    EXPECT_EQ(argumentErrorOf(withoutOwner), "zareve_workbench.knowledge_library_acl_invalid");

    Json twice = libraryJson();
    twice["acl"] = Json::parse(R"([{"principalRef": "user:42", "role": "author"},
                                   {"principalRef": "user:42", "role": "publisher"}])");
    EXPECT_EQ(argumentErrorOf(twice), "zareve_workbench.knowledge_library_acl_invalid");

    // The first group of rules is checked before the list.
    withoutOwner["description"] = QString(2001, QChar('x'));
    EXPECT_EQ(argumentErrorOf(withoutOwner), "zareve_workbench.knowledge_library_invalid");

    Json numeric = libraryJson();
    numeric["description"] = 3;
    EXPECT_THROW(KnowledgeLibrary::fromJson(numeric), framework::JsonTypeError);
}

TEST(ZareveLibraryFileNodeTest, DirectoriesFirstThenCaseInsensitiveNames) {
    const auto root = ZareveLibraryFileNode::directory(
        QStringLiteral("kb"), QString(), QStringLiteral("/kb"),
        {ZareveLibraryFileNode::file("notes.md", "notes.md", "/kb/notes.md"),
         ZareveLibraryFileNode::file("Beta.md", "Beta.md", "/kb/Beta.md"),
         ZareveLibraryFileNode::directory("Data", "Data", "/kb/Data", {}),
         ZareveLibraryFileNode::file("alpha.md", "alpha.md", "/kb/alpha.md")});
    QStringList names;
    for (const auto& child : root.children) names << child.name;
    EXPECT_EQ(names, (QStringList{"Data", "alpha.md", "Beta.md", "notes.md"}));
    EXPECT_TRUE(root.isDirectory);
    EXPECT_TRUE(root.relativePath.isEmpty());
}

}  // namespace
}  // namespace agent_benches
