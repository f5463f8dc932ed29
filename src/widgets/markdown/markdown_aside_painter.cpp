#include "widgets/markdown/markdown_aside_painter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFont>
#include <QMutex>
#include <QPainter>
#include <QThread>
#include <atomic>
#include <cmath>

#include "framework/theme/app_theme.h"
#include "widgets/markdown/markdown_layout.h"

namespace widgets {

namespace {

QThread*& workerThread() {
    static QThread* thread = nullptr;
    return thread;
}

// Stops the worker when the application ends; copies still waiting to be freed go with it.
void stopWorker() {
    QThread*& thread = workerThread();
    if (!thread) return;
    thread->quit();
    thread->wait();
    delete thread;
    thread = nullptr;
}

QThread* worker() {
    QThread*& thread = workerThread();
    if (!thread) {
        thread = new QThread;
        thread->setObjectName(QStringLiteral("markdown painter"));
        thread->start();
        qAddPostRoutine(stopWorker);
    }
    return thread;
}

// Asks made and not yet answered, in the whole process.
std::atomic<int>& unanswered() {
    static std::atomic<int> count = 0;
    return count;
}

// Pictures of growth taller than this are left to the view, which paints what it shows.
constexpr qreal kTallestGrowth = 4096;
constexpr qreal kEdgeMargin = 2;

}  // namespace

struct MarkdownAsidePainter::Shared {
    QMutex mutex;
    MarkdownAsidePainter* owner = nullptr;  // null once it is gone; guarded by `mutex`
    std::atomic<quint64> latest = 0;
    // On the worker only: what the copy repainted since the last follow or grow, and its height
    // then.
    QRegion changed;  // in the view's whole pixels
    bool changedWhole = false;
    qreal heightThen = 0;
    qreal offset = 0;  // where the copy's top stands in the view
    // On the worker only: the theme the copy took last, which later asks mostly share.
    std::shared_ptr<const GptMarkdownThemeData> theme;

    // The copy at the ask's theme, style and width.
    void takeAsk(MarkdownLayout& copy, const MarkdownAsideRequest& r);

