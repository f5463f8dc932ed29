#include "framework/data/network/socket_frame.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using framework::decodeServerFrame;
using framework::encodeClientFrame;
using framework::ServerFrame;
using framework::SocketFrameError;

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

TEST(SocketFrameTest, EncodesClientFramesBigEndian) {
    struct Case {
        int node, nodeIp, cmd;
        QByteArray payload;
        QByteArray bytes;
    };
    const Case cases[] = {
        {11, 1, 11198, "{}", hex("0B 00000001 00002BBE 01 00000002 7B7D")},
        {1, 0, 1002, "17", hex("01 00000000 000003EA 01 00000002 3137")},
        {12, -2, 12110, "", hex("0C FFFFFFFE 00002F4E 01 00000000")},
        // the length counts UTF-8 bytes, not characters
        {11, 7, 11121, QString::fromUtf8("\"好\"").toUtf8(),
         hex("0B 00000007 00002B71 01 00000005 22E5A5BD22")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeClientFrame(c.node, c.nodeIp, c.cmd, c.payload), c.bytes) << c.cmd;
    }
}

TEST(SocketFrameTest, DecodesServerFrames) {
    struct Case {
        const char* name;
        QByteArray bytes;
        ServerFrame frame;
    };
    const Case cases[] = {
        {"greeting", hex("00000001 000003E8 00000000 00000000 00000001 00000002 7B7D"),
         ServerFrame{1, 1000, 0, 0, 1, "{}"}},
        {"empty payload", hex("0000000B 00002B67 00000007 00000000 00000001 00000000"),
         ServerFrame{11, 11111, 7, 0, 1, ""}},
        {"negative error is no error",
         hex("00000002 00000064 00000000 FFFFFFFF 00000001 00000001 35"),
         ServerFrame{2, 100, 0, -1, 1, "5"}},
        {"error frame ends after 16 bytes", hex("00000001 000003E9 00000000 00000191"),
         ServerFrame{1, 1001, 0, 401, 0, ""}},
        {"bytes after an error header are ignored",
         hex("00000001 000003E9 00000000 00000191 00000001 00000002 7B7D"),
         ServerFrame{1, 1001, 0, 401, 0, ""}},
        {"only the first frame is read",
         hex("0000000B 00000001 00000000 00000000 00000001 00000001 31 0000000B"),
         ServerFrame{11, 1, 0, 0, 1, "1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeServerFrame(c.bytes), c.frame) << c.name;
}

TEST(SocketFrameTest, RefusesMalformedServerFrames) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty message", QByteArray()},
        {"short error header", hex("00000001 000003E9 00000000 0000")},
        {"no payload header", hex("00000001 000003E8 00000000 00000000")},
        {"cut payload header", hex("00000001 000003E8 00000000 00000000 00000001 0000")},
        {"length past the end", hex("00000001 000003E8 00000000 00000000 00000001 00000003 7B7D")},
        {"huge length", hex("00000001 000003E8 00000000 00000000 00000001 7FFFFFFF 7B7D")},
        {"negative length", hex("00000001 000003E8 00000000 00000000 00000001 FFFFFFFE 7B7D")},
    };
    for (const Case& c : cases)
        EXPECT_THROW(decodeServerFrame(c.bytes), SocketFrameError) << c.name;
}

}  // namespace
