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
    {"CR LF, lone CR and a last event without a blank line",
     "data: 1\r\ndata: 2\rdata: 3\n\ndata: 4",
     SseDecoder::Prefix::lenient,
     {"1\n2\n3", "4"},
     false},
    {"the data lines of one event are joined",
     "data: {\"a\":\ndata: 1}\n\ndata: [DONE]\n\n",
     SseDecoder::Prefix::strict,
     {"{\"a\":\n1}"},
     true},
    {"comments and other fields inside an event leave it whole",
     "data: a\n: ping\nid: 1\ndata: b\n\ndata: c\n\n",
     SseDecoder::Prefix::lenient,
     {"a\nb", "c"},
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
    {"the blank after the colon is optional in the strict dialect too",
     "data:{\"b\":2}\n\ndata:[DONE]\ndata: {\"c\":3}\n",
     SseDecoder::Prefix::strict,
     {"{\"b\":2}"},
     true},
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

// A line over the limit fails however it arrives: whole in one block with its end, or as an
// event built of many lines.
TEST(SseDecoderTest, OverlongLinesAndEventsFailWithinOneBlock) {
    QByteArray line = "data: ";
    line += QByteArray(50 * 1000 * 1000, 'a');
    line += "\n\n";
    SseDecoder whole(SseDecoder::Prefix::lenient);
    EXPECT_THROW(whole.feed(line), SseFormatError);

    QByteArray event;
    const QByteArray piece = "data: " + QByteArray(1024 * 1024, 'b') + "\n";
    for (int i = 0; i < 9; ++i) event += piece;
    event += "\n";
    SseDecoder joined(SseDecoder::Prefix::lenient);
    EXPECT_THROW(joined.feed(event), SseFormatError);
    SseDecoder pieces(SseDecoder::Prefix::lenient);
    EXPECT_THROW(
        {
            for (int i = 0; i < 9; ++i) pieces.feed(piece);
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
