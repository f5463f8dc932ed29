#include "devserver/multipart_form.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using devserver::parseMultipartForm;

const QByteArray kBody =
    "--XYZ\r\n"
    "Content-Disposition: form-data; name=\"file\"; filename=\"a \\\"b\\\".wav\"\r\n"
    "Content-Type: application/octet-stream\r\n"
    "\r\n"
    "bin\r\nary\r\n"
    "--XYZ\r\n"
    "Content-Disposition: form-data; name=\"fileName\"\r\n"
    "\r\n"
    "a.wav\r\n"
    "--XYZ--\r\n";

TEST(MultipartFormTest, SplitsFieldsAndFiles) {
    const auto parts = parseMultipartForm("multipart/form-data; boundary=XYZ", kBody);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2);
    EXPECT_EQ(parts->at(0).name, QStringLiteral("file"));
    EXPECT_EQ(parts->at(0).fileName, QStringLiteral("a \"b\".wav"));
    EXPECT_EQ(parts->at(0).body, QByteArray("bin\r\nary"));
    EXPECT_EQ(parts->at(1).name, QStringLiteral("fileName"));
    EXPECT_FALSE(parts->at(1).fileName);
    EXPECT_EQ(parts->at(1).body, QByteArray("a.wav"));
}

TEST(MultipartFormTest, RefusesBodiesNotFramedByTheBoundary) {
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"multipart/form-data", kBody},                         // no boundary
        {"multipart/form-data; boundary=OTHER", kBody},         // another boundary
        {"multipart/form-data; boundary=XYZ", kBody.left(60)},  // cut short
        {"multipart/form-data; boundary=XYZ", "--XYZ\r\nno header end--XYZ--"},
    };
    for (const auto& [contentType, body] : cases) {
        EXPECT_FALSE(parseMultipartForm(contentType, body)) << contentType.constData();
    }
}

}  // namespace
