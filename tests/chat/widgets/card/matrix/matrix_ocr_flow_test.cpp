// The matrix card's form recognition: the shrunk JPEG, its upload frames in order, the options
// dialog's refusals, and the dialog by keyboard alone.
#include "chat/widgets/card/matrix/matrix_ocr_flow.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCompleter>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/card/matrix_card.h"
#include "chat/widgets/card/sub_widgets/card_content_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_image_upload.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/widgets/dialogs.h"
#include "models/nodes/input_node_data.h"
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

// A list matrix of one question that offers the form's recognition.
models::MatrixMessage ocrMatrix() {
    models::InputNodeData name;
    name.nodeId = 1;
    name.nodeType = 201;
    name.text = QStringLiteral("姓名");
    name.key = QStringLiteral("htpUserName");
    Json items = Json::array();
    items.push_back({{"text", "姓名"}, {"nodeType", 201}, {"nodeData", name.toJson()}});
    models::MatrixMessage message;
    message.info = models::MatrixNodeData::fromJson({{"text", "基本信息"},
                                                     {"nodeId", 90},
                                                     {"nodeType", 223},
                                                     {"isShowOcr", true},
                                                     {"items", items}});
    return message;
}

// The matrix card with the platform's file dialog in an active window, driven by keys sent to
// the window as a keyboard sends them: to whichever control has the window's focus.
class MatrixOcrKeyboardTest : public MatrixOcrFlowTest {
protected:
    void SetUp() override {
        MatrixOcrFlowTest::SetUp();
        message = ocrMatrix();
        categories = std::make_shared<QList<chat::MatrixSlot>>(
            chat::CardRegistry::buildMatrixCategories(message));
        chat::MatrixCard::Deps deps;
        deps.chatMgr = mgr;
        deps.picker = std::make_shared<framework::NativeFilePicker>();
        card = new chat::MatrixCard(message, categories, nullptr, nullptr, nullptr, deps, &page);
        card->resize(page.size());
        card->show();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        ocrButton = card->findChild<QToolButton*>(QStringLiteral("matrixOcr"));
        ASSERT_NE(ocrButton, nullptr);
    }
    void TearDown() override {
        if (auto* dialog = card->ocrFlow()->optionsDialog()) dialog->pop();
        delete card;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MatrixOcrFlowTest::TearDown();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(page.windowHandle(), key, modifiers);
    }
    // The options dialog's actions in their order.
    QList<QPushButton*> actions() const {
        auto* dialog = card->ocrFlow()->optionsDialog();
        auto* bar = dialog ? dialog->findChild<chat::CardContentActionBar*>() : nullptr;
        return bar ? bar->buttons() : QList<QPushButton*>();
    }
    // The control that has the keyboard and shows it: the application's focus.
    static QString focused() {
        QWidget* focus = QApplication::focusWidget();
        if (!focus) return QStringLiteral("<none>");
        if (auto* button = qobject_cast<QAbstractButton*>(focus);
            button && !button->text().isEmpty())
            return button->text();
        return focus->objectName();
    }
    QFileDialog* openedFileDialog() {
        QFileDialog* dialog = nullptr;
        testing_support::waitUntil(
            [&] { return (dialog = page.findChild<QFileDialog*>()) && dialog->isVisible(); });
        return dialog;
    }

    models::MatrixMessage message;
    std::shared_ptr<QList<chat::MatrixSlot>> categories;
    chat::MatrixCard* card = nullptr;
    QToolButton* ocrButton = nullptr;
};

