// The stand-in's exercise questionnaire end to end: every card in its order, each answered as a
// user would, the form's recognition filling the matrix and the picture arriving turned.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "chat/manager/chat_mgr.h"
#include "chat/support/chat_gateway_test.h"
#include "chat/support/silent_speaker.h"
#include "chat/widgets/card/arithmetic_card.h"
#include "chat/widgets/card/breath_card.h"
#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/card_view.h"
#include "chat/widgets/card/matrix/matrix_viewport.h"
#include "chat/widgets/card/matrix_card.h"
#include "chat/widgets/card/options_card.h"
#include "chat/widgets/card/resting_card.h"
#include "chat/widgets/card/sub_widgets/card_image_upload.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "chat/widgets/card/sub_widgets/card_text_input_field.h"
#include "chat/widgets/card/sub_widgets/device_setting_card.h"
#include "chat/widgets/card/text_input_card.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/text_input_box.h"
#include "models/messages/exercise_messages.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"
#include "support/toast_recorder.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;

class ExercisePicker : public framework::FilePicker {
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

// The breath and ring cards as the application registers them, without a ring.
void registerRinglessCards() {
    auto& registry = chat::CardRegistry::instance();
    if (!registry.hasBuilder(129)) {
        registry.registerBuilder(129, [](const chat::CardBuildContext& c) {
            const auto& m = dynamic_cast<const models::BreathMessage&>(*c.message);
            return chat::CardRenderResult{new chat::BreathCard(m, c.services.chatMgr, nullptr),
                                          chat::CardPresentationSpec::expanded()};
        });
    }
    if (!registry.hasBuilder(560)) {
        registry.registerBuilder(560, [](const chat::CardBuildContext& c) {
            const auto& m = dynamic_cast<const models::DeviceSettingMessage&>(*c.message);
            return chat::CardRenderResult{new chat::DeviceSettingCard(m, c.callbacks.next, nullptr),
                                          chat::CardPresentationSpec::expanded()};
        });
    }
}

class ExerciseConversationTest : public chat_testing::ChatGatewayTest {
protected:
    void SetUp() override {
        ChatGatewayTest::SetUp();
        registerRinglessCards();
        picker = std::make_shared<ExercisePicker>();
    }

    std::unique_ptr<chat::CardView> makeView() {
        auto view = std::make_unique<chat::CardView>(chat::CardView::Options{
            .onClose = [this] { ++closed; },
            .headerRow = nullptr,
            .showType = chat::ShowType::doctor,
            .services = {.chatMgr = mgr, .picker = picker},
            .speakers = [] { return std::make_unique<chat_testing::SilentSpeaker>(); }});
        view->resize(1280, 800);
        view->show();
        return view;
    }

    template <class Card>
    Card* waitForCard(chat::CardView& view) {
        EXPECT_TRUE(
            waitUntil([&] { return qobject_cast<Card*>(view.model().bottomWidget); }, kLoadedLimit))
            << Card::staticMetaObject.className();
        return qobject_cast<Card*>(view.model().bottomWidget);
    }

    // The open confirmation, in the window or on its own.
    static framework::ConfirmDialog* openConfirm(QWidget* window) {
        for (auto* dialog : window->findChildren<framework::ConfirmDialog*>())
            if (dialog->isVisible()) return dialog;
        return testing_support::shownDialog<framework::ConfirmDialog>();
    }

    // The answers as the controls write them (the card owns the list it hands them).
    static QList<chat::MatrixSlot>& answers(chat::MatrixCard& card) {
        return const_cast<QList<chat::MatrixSlot>&>(card.categories());
    }
    // Every unanswered question answered: plain ones with "1", scored ones with their second
    // choice.
    static void answerTheRest(chat::MatrixCard& card) {
        for (chat::MatrixSlot& slot : answers(card)) {
            if (card.isCategoryAnswered(slot)) continue;
            if (auto* plain = std::get_if<models::CategoryItemData>(&slot)) {
                plain->value = "1";
            } else {
                auto& quiz = std::get<models::NextQuizData>(slot);
                quiz.score = 1;
                quiz.index = 1;
                quiz.items = QList<models::NextQuizData>{{quiz.nodeId, quiz.dimId, 1}};
            }
        }
    }
    static const models::CategoryItemData* answerWithKey(chat::MatrixCard& card,
                                                         const QString& key) {
        for (const chat::MatrixSlot& slot : card.categories()) {
            const auto* plain = std::get_if<models::CategoryItemData>(&slot);
            if (plain && plain->key == key) return plain;
        }
        return nullptr;
    }

