#include "devserver/gateway_frames.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using devserver::ClientFrame;
using devserver::decodeClientFrame;
using devserver::encodeServerFrame;
using devserver::ServerFrame;

TEST(GatewayFrames, DecodesAClientFrame) {
    // node 11, nodeIP 1, cmd 11198, type 1, length 2, "{}"
    const QByteArray bytes = QByteArray::fromHex("0B000000010000 2BBE 01 00000002 7B7D");
    const auto frame = decodeClientFrame(bytes);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(*frame, (ClientFrame{11, 1, 11198, 1, QByteArray("{}")}));
}

TEST(GatewayFrames, RejectsShortAndOverlongFrames) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"short header", QByteArray::fromHex("0B00000001000027")},
        {"length past the end", QByteArray::fromHex("0B00000001000003E9010000000A7B7D")},
        {"negative length", QByteArray::fromHex("0B00000001000003E901FFFFFFFF7B7D")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(decodeClientFrame(c.bytes).has_value()) << c.name;
    }
    EXPECT_TRUE(decodeClientFrame(QByteArray::fromHex("01000000010000 03E9 01 00000000")))
        << "a zero-length payload is a whole frame";
}

TEST(GatewayFrames, EncodesServerFramesWithAndWithoutError) {
    EXPECT_EQ(encodeServerFrame(ServerFrame{1, 1000, 0, 0, 1, "{}"}),
              QByteArray::fromHex("00000001 000003E8 00000000 00000000 00000001 00000002 7B7D"));
    EXPECT_EQ(encodeServerFrame(ServerFrame{11, 11110, 3, 5, 1, "ignored"}),
              QByteArray::fromHex("0000000B 00002B66 00000003 00000005"))
        << "a frame with an error ends after its 16-byte header";
}

}  // namespace
