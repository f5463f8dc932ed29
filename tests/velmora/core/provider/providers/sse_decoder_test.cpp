#include "velmora/core/provider/providers/sse_decoder.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "support/print_to.h"
#include "velmora/core/provider/providers/utf8_validation.h"

namespace {

using velmora::SseDecoder;
using velmora::SseFormatError;

struct DecodeCase {
    const char* description;
    QByteArray body;
    SseDecoder::Prefix prefix;
    QList<QByteArray> payloads;
    bool done;
};

struct Decoded {
    QList<QByteArray> payloads;
    bool done = false;
};

void take(Decoded& out, const SseDecoder::Batch& batch) {
    for (const QByteArrayView payload : batch.payloads) out.payloads.append(payload.toByteArray());
    out.done = out.done || batch.done;
}

Decoded decodeInPieces(const QByteArray& body, SseDecoder::Prefix prefix,
                       const QList<qsizetype>& cuts) {
    SseDecoder decoder(prefix);
    Decoded out;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        take(out, decoder.feed(body.mid(from, cut - from)));
        from = cut;
    }
    take(out, decoder.feed(body.mid(from)));
    take(out, decoder.finish());
    return out;
}

const QByteArray kChinese = "data: {\"choices\":[{\"delta\":{\"content\":\"你好，世界\"}}]}";

const DecodeCase kCases[] = {
    {"an event, a blank line and the end",
     "data: {\"a\":1}\n\ndata: [DONE]\n\n",
     SseDecoder::Prefix::lenient,
     {"{\"a\":1}"},
     true},
    {"lines after the end are never read",
     "data: 1\ndata: [DONE]\ndata: 2\n\xff\xfe",
     SseDecoder::Prefix::lenient,
     {"1"},
     true},
    {"CR LF, lone CR and a last line without end",
     "data: 1\r\ndata: 2\rdata: 3\n\ndata: 4",
     SseDecoder::Prefix::lenient,
     {"1", "2", "3", "4"},
     false},
    {"comments, fields and blank lines give nothing",
     ": keep-alive\nevent: delta\nid: 7\nretry: 100\n\n  \ndata: x\n",
     SseDecoder::Prefix::lenient,
     {"x"},
     false},
    {"a data line without a blank counts in the lenient dialect",
     "data:{\"b\":2}\ndata:[DONE]\n",
     SseDecoder::Prefix::lenient,
     {"{\"b\":2}"},
     true},
    {"a data line without a blank is passed over in the strict dialect",
     "data:{\"b\":2}\ndata:[DONE]\ndata: {\"c\":3}\n",
     SseDecoder::Prefix::strict,
     {"{\"c\":3}"},
     false},
    {"the strict dialect keeps a second blank",
     "data:  x\n",
     SseDecoder::Prefix::strict,
     {" x"},
     false},
    {"lines are trimmed", "  data:   y  \t\n", SseDecoder::Prefix::lenient, {"y"}, false},
    {"multi-byte text",
     kChinese + "\n\n" + kChinese + "\r\n",
     SseDecoder::Prefix::strict,
     {kChinese.mid(6), kChinese.mid(6)},
     false},
    {"four-byte characters",
     "data: \xf0\x9f\x98\x80\xf0\x9f\x98\x81\n",
     SseDecoder::Prefix::lenient,
     {"\xf0\x9f\x98\x80\xf0\x9f\x98\x81"},
     false},
};

class SseDecoderSplitTest : public testing::TestWithParam<DecodeCase> {};

// The decoder holds only the current line: any cut of the same bytes (inside a character,
// inside "data:", between CR and LF) gives the same payloads.
TEST_P(SseDecoderSplitTest, EverySplitGivesTheSamePayloads) {
    const DecodeCase& c = GetParam();
    const Decoded whole = decodeInPieces(c.body, c.prefix, {});
    EXPECT_EQ(whole.payloads, c.payloads);
    EXPECT_EQ(whole.done, c.done);
    for (qsizetype cut = 1; cut < c.body.size(); ++cut) {
        const Decoded split = decodeInPieces(c.body, c.prefix, {cut});
        EXPECT_EQ(split.payloads, c.payloads) << "cut at " << cut;
        EXPECT_EQ(split.done, c.done) << "cut at " << cut;
    }
    QList<qsizetype> everyByte;
    for (qsizetype i = 1; i < c.body.size(); ++i) everyByte.append(i);
    const Decoded bytewise = decodeInPieces(c.body, c.prefix, everyByte);
    EXPECT_EQ(bytewise.payloads, c.payloads);
    EXPECT_EQ(bytewise.done, c.done);
}

