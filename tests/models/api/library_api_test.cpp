#include "models/api/library_api.h"

#include <gtest/gtest.h>

#include "models/api/api_test_fixture.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;

class LibraryApiTest : public models_test::ApiTest {};

TEST_F(LibraryApiTest, TheTypeCodeComesFirstAndAnOddReplyReadsLeniently) {
    login();
    models::LibraryApi api(dioClient);
    const QList<models::ResourceInfo> media = runTask(api.queryResourcesByCode(2, 1));
    ASSERT_EQ(server->requestsTo("/item/queryResources/1/2").size(), 1);
    ASSERT_EQ(media.size(), 3);
    EXPECT_EQ(media[0].type, 1);
    EXPECT_EQ(media[0].subtype, 2) << "a number sent as text";
    EXPECT_EQ(media[0].img, std::nullopt) << "an empty text is absent";

    server->injectFault("/item/queryResources/1/2",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"id":1}})")});
    EXPECT_TRUE(runTask(api.queryResourcesByCode(2, 1)).isEmpty()) << "no list";
    server->injectFault("/item/queryResources/1/2", {.envelopeCode = 500, .errorMsg = "忙"});
    failure(api.queryResourcesByCode(2, 1));
}

}  // namespace