    // Records what the copy repaints from its present look on.
    void recordFrom(const MarkdownLayout& copy) {
        changed = QRegion();
        changedWhole = false;
        heightThen = copy.height();
    }
};

MarkdownAsidePainter::MarkdownAsidePainter(const MarkdownLayout& view, QObject* parent)
    : QObject(parent), _shared(std::make_shared<Shared>()) {
    _shared->owner = this;
    // Made here with no text, so that nothing in it has touched a font before it moves.
    _copy = new MarkdownLayout;
    _copy->setObjectRenderer(nullptr);
    _copy->setLoadRemoteImages(false);
    _copy->setSuppliedElsewhere(view.hasObjectRenderer(), view.hasLinkBuilder());
    _copy->setTheme(view.theme());
    _copy->setStyle(view.style());
    // Emitted on the worker, where the copy lives.
    connect(_copy, &MarkdownLayout::regionRepaintNeeded, _copy,
            [shared = _shared](const QRectF& region) {
                shared->changed += region.translated(0, shared->offset).toAlignedRect();
            });
    connect(_copy, &MarkdownLayout::repaintNeeded, _copy,
            [shared = _shared] { shared->changedWhole = true; });
    _copy->moveToThread(worker());
}

MarkdownAsidePainter::~MarkdownAsidePainter() {
    {
        const QMutexLocker lock(&_shared->mutex);
        _shared->owner = nullptr;
    }
    sendReleased();
    _copy->deleteLater();
}

template <typename Work>
void MarkdownAsidePainter::post(Work work) {
    // The images go with the call, which the worker deletes once it ran; the text appended
    // since the last call goes first, so that a frame wakes the worker once, not twice.
    QMetaObject::invokeMethod(
        _copy,
        [copy = _copy, work = std::move(work), released = std::exchange(_released, {}),
         appended = std::exchange(_appended, {})] {
            Q_UNUSED(released);
            if (!appended.isEmpty()) {
                framework::AppTheme::holdTokensInThisThread();
                copy->appendContent(appended);
            }
            work();
        },
        Qt::QueuedConnection);
}

void MarkdownAsidePainter::setContent(const QString& text) {
    _appended.clear();
    post([copy = _copy, text] {
        framework::AppTheme::holdTokensInThisThread();
        copy->setContent(text);
    });
}

void MarkdownAsidePainter::append(QStringView chunk) { _appended += chunk; }

void MarkdownAsidePainter::Shared::takeAsk(MarkdownLayout& copy, const MarkdownAsideRequest& r) {
    framework::AppTheme::holdTokensInThisThread();
    if (r.theme != theme) {
        theme = r.theme;
        if (!(copy.theme() == *theme)) copy.setTheme(*theme);
    }
    if (copy.style() != r.style) copy.setStyle(r.style);
    copy.layout(r.width);
}

namespace {

// On the worker: `rect` of the view, where the copy stands `offset` lower, painted over the
// ask's ground.
QImage paintRect(const MarkdownLayout& copy, const MarkdownAsideRequest& r, const QRectF& rect,
                 qreal offset = 0) {
    const QSize pixels(int(std::ceil(rect.width() * r.dpr)), int(std::ceil(rect.height() * r.dpr)));
    if (pixels.isEmpty()) return {};
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(r.dpr);
    image.fill(r.ground);
    QPainter painter(&image);
    QFont font;
    if (font.fromString(r.font)) painter.setFont(font);
    painter.translate(-rect.topLeft());
    copy.paint(painter, QPointF(0, offset), rect);
    return image;
}

}  // namespace

template <typename Work, typename Answer>
quint64 MarkdownAsidePainter::ask(bool skippable, Work work, Answer answer) {
    const quint64 ticket = ++_shared->latest;
    ++unanswered();
    post([copy = _copy, shared = _shared, ticket, skippable, work, answer] {
        // A later ask covers this one.
        if (!skippable || ticket == shared->latest.load()) {
            auto result = work(*copy, *shared);
            const QMutexLocker lock(&shared->mutex);
            if (MarkdownAsidePainter* owner = shared->owner) {
                QMetaObject::invokeMethod(
                    owner,
                    [owner, ticket, result = std::move(result), answer] {
                        answer(*owner, ticket, result);
                    },
                    Qt::QueuedConnection);
            }
        }
        --unanswered();
    });
    return ticket;
}

quint64 MarkdownAsidePainter::request(const MarkdownAsideRequest& request) {
    return ask(
        true,
        [request](MarkdownLayout& copy, Shared& shared) {
            shared.takeAsk(copy, request);
            // A copy that stands otherwise than the view paints nothing for it.
            if (std::abs(copy.height() - request.height) > 0.01 ||
                !copy.paintsAloneIn(request.rect))
                return QImage();
            return paintRect(copy, request, request.rect);
        },
        [rect = request.rect](MarkdownAsidePainter& owner, quint64 ticket, const QImage& image) {
            Q_EMIT owner.painted(ticket, image, rect);
        });
}

namespace {

void emitGrown(MarkdownAsidePainter& owner, quint64 ticket, const MarkdownAsideGrowth& growth) {
    Q_EMIT owner.grown(ticket, growth);
}

}  // namespace

quint64 MarkdownAsidePainter::follow(const MarkdownAsideRequest& request) {
    return ask(
        false,
        [request](MarkdownLayout& copy, Shared& shared) {
            shared.takeAsk(copy, request);
            shared.recordFrom(copy);
            shared.offset = request.height - copy.height();
            MarkdownAsideGrowth growth;
            growth.height = request.height;
            growth.length = copy.content().size();
            return growth;
        },
        emitGrown);
}

quint64 MarkdownAsidePainter::grow(const MarkdownAsideRequest& request) {
    return ask(
        true,
        [request](MarkdownLayout& copy, Shared& shared) {
            shared.takeAsk(copy, request);
            const QRegion changed = shared.changedWhole
                                        ? QRegion(QRectF(0, shared.offset, copy.width(),
                                                         std::max(shared.heightThen, copy.height()))
                                                      .toAlignedRect())
                                        : shared.changed;
            shared.recordFrom(copy);
            MarkdownAsideGrowth growth;
            growth.height = copy.height() + shared.offset;
            growth.length = copy.content().size();
            if (changed.isEmpty()) return growth;
            growth.region = changed;
            growth.rect = QRectF(changed.boundingRect());
            growth.declined = growth.rect.height() > kTallestGrowth ||
                              !copy.paintsAloneIn(growth.rect.translated(0, -shared.offset));
            if (!growth.declined) {
                // Painted with a margin: a box cut short by the clip (a panel's or a row's
                // antialiased edge) paints its edge pixels as a whole painting does only inside it.
                const QRectF painted = growth.rect.adjusted(0, -kEdgeMargin, 0, kEdgeMargin);
                const QImage image = paintRect(copy, request, painted, shared.offset);
                growth.image = image.copy(QRect(0, int(kEdgeMargin * request.dpr), image.width(),
                                                int(growth.rect.height() * request.dpr)));
                growth.image.setDevicePixelRatio(request.dpr);
            }
            return growth;
        },
        emitGrown);
}

void MarkdownAsidePainter::release(std::vector<QImage> images) {
    _released.insert(_released.end(), std::make_move_iterator(images.begin()),
                     std::make_move_iterator(images.end()));
}

void MarkdownAsidePainter::sendReleased() {
    if (!_released.empty()) post([] {});
}

bool MarkdownAsidePainter::waitUntilIdle(int ms) {
    // Spins: the waiting thread stays as busy as one that painted the strips itself, so what it
    // does next is timed alike.
    const QDeadlineTimer deadline(ms);
    while (unanswered().load() > 0) {
        if (deadline.hasExpired()) return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

}  // namespace widgets
