#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QRegion>
#include <memory>
#include <optional>
#include <vector>

#include "framework/theme/text_style.h"
#include "widgets/markdown/gpt_markdown_theme_data.h"

namespace widgets {

class MarkdownLayout;

// What a markdown view asks to have painted aside: `rect` of its text laid out at `width`, over
// the opaque `ground`, at `dpr` pixels per unit. `height` is the view's layout height at that
// width: a copy that lays the text out otherwise (its formulas, say) declines.
struct MarkdownAsideRequest {
    qreal width = 0;
    QRectF rect;
    qreal dpr = 1;
    QColor ground;
    // Shared: each frame of a stream asks, and a theme is large to copy.
    std::shared_ptr<const GptMarkdownThemeData> theme;
    std::optional<framework::TextStyle> style;
    qreal height = 0;
    // The view's font (QFont::toString), which its painter starts from (source badges take it):
    // a description, since a font shared between threads is not safe to use.
    QString font;
};

// What the copy answers a view that lets it paint the text's growth alone (follow, grow): its
// height and length once it took every piece sent before the ask, and what it repainted since
// the last such ask: `region` (empty: nothing) within `rect`, painted into `image`, or
// `declined` when that shows what the view draws otherwise (a formula, a diagram or a link
// object of its own) or is taller than a picture is worth.
struct MarkdownAsideGrowth {
    qreal height = 0;
    qsizetype length = 0;
    QRegion region;  // what changed, in the view's pixels
    QRectF rect;     // its bounding rectangle, which `image` shows
    QImage image;
    bool declined = false;
};

// Paints a markdown view's text on a worker thread shared by every view: a copy of the text,
// kept in step through setContent and append, is laid out and painted there into an image, so
// that a streamed answer's growth costs the UI thread a copy of pixels instead of its glyphs. The
// copy has no object renderer, pictures or link builder: the view asks only for what its own
// layout paints alone (MarkdownLayout::paintsAloneIn), and for growth the copy declines what the
// view's renderer or link builder would draw.
//
// Made, used and destroyed on the UI thread; `painted` and `grown` arrive there. Destroying it
// drops the answers not yet delivered; the copy is freed on the worker.
class MarkdownAsidePainter : public QObject {
    Q_OBJECT
public:
    // A copy of `view`'s theme and style, standing in for its renderer and link builder.
    explicit MarkdownAsidePainter(const MarkdownLayout& view, QObject* parent = nullptr);
    ~MarkdownAsidePainter() override;

    // The copy's text follows the view's. What is appended goes to the worker with the next call
    // that reaches it, so before any ask reads the copy.
    void setContent(const QString& text);
    void append(QStringView chunk);

    // Asks for a painting; returns its ticket. An ask supersedes those not yet answered, whose
    // work the worker skips.
    quint64 request(const MarkdownAsideRequest& request);

    // The copy lays out at the ask's width, theme and style and forgets what it repainted so
    // far; the ask's `height` is the view's at the same text, so what the view shows above the
    // copy's lines stands that much taller (formulas drawn there) and answers of later grows are
    // in the view's coordinates. `grown` answers with nothing to show. Never skipped.
    quint64 follow(const MarkdownAsideRequest& ask);
    // `grown` answers with what the copy repainted since the last follow or grow, painted at the
    // ask's width, pixel ratio and ground (its rect and height are not read), in the view's
    // coordinates. A later ask supersedes it: the skipped changes go into that one's answer.
    quint64 grow(const MarkdownAsideRequest& ask);

    // Frees `images`, which the worker painted, there: releasing a large picture costs the
    // thread that frees it. They go with the next call that reaches the worker, so that freeing
    // them does not wake it once more, or with sendReleased.
    void release(std::vector<QImage> images);
    // Sends the images released so far to be freed now: no further call may come soon.
    void sendReleased();

    // Waits until the worker has answered every ask made so far in the process (the answers
    // still wait in the UI thread's event queue); false when `ms` passed first. For tests and
    // benchmarks.
    static bool waitUntilIdle(int ms = 10000);

Q_SIGNALS:
    // The answer to the ask `ticket`: the image of `rect` at the ask's pixel ratio, or a null
    // image when the copy lays the text out otherwise than the view.
    void painted(quint64 ticket, const QImage& image, const QRectF& rect);
    void grown(quint64 ticket, const widgets::MarkdownAsideGrowth& growth);

private:
    struct Shared;
    // Runs `work` on the worker unless `skippable` and a later ask came, then answers there.
    template <typename Work, typename Answer>
    quint64 ask(bool skippable, Work work, Answer answer);
    // Runs `work` on the worker, taking the images released so far along.
    template <typename Work>
    void post(Work work);
    std::shared_ptr<Shared> _shared;
    MarkdownLayout* _copy = nullptr;  // lives on the worker thread
    std::vector<QImage> _released;
    QString _appended;  // appended since the last call that reached the worker
};

}  // namespace widgets
