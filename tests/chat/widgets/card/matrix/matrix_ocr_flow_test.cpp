// The matrix card's form recognition: the shrunk JPEG, its upload frames in order, and the
// options dialog's refusals.
#include "chat/widgets/card/matrix/matrix_ocr_flow.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/card/sub_widgets/card_image_upload.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/fire_and_forget.h"
#include "support/toast_recorder.h"

namespace {

using framework::Json;
namespace card_image = chat::card_image;

class PathPicker : public framework::FilePicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        std::optional<QString> path = openPath;
        co_return path;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override {
        co_return QStringList();
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString, QString) override {
        co_return std::nullopt;
    }
    std::optional<QString> openPath;
};

QSize jpegSize(const QString& base64) {
    QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "JPEG");
    return reader.size();
}

// A picture that does not compress well, so its upload takes several pieces.
QImage noise(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) line[x] = random.generate() | 0xff000000;
    }
    return image;
}

TEST(CardImageUploadTest, PicturesAreSentTurnedAnd1024Wide) {
    struct Case {
        QSize source;
        int rotation;
        QSize sent;
    };
    const Case cases[] = {
        {{4000, 3000}, 0, {1024, 768}},
        {{500, 1000}, 0, {1024, 2048}},
        {{400, 200}, 90, {1024, 2048}},
        {{400, 200}, 180, {1024, 512}},
    };
    for (const Case& c : cases) {
        QImage image(c.source, QImage::Format_RGB32);
        image.fill(Qt::white);
        EXPECT_EQ(jpegSize(card_image::prepareImage(image, c.rotation)), c.sent)
            << c.source.width() << "x" << c.source.height() << " " << c.rotation;
    }
    EXPECT_TRUE(card_image::prepareImage(QImage(), 0).isEmpty());
    // A noisy page falls back to quality 20 and gets smaller.
    const QString noisy = card_image::prepareImage(noise({1024, 1400}), 0);
    EXPECT_EQ(jpegSize(noisy), QSize(1024, 1400));

    // A picture turned by 90 degrees is sent turned: its dark left half ends on top.
    QImage half(400, 200, QImage::Format_RGB32);
    half.fill(Qt::white);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) half.setPixel(x, y, qRgb(0, 0, 0));
    QByteArray bytes = QByteArray::fromBase64(card_image::prepareImage(half, 90).toLatin1());
    const QImage turned = QImage::fromData(bytes, "JPEG");
    EXPECT_LT(qGray(turned.pixel(512, 100)), 60);
    EXPECT_GT(qGray(turned.pixel(512, 1900)), 200);
}

TEST(CardImageUploadTest, PiecesAndFramesHaveTheirSizesAndKeys) {
    const QStringList pieces = card_image::uploadPieces(QString(70'000, u'A'));
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0].size(), 32'768);
    EXPECT_EQ(pieces[1].size(), 32'768);
    EXPECT_EQ(pieces[2].size(), 4'464);
    EXPECT_EQ(card_image::uploadPieces(QString(32'768, u'A')).size(), 1);
    EXPECT_TRUE(card_image::uploadPieces(QString()).isEmpty());
    EXPECT_EQ(card_image::streamFrame(QStringLiteral("QUJD")),
              QStringLiteral(
                  R"({"type":9,"text":"","url":"","base64":"QUJD","mediaType":"image/jpeg"})"));
    EXPECT_EQ(
        card_image::stopFrame(),
        QStringLiteral(
            R"({"type":9,"text":"image/jpeg","url":"","base64":"","mediaType":"image/jpeg"})"));
}

class MatrixOcrFlowTest : public chat_testing::ChatGatewayTest {
protected:
    void SetUp() override {
        ChatGatewayTest::SetUp();
        picker = std::make_shared<PathPicker>();
        page.resize(500, 400);
        page.show();
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QList<Json> sentActions() {
        QList<Json> out;
        for (const auto& frame : framesWithCmd(11121)) out.append(body(frame));
        return out;
    }

    QTemporaryDir files;
    QWidget page;
    std::shared_ptr<PathPicker> picker;
    testing_support::ToastRecorder toasts;
};

TEST_F(MatrixOcrFlowTest, APickedPictureGoesOutInPiecesClosedByOneStop) {
    connectVerified();
    const QString path = files.filePath(QStringLiteral("form.png"));
    ASSERT_TRUE(noise({2400, 3200}).save(path));
    picker->openPath = path;

    chat::MatrixOcrFlow flow(mgr, nullptr, picker);
    int started = 0;
    int aborted = 0;
    framework::fireAndForget(flow.showOcrOptions(
                                 &page, [&] { ++started; }, [&] { ++aborted; }),
                             "test options");
    ASSERT_NE(flow.optionsDialog(), nullptr);
    flow.pickImage();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !flow.imageFile().isEmpty(); }));
    EXPECT_EQ(flow.mediaType(), QStringLiteral("image/png"));

    QSignalSpy uploaded(&flow, &chat::MatrixOcrFlow::uploaded);
    flow.recognise();
    EXPECT_EQ(flow.optionsDialog(), nullptr);
    EXPECT_EQ(started, 1);
    ASSERT_TRUE(uploaded.wait(30'000));
    ASSERT_TRUE(waitForFrame(11121, 3));
    const QList<Json> actions = sentActions();
    QString joined;
    for (int i = 0; i < actions.size(); ++i) {
        const Json& action = actions[i];
        const bool last = i == actions.size() - 1;
        EXPECT_EQ(action["type"], last ? "upload_stop" : "upload_stream") << i;
        EXPECT_EQ(action["text"], "") << i;
        EXPECT_EQ(action["nodeId"], -1) << i;
        const Json value =
            framework::json::parse(QString::fromStdString(action["data"].get<std::string>()));
        EXPECT_EQ(value["type"], 9);
        EXPECT_EQ(value["mediaType"], "image/jpeg");
        const QString piece = QString::fromStdString(value["base64"].get<std::string>());
        if (!last) {
            EXPECT_LE(piece.size(), card_image::kPieceLength);
            if (i < actions.size() - 2) {
                EXPECT_EQ(piece.size(), card_image::kPieceLength);
            }
        } else {
            EXPECT_TRUE(piece.isEmpty());
            EXPECT_EQ(value["text"], "image/jpeg");
        }
        joined += piece;
    }
    EXPECT_EQ(jpegSize(joined).width(), 1024);
    EXPECT_EQ(aborted, 0);
    // The picked picture stays chosen for the next opening.
    EXPECT_EQ(flow.imageFile(), path);
}

TEST_F(MatrixOcrFlowTest, WithoutAUsablePictureNothingIsSent) {
    connectVerified();
    chat::MatrixOcrFlow flow(mgr, nullptr, picker);
    int started = 0;
    int aborted = 0;
    auto open = [&] {
        framework::fireAndForget(flow.showOcrOptions(
                                     &page, [&] { ++started; }, [&] { ++aborted; }),
                                 "test options");
    };
    open();
    flow.recognise();
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("请先选择图片")});
    EXPECT_EQ(started, 0);

    toasts.toasts.clear();
    picker->openPath = writeFile(QStringLiteral("notes.jpg"), "no picture here");
    open();
    flow.pickImage();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !flow.imageFile().isEmpty(); }));
    flow.recognise();
    ASSERT_TRUE(testing_support::waitUntil([&] { return aborted == 1; }));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(toasts.toasts, QStringList({QStringLiteral("图片格式不正确,请重新选择"),
                                          QStringLiteral("请先选择图片")}));
    QTest::qWait(50);
    EXPECT_TRUE(sentActions().isEmpty());
}

}  // namespace
