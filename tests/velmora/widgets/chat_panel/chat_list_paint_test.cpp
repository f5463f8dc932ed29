// What the chat list leaves on screen after frames that paint only what changed: the window's
// pixels equal a fresh render of the whole list.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "framework/platform/service_locator.h"
#include "velmora/stores/chat_store.h"
#include "velmora/widgets/chat_panel/chat_frame_coalescer.h"
#include "velmora/widgets/chat_panel/chat_list_view.h"
#include "velmora/widgets/chat_panel/chat_panel_items.h"
#include "velmora/widgets/citation/citation_aware_markdown.h"
#include "velmora/widgets/parts/attachment_view_model.h"
#include "velmora/widgets/tool_cards/tool_call_index.h"
#include "widgets/markdown/markdown_aside_painter.h"

namespace {

using velmora::ChatMessage;

QString paintedAnswer(int n) {
    return QStringLiteral(
               "## 第 %1 节\n\n数据分布大致正态，均值 **4.%1**，见下表。\n\n"
               "| 指标 | 值 |\n| --- | ---: |\n| 均值 | 4.%1 |\n| 标准差 | 1.1 |\n\n"
               "```python\nimport pandas as pd\ndf = pd.read_csv('data_%1.csv')\n"
               "print(df.describe())\n```\n\n")
        .arg(n);
}

ChatMessage paintedMessage(const QString& id, const QString& role, const QString& content) {
    ChatMessage m;
    m.id = id;
    m.role = role;
    m.content = content;
    return m;
}

// Pixels of two images of one size that differ by more than a unit of a channel (an
// antialiased edge painted under another clip may round the other way); -1 when the sizes
// differ.
int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    const auto near = [](QRgb p, QRgb q) {
        return qAbs(qRed(p) - qRed(q)) <= 1 && qAbs(qGreen(p) - qGreen(q)) <= 1 &&
               qAbs(qBlue(p) - qBlue(q)) <= 1;
    };
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) n += !near(p[x], q[x]);
    }
    return n;
}

// The paint events each widget was sent while it watched.
class PaintedWidgets : public QObject {
public:
    PaintedWidgets() { qApp->installEventFilter(this); }
    ~PaintedWidgets() override { qApp->removeEventFilter(this); }
    QHash<QObject*, int> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++painted[watched];
        return false;
    }
};