// Space on the matrix's OCR button opens the options dialog on its first action, Tab walks its
// actions, Enter or Space on "相册" opens the file dialog, and once that closes, by Escape or by
// Return on the file name's completion list, the options dialog has the keyboard again on
// "相册"; each time Escape closes the dialog, Space on the OCR button opens it again.
TEST_F(MatrixOcrKeyboardTest, TheOptionsDialogKeepsTheKeyboardAcrossTheFilePicker) {
    const QString path = files.filePath(QStringLiteral("form.png"));
    QImage form(400, 600, QImage::Format_RGB32);
    form.fill(Qt::white);
    ASSERT_TRUE(form.save(path));
    ocrButton->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), ocrButton);

    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "a picture chosen" : "the file dialog cancelled");
        press(Qt::Key_Space);
        ASSERT_NE(card->ocrFlow()->optionsDialog(), nullptr) << "Space opens the dialog";
        EXPECT_EQ(focused(), QStringLiteral("相册"));
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), QStringLiteral("扫描"));
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), QStringLiteral("OCR识别"));
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), QStringLiteral("相册")) << "Tab stays inside the dialog";

        // Enter or Space, as a click.
        press(choose ? Qt::Key_Space : Qt::Key_Return);
        // The picker deletes its dialog once it closes.
        const QPointer<QFileDialog> files = openedFileDialog();
        ASSERT_NE(files, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(files));
        if (!choose) {
            QTest::keyClick(files->windowHandle(), Qt::Key_Escape);
        } else {
            files->setDirectory(this->files.path());
            auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            // The folder's names come in the background: the next key shows the list.
            QCompleter* completer = edit->completer();
            ASSERT_NE(completer, nullptr);
            QTest::keyClick(edit, Qt::Key_F);
            ASSERT_TRUE(
                testing_support::waitUntil([&] { return completer->completionCount() > 0; }));
            QTest::keyClick(edit, Qt::Key_O);
            // Return on the completion list takes the name and accepts the dialog while the list
            // is still up.
            QAbstractItemView* list = completer->popup();
            ASSERT_TRUE(testing_support::waitUntil([&] { return list->isVisible(); }))
                << "the completion list did not show";
            ASSERT_TRUE(testing_support::waitUntil([&] { return list->model()->rowCount() > 0; }));
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            ASSERT_TRUE(testing_support::waitUntil([&] {
                return card->ocrFlow()->imageFile() == path;
            })) << "chosen: "
                << card->ocrFlow()->imageFile().toStdString();
        }
        ASSERT_TRUE(testing_support::waitUntil([&] { return !files || !files->isVisible(); }));
        ASSERT_TRUE(testing_support::waitUntil([&] { return QApplication::focusWidget(); }))
            << "no control has the keyboard after the file dialog";
        EXPECT_EQ(QApplication::activeWindow(), &page);
        ASSERT_NE(card->ocrFlow()->optionsDialog(), nullptr);
        EXPECT_EQ(focused(), QStringLiteral("相册"));
        if (choose) {
            auto* preview =
                card->ocrFlow()->optionsDialog()->findChild<QLabel*>(QStringLiteral("ocrPreview"));
            ASSERT_NE(preview, nullptr);
            EXPECT_TRUE(preview->isVisible()) << "the chosen picture shows";
        }
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), QStringLiteral("扫描"));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), QStringLiteral("相册"));

        press(Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(card->ocrFlow()->optionsDialog(), nullptr) << "Escape closes the dialog";
        EXPECT_EQ(QApplication::focusWidget(), ocrButton);
    }
    press(Qt::Key_Space);
    EXPECT_NE(card->ocrFlow()->optionsDialog(), nullptr) << "Space opens the dialog again";
}

// Every action's icon and label have the room they need, the actions are alike and stay within
// the dialog's 300.
TEST_F(MatrixOcrKeyboardTest, TheOptionsDialogsLabelsAreWhole) {
    ocrButton->click();
    ASSERT_EQ(actions().size(), 3);
    QWidget* content = card->ocrFlow()->optionsDialog()->content();
    EXPECT_LE(content->width(), 300);
    for (QPushButton* button : actions()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->width(), button->sizeHint().width()) << "the label is cut";
        EXPECT_EQ(button->width(), actions().first()->width());
        EXPECT_TRUE(content->rect().contains(
            button->geometry().translated(button->parentWidget()->mapTo(content, QPoint()))));
    }
}

}  // namespace