    static void type(chat::TextInputCard& card, const QString& text) {
        auto* box = card.field()->input();
        if (box->lineEdit()) {
            box->lineEdit()->selectAll();
            box->lineEdit()->insert(text);
        } else {
            box->plainTextEdit()->selectAll();
            box->plainTextEdit()->insertPlainText(text);
        }
    }

    static bool showsText(QWidget* widget, const QString& part) {
        for (const QLabel* label : widget->findChildren<QLabel*>())
            if (label->text().contains(part)) return true;
        return false;
    }

    int userActions(const char* type) const {
        int n = 0;
        for (const auto& frame : framesWithCmd(11121))
            if (body(frame)["type"] == type) ++n;
        return n;
    }

    std::shared_ptr<ExercisePicker> picker;
    QTemporaryDir files;
    testing_support::ToastRecorder toasts;
    int closed = 0;
};

TEST_F(ExerciseConversationTest, EveryExerciseCardIsAnsweredInTurnToTheEnd) {
    connectVerified();
    auto view = makeView();
    runTask(mgr->join(15, 9004, "{}", 2));
    ASSERT_TRUE(waitUntil([&] { return view->model().title == "交互卡片演示问卷"; }));

    // Breath: with a minute left "下一步" asks first; "结束呼吸" sends one answer.
    auto* breath = waitForCard<chat::BreathCard>(*view);
    ASSERT_TRUE(breath);
    // The card takes its minute on its first frame, a turn after it is shown.
    EXPECT_TRUE(waitUntil([&] { return breath->remainingSeconds() == 60; }));
    framework::KeyedThrottle::reset();
    breath->next();
    framework::ConfirmDialog* question = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (question = openConfirm(view->window())) != nullptr; }));
    EXPECT_EQ(question->messageLabel()->text(), QStringLiteral("还剩 01:00，确定要结束吗？"));
    question->confirmButton()->click();

    // Resting: ten seconds, so "下一步" goes on at once.
    auto* resting = waitForCard<chat::RestingCard>(*view);
    ASSERT_TRUE(resting);
    EXPECT_EQ(userActions("trigger_next"), 1);
    // As the breath card, it takes its seconds on its first frame.
    EXPECT_TRUE(waitUntil([&] { return resting->remainingSeconds() == 10; }));
    framework::KeyedThrottle::reset();
    resting->next();

    // The subtraction drill: every question the stand-in asks is answered right on the pad,
    // then "下一步" after asking.
    auto* drill = waitForCard<chat::ArithmeticCard>(*view);
    ASSERT_TRUE(drill);
    EXPECT_EQ(drill->operatorSymbol(), "-");
    drill->start();
    while (!drill->finished()) {
        const double expected = drill->expected();
        ASSERT_TRUE(expected >= 0 && expected == std::floor(expected))
            << drill->left() << " - " << drill->right() << " cannot be typed on the pad";
        for (QChar digit : QString::number(qint64(expected))) {
            QPushButton* key = nullptr;
            for (auto* button : drill->findChildren<QPushButton*>(QStringLiteral("padKey")))
                if (button->text() == digit) key = button;
            ASSERT_TRUE(key);
            QTest::mouseClick(key, Qt::LeftButton);
        }
        drill->tick();
    }
    EXPECT_EQ(drill->wrongCount(), 0);
    EXPECT_GT(drill->correctCount(), 0);
    framework::KeyedThrottle::reset();
    drill->next();
    if (auto* ask = openConfirm(view->window())) ask->confirmButton()->click();

    // The list matrix: an incomplete submit is refused; the uploaded form fills the details it
    // read, the unread job stays to answer; then one send.
    QPointer<chat::MatrixCard> list = waitForCard<chat::MatrixCard>(*view);
    ASSERT_TRUE(list);
    ASSERT_NE(list->viewport()->questionList(), nullptr);
    const int nextsBefore = userActions("trigger_next");
    toasts.toasts.clear();
    list->submit();
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("姓名 未填写,请填写后继续")});
    const int topBefore = list->mapTo(view.get(), QPoint()).y();
    QImage form(800, 1100, QImage::Format_RGB32);
    form.fill(Qt::white);
    const QString base64 = chat::card_image::prepareImage(form, 0);
    runTask(chat::card_image::sendStreamFrames(mgr, base64));
    runTask(mgr->userAction("upload_stop", QString(), chat::card_image::stopFrame(), -1));
    ASSERT_TRUE(waitUntil([&] { return !list->lastOcrResult().empty(); }, kLoadedLimit));
    ASSERT_EQ(view->model().bottomWidget, list.data()) << "the recognition keeps the card";
    QCoreApplication::processEvents();
    EXPECT_EQ(list->mapTo(view.get(), QPoint()).y(), topBefore) << "the card stays in place";
    ASSERT_TRUE(answerWithKey(*list, "htpUserName"));
    EXPECT_EQ(answerWithKey(*list, "htpUserName")->value, "王小明");
    EXPECT_EQ(answerWithKey(*list, "htpUserGender")->value, "男");
    EXPECT_EQ(answerWithKey(*list, "htpUserJob")->value, "");
    toasts.toasts.clear();
    list->submit();
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("职业 未填写,请填写后继续")});
    answerTheRest(*list);
    framework::KeyedThrottle::reset();
    list->submit();
    list->submit();

    // The grid matrix lays its questions out in columns.
    const auto inColumns = [](QWidget* card) {
        for (QObject* child : card->findChildren<QObject*>())
            if (dynamic_cast<framework::MasonryGrid*>(child)) return true;
        return false;
    };
    chat::MatrixCard* grid = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            grid = qobject_cast<chat::MatrixCard*>(view->model().bottomWidget);
            return grid && inColumns(grid);
        },
        kLoadedLimit));
    EXPECT_EQ(userActions("trigger_next"), nextsBefore + 1) << "the list matrix sent once";
    answerTheRest(*grid);
    framework::KeyedThrottle::reset();
    grid->submit();

    // The text card sends its text; the question stands above it in a text card.
    auto* text = waitForCard<chat::TextInputCard>(*view);
    ASSERT_TRUE(text);
    ASSERT_TRUE(view->model().hasTextCard());
    EXPECT_EQ(view->model().cardTextMessage->content, QStringLiteral("用一句话说说您今天的状态"));
    type(*text, QStringLiteral("今天精神不错"));
    framework::KeyedThrottle::reset();
    text->submit();

    // The image card (the same card, given the next message): a landscape picture turned once
    // arrives upright, 1024 px wide.
    chat::TextInputCard* image = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            image = qobject_cast<chat::TextInputCard*>(view->model().bottomWidget);
            return image && image->findChild<QWidget*>(QStringLiteral("imagePanel"));
        },
        kLoadedLimit));
    QImage landscape(400, 200, QImage::Format_RGB32);
    landscape.fill(Qt::darkCyan);
    const QString path = files.filePath("landscape.png");
    ASSERT_TRUE(landscape.save(path));
    picker->openPath = path;
    image->pickImage();
    ASSERT_TRUE(waitUntil([&] { return !image->imageFile().isEmpty(); }));
    image->rotate();
    framework::KeyedThrottle::reset();
    image->submit();
    // Guarded: a later card may take the address of the receipt once it is deleted.
    QPointer<chat::OptionsCard> receipt = waitForCard<chat::OptionsCard>(*view);
    ASSERT_TRUE(receipt);
    EXPECT_GE(userActions("upload_stream"), 2);
    ASSERT_TRUE(waitUntil([&] {
        return showsText(view.get(), QStringLiteral("已收到图片：1024 × 2048 像素，竖向"));
    }));
    ASSERT_FALSE(receipt->singleButtons().isEmpty());
    framework::KeyedThrottle::reset();
    receipt->singleButtons().first()->click();

    // The ring card without a ring goes on with its "trigger_next".
    ASSERT_TRUE(waitForCard<chat::DeviceSettingCard>(*view));
    framework::KeyedThrottle::reset();
    runTask(mgr->userAction("trigger_next", QString(), QString(), 8));

    chat::OptionsCard* end = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            end = qobject_cast<chat::OptionsCard*>(view->model().bottomWidget);
            return end && end != receipt && !end->singleButtons().isEmpty();
        },
        kLoadedLimit));
    framework::KeyedThrottle::reset();
    end->singleButtons().first()->click();
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }, kLoadedLimit));
}