INSTANTIATE_TEST_SUITE_P(Bodies, SseDecoderSplitTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                             std::string name;
                             for (const char* p = info.param.description; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

struct MalformedCase {
    const char* description;
    QByteArray body;
};

const MalformedCase kMalformed[] = {
    {"a stray continuation byte", "data: a\x80z\n"},
    {"an overlong encoding", "data: \xc0\xaf\n"},
    {"a surrogate", "data: \xed\xa0\x80\n"},
    {"a code point above U+10FFFF", "data: \xf4\x90\x80\x80\n"},
    {"a character cut short by the end of the body", "data: \xe4\xbd"},
    {"a character cut short by a line end", "data: \xe4\xbd\n"},
};

// Malformed bytes fail the stream, wherever the blocks are cut.
TEST(SseDecoderTest, MalformedUtf8FailsTheStreamForEverySplit) {
    for (const MalformedCase& c : kMalformed) {
        for (qsizetype cut = 0; cut <= c.body.size(); ++cut) {
            EXPECT_THROW(decodeInPieces(c.body, SseDecoder::Prefix::lenient,
                                        cut ? QList<qsizetype>{cut} : QList<qsizetype>{}),
                         SseFormatError)
                << c.description << ", cut at " << cut;
        }
    }
}

TEST(SseDecoderTest, AnEndlessLineFailsOnceItPassesTheLimit) {
    SseDecoder decoder(SseDecoder::Prefix::lenient);
    const QByteArray block(1024 * 1024, 'a');
    EXPECT_THROW(
        {
            for (int i = 0; i < 9; ++i) decoder.feed(block);
        },
        SseFormatError);
}

// The vector check gives the byte-by-byte answer on every kind of sequence, at every offset
// inside and across its 16-byte blocks.
TEST(Utf8ValidationTest, TheVectorCheckAgreesWithTheByteByByteOne) {
    const QList<QByteArray> pieces = {"a",
                                      "\xc2\x80",
                                      "\xdf\xbf",
                                      "\xe0\xa0\x80",
                                      "\xe4\xbd\xa0",
                                      "\xed\x9f\xbf",
                                      "\xee\x80\x80",
                                      "\xf0\x90\x80\x80",
                                      "\xf4\x8f\xbf\xbf",
                                      "\xc0\xaf",
                                      "\xc1\xbf",
                                      "\xe0\x9f\xbf",
                                      "\xed\xa0\x80",
                                      "\xf4\x90\x80\x80",
                                      "\xf5\x80\x80\x80",
                                      "\x80",
                                      "\xbf",
                                      "\xe4\xbd",
                                      "\xf0\x90\x80",
                                      "\xff",
                                      "\xfe",
                                      "\xc2"};
    QRandomGenerator random(42);
    for (int round = 0; round < 20000; ++round) {
        QByteArray text;
        const int count = random.bounded(1, 40);
        for (int i = 0; i < count; ++i) {
            text += pieces[random.bounded(random.bounded(4) == 0 ? pieces.size() : 9)];
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
        for (int width : {32, 16}) {
            ASSERT_EQ(velmora::isValidUtf8RunOfWidth(bytes, text.size(), width),
                      velmora::isValidUtf8RunScalar(bytes, text.size()))
                << width << " " << text.toHex().toStdString();
        }
        ASSERT_EQ(velmora::isValidUtf8RunScalar(bytes, text.size()),
                  QString::fromUtf8(text).toUtf8() == text)
            << text.toHex().toStdString();
    }
}

}  // namespace