class ChatListPaintTest : public ::testing::Test {
protected:
    ChatListPaintTest() {
        velmora::ChatPanelItemSources sources{
            [this]() -> const velmora::ChatStore* { return &chat; },
            [] { return static_cast<velmora::MessageStore*>(nullptr); },
            [this] { return static_cast<const velmora::ToolCallIndex*>(&calls); },
            [] { return static_cast<velmora::TodoListStore*>(nullptr); },
            [] { return velmora::AttachmentRoots{}; },
            nullptr,
        };
        view = std::make_unique<velmora::ChatListView>(
            chat, velmora::chatPanelItemBinders(std::move(sources)));
        QObject::connect(&coalescer, &velmora::ChatFrameCoalescer::frame, view.get(),
                         [this](const velmora::ChatFrame& f) { view->applyFrame(f); });
        for (int i = 0; i < 4; ++i) {
            chat.addMessage(
                paintedMessage(QString("q%1").arg(i), "user", QStringLiteral("问题 %1").arg(i)));
            chat.addMessage(paintedMessage(QString("a%1").arg(i), "assistant", paintedAnswer(i)));
        }
        coalescer.flush();
        view->resize(640, 480);
        view->show();
    }
    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        endFrame();
    }

    // The end of a frame as the event loop runs it: following to the end, then painting; then
    // the streamed answer's strips come in from the markdown worker and are painted.
    void endFrame() {
        QScrollBar* bar = view->verticalScrollBar();
        bar->setValue(bar->maximum());
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(widgets::MarkdownAsidePainter::waitUntilIdle());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }

    // The window's pixels as the frames left them, and as a full render paints them.
    QImage onScreen() const {
        return view->screen()
            ->grabWindow(view->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage rendered() const { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void stream(const QString& text, qsizetype chunk) {
        for (qsizetype at = 0; at < text.size(); at += chunk) {
            chat.appendStreamingDelta(QStringLiteral("live"), text.mid(at, chunk), {},
                                      std::nullopt);
            coalescer.flush();
            endFrame();
        }
    }

    framework::ServiceLocator locator;
    velmora::ChatStore chat{locator};
    velmora::ToolCallIndex calls{chat};
    velmora::ChatFrameCoalescer coalescer{chat, nullptr};
    std::unique_ptr<velmora::ChatListView> view;
};

TEST_F(ChatListPaintTest, AStreamedAnswerThatGrowsLeavesThePixelsOfAFullRender) {
    ChatMessage live = paintedMessage(QStringLiteral("live"), "assistant", {});
    live.isStreaming = true;
    chat.addMessage(live);
    coalescer.flush();
    endFrame();
    // Chunks that end inside a table row, a code line and a paragraph, and ones that close
    // blocks; paragraphs and a list row whose last row goes on into new ones: the bubble grows
    // and the list follows it in most frames.
    const QString prose = QStringLiteral(
        "受试者的睡眠质量在第二周明显改善，入睡时间缩短，夜间醒来的次数减少。The measured value "
        "rises with load and falls with temperature, as the report shows for every group.");
    const QString text = paintedAnswer(7) + prose + QStringLiteral("\n\n- ") + prose +
                         QStringLiteral("\n\n") + paintedAnswer(8);
    for (const qsizetype chunk : {7, 23}) {
        stream(text, chunk);
        ASSERT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
        EXPECT_EQ(differingPixels(onScreen(), rendered()), 0) << "chunks of " << chunk;
    }
}

TEST_F(ChatListPaintTest, AStreamedChunkPaintsTheAnswerOnceAfterTheGroundOfWhatItUncovered) {
    ChatMessage live = paintedMessage(QStringLiteral("live"), "assistant", {});
    live.isStreaming = true;
    chat.addMessage(live);
    coalescer.flush();
    endFrame();
    QScrollBar* bar = view->verticalScrollBar();
    const QString text = paintedAnswer(7) + paintedAnswer(8);
    // The first chunk puts the markdown in place of the placeholder.
    stream(text.first(9), 9);
    int grown = 0;
    const auto answer = [this] {
        return view->liveWidget(QStringLiteral("live"))
            ->findChild<velmora::CitationAwareMarkdown*>();
    };
    ASSERT_NE(answer(), nullptr);
    for (qsizetype at = 9; at < text.size(); at += 9) {
        const int before = bar->maximum();
        const int heightBefore = answer()->height();
        PaintedWidgets paints;
        chat.appendStreamingDelta(live.id, text.mid(at, 9), {}, std::nullopt);
        coalescer.flush();
        endFrame();
        ASSERT_NE(answer(), nullptr);
        // The strip the answer gained and the one the scroll to the end uncovers show their
        // ground at once; then the rows the chunk changed, with those, are painted once, from the
        // markdown worker's picture.
        const bool grew = bar->maximum() > before;
        const bool taller = answer()->height() > heightBefore;
        grown += grew;
        EXPECT_LE(paints.painted.value(answer()), 1 + int(taller) + int(grew)) << "at " << at;
    }
    EXPECT_GT(grown, 0);
    EXPECT_EQ(differingPixels(onScreen(), rendered()), 0);
}

// Following a streamed answer moves all of the viewport's pixels with each scroll: the end
// advances a third of the viewport at a time, not a line or a few at a time.
TEST_F(ChatListPaintTest, FollowingAStreamedAnswerScrollsOncePerThirdOfTheViewportItGrows) {
    ChatMessage live = paintedMessage(QStringLiteral("live"), "assistant", {});
    live.isStreaming = true;
    chat.addMessage(live);
    coalescer.flush();
    endFrame();
    QScrollBar* bar = view->verticalScrollBar();
    const int start = bar->value();
    int scrolls = 0;
    QObject::connect(bar, &QScrollBar::valueChanged, view.get(), [&scrolls] { ++scrolls; });
    stream(paintedAnswer(7) + paintedAnswer(8) + paintedAnswer(9), 9);
    const int travelled = bar->value() - start;
    ASSERT_GT(travelled, view->viewport()->height());
    EXPECT_LE(scrolls, travelled / (view->viewport()->height() / 3) + 1);
    EXPECT_EQ(differingPixels(onScreen(), rendered()), 0);
}

TEST_F(ChatListPaintTest, AnAnswerThatShrinksAtTheEndLeavesThePixelsOfAFullRender) {
    ChatMessage live = paintedMessage(QStringLiteral("live"), "assistant", paintedAnswer(7));
    chat.addMessage(live);
    coalescer.flush();
    endFrame();
    QScrollBar* bar = view->verticalScrollBar();
    // Shorter by a line, a table, a code panel, a whole section: the view at the end moves down
    // by what the answer lost, the rows above the answer with it.
    const QString whole = paintedAnswer(7) + paintedAnswer(8);
    for (const qsizetype keep :
         {whole.size(), whole.size() - 40, qsizetype(200), qsizetype(120), qsizetype(30)}) {
        const int before = bar->maximum();
        chat.updateAssistantMessage(live.id, whole.first(keep));
        coalescer.flush();
        endFrame();
        ASSERT_EQ(bar->value(), bar->maximum());
        if (keep < whole.size()) {
            ASSERT_LT(bar->maximum(), before) << "keeping " << keep;
        }
        EXPECT_EQ(differingPixels(onScreen(), rendered()), 0) << "keeping " << keep;
    }
}

TEST_F(ChatListPaintTest, AShrinkAtTheEndPaintsNoAnswerThatOnlyMovedDown) {
    // Short rows above the answer, whole in view.
    chat.addMessage(paintedMessage("q9", "user", QStringLiteral("再问一次")));
    chat.addMessage(paintedMessage("a9", "assistant", QStringLiteral("好的，见下。")));
    ChatMessage live = paintedMessage(QStringLiteral("live"), "assistant",
                                      QStringLiteral("第一段。\n\n第二段。\n\n第三段。"));
    chat.addMessage(live);
    coalescer.flush();
    endFrame();
    QScrollBar* bar = view->verticalScrollBar();
    const int before = bar->value();
    PaintedWidgets paints;
    chat.updateAssistantMessage(live.id, QStringLiteral("第一段。"));
    coalescer.flush();
    endFrame();
    const int moved = before - bar->value();
    ASSERT_GT(moved, 0);
    // The answers above the live one that are whole in view below the strip the move uncovered.
    const QRect kept = view->viewport()->rect().adjusted(0, moved, 0, 0);
    int checked = 0;
    for (auto* answer : view->findChildren<velmora::CitationAwareMarkdown*>()) {
        const QRect place(answer->mapTo(view->viewport(), QPoint()), answer->size());
        if (!kept.contains(place) || answer->markdown() != QStringLiteral("好的，见下。")) continue;
        ++checked;
        EXPECT_FALSE(paints.painted.contains(answer)) << place.y();
    }
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(differingPixels(onScreen(), rendered()), 0);
}

TEST_F(ChatListPaintTest, AnAnswersOwnGroundIsTheListsGround) {
    // What the answers paint under their text, against the list's ground painted beneath
    // them: one theme's palette and a dark one.
    QPalette dark = view->palette();
    dark.setColor(QPalette::Base, QColor(0x12, 0x14, 0x18));
    dark.setColor(QPalette::Window, QColor(0x20, 0x22, 0x26));
    for (const QPalette& palette : {view->palette(), dark}) {
        view->setPalette(palette);
        QCoreApplication::sendPostedEvents();
        const QList<velmora::CitationAwareMarkdown*> answers =
            view->findChildren<velmora::CitationAwareMarkdown*>();
        ASSERT_FALSE(answers.isEmpty());
        const QImage own = rendered();
        for (auto* answer : answers) answer->setAutoFillBackground(false);
        const QImage beneath = rendered();
        for (auto* answer : answers) answer->setAutoFillBackground(true);
        EXPECT_EQ(differingPixels(own, beneath), 0)
            << qPrintable(palette.color(QPalette::Base).name());
    }
}

TEST_F(ChatListPaintTest, ScrollingUpAndDownLeavesThePixelsOfAFullRender) {
    QScrollBar* bar = view->verticalScrollBar();
    for (const int step : {-170, -170, -333, 95, 170, -40}) {
        bar->setValue(bar->value() + step);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(differingPixels(onScreen(), rendered()), 0) << "after a step of " << step;
    }
}

}  // namespace