// Answers the flow does not take leave the shown card: a repeated breath answer, a matrix
// answer with a question missing and an upload that is no JPEG 1024 px wide.
TEST_F(ExerciseConversationTest, RepeatedAndMalformedAnswersDoNotMoveTheFlow) {
    connectVerified();
    auto view = makeView();
    runTask(mgr->join(15, 9004, "{}", 2));
    ASSERT_TRUE(waitForCard<chat::BreathCard>(*view));
    // The breath node's answer, then the same again: only the first moves on.
    runTask(mgr->userAction("trigger_next", QString(), QStringLiteral("1"), -1));
    QPointer<chat::RestingCard> resting = waitForCard<chat::RestingCard>(*view);
    ASSERT_TRUE(resting);
    framework::KeyedThrottle::reset();
    runTask(mgr->userAction("trigger_next", QString(), QStringLiteral("1"), -1));
    // A refresh answers after everything sent before it: resting is still the step.
    runTask(mgr->userAction("trigger_refresh", QString(), QString(), -1));
    ASSERT_TRUE(waitUntil(
        [&] {
            auto* shown = qobject_cast<chat::RestingCard*>(view->model().bottomWidget);
            return shown && shown != resting;
        },
        kLoadedLimit));
    runTask(mgr->userAction("trigger_next", QString(), QString(), 2));
    ASSERT_TRUE(waitForCard<chat::ArithmeticCard>(*view));
    runTask(mgr->userAction("trigger_next", QString(), QString(), 3));
    QPointer<chat::MatrixCard> list = waitForCard<chat::MatrixCard>(*view);
    ASSERT_TRUE(list);
    // One answer short.
    Json short_ = chat::MatrixCard::categoriesJson(list->categories());
    short_.erase(short_.size() - 1);
    runTask(mgr->userAction("trigger_next", QString(), QString::fromStdString(short_.dump()), -1));
    // A picture 640 px wide.
    QImage small(640, 480, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "JPEG", 30);
    }
    runTask(chat::card_image::sendStreamFrames(mgr, QString::fromLatin1(bytes.toBase64())));
    runTask(mgr->userAction("upload_stop", QString(), chat::card_image::stopFrame(), -1));
    // The list matrix is still the step.
    runTask(mgr->userAction("trigger_refresh", QString(), QString(), -1));
    ASSERT_TRUE(waitUntil(
        [&] {
            auto* shown = qobject_cast<chat::MatrixCard*>(view->model().bottomWidget);
            return shown && shown != list;
        },
        kLoadedLimit));
    auto* again = qobject_cast<chat::MatrixCard*>(view->model().bottomWidget);
    EXPECT_NE(again->viewport()->questionList(), nullptr) << "still the list matrix";
    EXPECT_TRUE(again->lastOcrResult().empty()) << "no recognition for a narrow picture";
}

