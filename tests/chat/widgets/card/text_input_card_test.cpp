// The input card: what it shows per supported kind, the check of typed answers, the answer
// cache (never for passwords), and the image it turns, compresses and uploads.
#include "chat/widgets/card/text_input_card.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/card/sub_widgets/card_text_input_field.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/text_input_box.h"
#include "support/toast_recorder.h"

namespace {

using chat::TextInputCard;
using framework::Json;

class OnePicker : public framework::FilePicker {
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

models::CardInputMessage inputMessage(QList<qint64> supports, qint64 inputType = 1,
                                      std::optional<qint64> maxLines = std::nullopt,
                                      int options = 1, qint64 nodeId = 77) {
    models::InputNodeData node;
    node.nodeId = nodeId;
    node.nodeType = 201;
    node.inputType = inputType;
    node.maxLines = maxLines;
    node.supports = supports;
    models::CardInputMessage message;
    message.nodeId = nodeId;
    message.info = node;
    message.placeholder = QStringLiteral("请输入");
    QList<framework::OptionItem> list;
    for (int i = 0; i < options; ++i) list.append(framework::OptionItem(QStringLiteral("提交")));
    message.options = list;
    return message;
}

class TextInputCardTest : public chat_testing::ChatGatewayTest {
protected:
    void SetUp() override {
        ChatGatewayTest::SetUp();
        picker = std::make_shared<OnePicker>();
    }
    std::unique_ptr<TextInputCard> make(models::CardInputMessage message) {
        auto card = std::make_unique<TextInputCard>(
            std::move(message),
            [this](const QString& type, const QString& text, const QString& value) {
                sent.append({type, text, value});
            },
            TextInputCard::Deps{mgr, nullptr, picker});
        card->resize(600, 700);
        card->show();
        return card;
    }
    void type(TextInputCard& card, const QString& text) {
        auto* box = card.field()->input();
        // As the user types it (an input method's commit for the non-Latin texts).
        if (box->lineEdit()) {
            box->lineEdit()->selectAll();
            box->lineEdit()->insert(text);
        } else {
            box->plainTextEdit()->selectAll();
            box->plainTextEdit()->insertPlainText(text);
        }
    }

    QTemporaryDir files;
    std::shared_ptr<OnePicker> picker;
    QList<QStringList> sent;
    testing_support::ToastRecorder toasts;
};

TEST(TextInputCardLines, TheFieldsLineRangeFollowsMaxLines) {
    EXPECT_EQ(TextInputCard::lineRange(3), std::pair(3, 3));
    EXPECT_EQ(TextInputCard::lineRange(20), std::pair(10, 20));
    EXPECT_EQ(TextInputCard::lineRange(std::nullopt), std::pair(10, 15));
}

TEST_F(TextInputCardTest, TypedAnswersAreCheckedByKindAndSentAsTextInput) {
    auto text = make(inputMessage({1}, 6, 1));
    EXPECT_NE(text->field(), nullptr);
    EXPECT_EQ(text->findChild<QWidget*>(QStringLiteral("imagePanel")), nullptr);
    type(*text, QStringLiteral("abc"));
    text->submit();
    EXPECT_EQ(toasts.toasts, QStringList({QStringLiteral("请输入正确的手机号"),
                                          QStringLiteral("请输入正确的内容")}));
    EXPECT_TRUE(sent.isEmpty());
    type(*text, QStringLiteral("13800000000"));
    text->submit();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], QStringList({"text_input", "13800000000", ""}));

    // Several options: any of them checks and sends, without the second toast.
    toasts.toasts.clear();
    auto several = make(inputMessage({1}, 1, 1, 2, 78));
    several->pressOption();
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("请输入内容")});
    auto image = make(inputMessage({9}, 1, std::nullopt, 1, 79));
    EXPECT_EQ(image->field(), nullptr);
    EXPECT_NE(image->findChild<QWidget*>(QStringLiteral("imagePanel")), nullptr);
    toasts.toasts.clear();
    QSignalSpy refused(image.get(), &TextInputCard::submitted);
    image->submit();
    ASSERT_TRUE(!refused.isEmpty() || refused.wait());
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("请先选择图片")});
    EXPECT_TRUE(sent.size() == 1);
}

TEST_F(TextInputCardTest, TheCacheRestoresTypedTextButNeverAPassword) {
    {
        auto card = make(inputMessage({1}, 1, 1));
        type(*card, QStringLiteral("第一次"));
    }
    EXPECT_EQ(mgr->answerCache().value(QStringLiteral("77")), QStringLiteral("第一次"));
    auto message = inputMessage({1}, 1, 1);
    message.input = QStringLiteral("预填");
    auto again = make(message);
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return again->text() == QStringLiteral("第一次"); }));
    again.reset();

    mgr->cleanLocalCache();
    auto password = make(inputMessage({1}, 7));
    ASSERT_NE(password->field()->input()->lineEdit(), nullptr);
    EXPECT_EQ(password->field()->input()->lineEdit()->echoMode(), QLineEdit::Password);
    type(*password, QStringLiteral("abcd1234"));
    EXPECT_TRUE(mgr->answerCache().isEmpty());
    password->submit();
    EXPECT_EQ(sent.last(), QStringList({"text_input", "abcd1234", ""}));
}

TEST_F(TextInputCardTest, APickedImageIsTurnedAndUploadedInsteadOfTheText) {
    connectVerified();
    const QString path = files.filePath(QStringLiteral("photo.png"));
    QImage photo(400, 200, QImage::Format_RGB32);
    photo.fill(Qt::white);
    ASSERT_TRUE(photo.save(path));
    picker->openPath = path;

    auto card = make(inputMessage({1, 9}, 1, 1));
    card->submit();  // no text, no image
    toasts.toasts.clear();
    type(*card, QStringLiteral("不会发送"));
    card->pickImage();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !card->imageFile().isEmpty(); }));
    for (int i = 0; i < 4; ++i) card->rotate();
    EXPECT_EQ(card->rotation(), 0);
    card->rotate();
    EXPECT_EQ(card->rotation(), 90);

    QSignalSpy done(card.get(), &TextInputCard::submitted);
    card->submit();
    ASSERT_TRUE(done.wait(20'000));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][0], QStringLiteral("upload_stop"));
    EXPECT_EQ(sent[0][1], QStringLiteral("image/jpeg"));
    EXPECT_EQ(framework::json::parse(sent[0][2])["mediaType"], "image/jpeg");
    EXPECT_EQ(card->inputKind(), 9);
    ASSERT_TRUE(waitForFrame(11121, 1));
    QByteArray joined;
    for (const auto& frame : framesWithCmd(11121)) {
        const Json action = body(frame);
        EXPECT_EQ(action["type"], "upload_stream");
        const Json value =
            framework::json::parse(QString::fromStdString(action["data"].get<std::string>()));
        joined += QByteArray::fromStdString(value["base64"].get<std::string>());
    }
    const QImage sentImage = QImage::fromData(QByteArray::fromBase64(joined), "JPEG");
    EXPECT_EQ(sentImage.size(), QSize(1024, 2048));  // turned upright
    EXPECT_TRUE(toasts.toasts.isEmpty());

    // Once sent, a later submit sends the image again.
    done.clear();
    card->submit();
    ASSERT_TRUE(done.wait(20'000));
    EXPECT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1][0], QStringLiteral("upload_stop"));
}

}  // namespace
