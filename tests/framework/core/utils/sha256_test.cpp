#include "framework/core/utils/sha256.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <algorithm>

namespace {

TEST(Sha256, MatchesTheKnownDigestsInOneGoAndInPieces) {
    struct Case {
        QByteArray input;
        const char* hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {QByteArray(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.left(16).toStdString());
        EXPECT_EQ(framework::Sha256::hash(c.input).toHex(), c.hex);
        // Pieces of odd sizes straddle the 64-byte blocks.
        framework::Sha256 hash;
        for (qsizetype at = 0; at < c.input.size(); at += 4099) {
            hash.addData(
                QByteArrayView(c.input).sliced(at, std::min<qsizetype>(4099, c.input.size() - at)));
        }
        EXPECT_EQ(hash.result().toHex(), c.hex);
    }
}

TEST(Sha256, StartsOverAfterAResultAndAgreesWithQt) {
    framework::Sha256 hash;
    hash.addData("first text");
    (void)hash.result();
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i) bytes.append(char(i * 31));
    hash.addData(bytes);
    EXPECT_EQ(hash.result(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

}  // namespace