// A stand-in that never answers the uploaded form: the recognition dialog closes at its time-out
// with "识别超时" and fills nothing.
class SilentRecognitionTest : public ExerciseConversationTest {
protected:
    devserver::DevServerOptions serverOptions() const override {
        devserver::DevServerOptions options;
        options.settings.ocrSilent = true;
        return options;
    }
};

TEST_F(SilentRecognitionTest, AnUnansweredFormEndsItsDialogAtTheTimeOut) {
    connectVerified();
    auto view = makeView();
    runTask(mgr->join(15, 9004, "{}", 2));
    ASSERT_TRUE(waitForCard<chat::BreathCard>(*view));
    runTask(mgr->userAction("trigger_next", QString(), QStringLiteral("1"), -1));
    runTask(mgr->userAction("trigger_next", QString(), QString(), 2));
    runTask(mgr->userAction("trigger_next", QString(), QString(), 3));
    QPointer<chat::MatrixCard> list = waitForCard<chat::MatrixCard>(*view);
    ASSERT_TRUE(list);

    // As the form's recognition starts: the dialog, then the upload.
    view->runtime()->setRecognitionTimeout(200);
    view->runtime()->showRecognitionDialog();
    QPointer<QWidget> dialog = view->model().loadingDialog;
    ASSERT_TRUE(dialog);
    QImage form(800, 1100, QImage::Format_RGB32);
    form.fill(Qt::white);
    runTask(chat::card_image::sendStreamFrames(mgr, chat::card_image::prepareImage(form, 0)));
    runTask(mgr->userAction("upload_stop", QString(), chat::card_image::stopFrame(), -1));
    ASSERT_TRUE(waitUntil([&] { return toasts.toasts.contains(QStringLiteral("识别超时")); },
                          kLoadedLimit));
    EXPECT_FALSE(view->model().isRecognizing);
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_TRUE(list->lastOcrResult().empty());
    EXPECT_EQ(view->model().bottomWidget, list.data());
}

}  // namespace
