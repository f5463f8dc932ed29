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

}  // namespace

struct MarkdownAsidePainter::Shared {
    QMutex mutex;
    MarkdownAsidePainter* owner = nullptr;  // null once it is gone; guarded by `mutex`
    std::atomic<quint64> latest = 0;
};

MarkdownAsidePainter::MarkdownAsidePainter(const GptMarkdownThemeData& theme,
                                           const std::optional<framework::TextStyle>& style,
                                           QObject* parent)
    : QObject(parent), _shared(std::make_shared<Shared>()) {
    _shared->owner = this;
    // Made here with no text, so that nothing in it has touched a font before it moves.
    _copy = new MarkdownLayout;
    _copy->setObjectRenderer(nullptr);
    _copy->setLoadRemoteImages(false);
    _copy->setTheme(theme);
    _copy->setStyle(style);
    _copy->moveToThread(worker());
}

MarkdownAsidePainter::~MarkdownAsidePainter() {
    {
        const QMutexLocker lock(&_shared->mutex);
        _shared->owner = nullptr;
    }
    _copy->deleteLater();
}

void MarkdownAsidePainter::setContent(const QString& text) {
    QMetaObject::invokeMethod(
        _copy,
        [copy = _copy, text] {
            framework::AppTheme::holdTokensInThisThread();
            copy->setContent(text);
        },
        Qt::QueuedConnection);
}

void MarkdownAsidePainter::append(QStringView chunk) {
    QMetaObject::invokeMethod(
        _copy,
        [copy = _copy, chunk = chunk.toString()] {
            framework::AppTheme::holdTokensInThisThread();
            copy->appendContent(chunk);
        },
        Qt::QueuedConnection);
}

namespace {

// On the worker: the image of the ask, or a null one when the copy stands otherwise.
QImage paintCopy(MarkdownLayout& copy, const MarkdownAsideRequest& r) {
    framework::AppTheme::holdTokensInThisThread();
    if (!(copy.theme() == r.theme)) copy.setTheme(r.theme);
    if (copy.style() != r.style) copy.setStyle(r.style);
    copy.layout(r.width);
    if (std::abs(copy.height() - r.height) > 0.01 || !copy.paintsAloneIn(r.rect)) return {};
    const QSize pixels(int(std::ceil(r.rect.width() * r.dpr)),
                       int(std::ceil(r.rect.height() * r.dpr)));
    if (pixels.isEmpty()) return {};
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(r.dpr);
    image.fill(r.ground);
    QPainter painter(&image);
    QFont font;
    if (font.fromString(r.font)) painter.setFont(font);
    painter.translate(-r.rect.topLeft());
    copy.paint(painter, QPointF(0, 0), r.rect);
    return image;
}

}  // namespace

quint64 MarkdownAsidePainter::request(const MarkdownAsideRequest& request) {
    const quint64 ticket = ++_shared->latest;
    ++unanswered();
    QMetaObject::invokeMethod(
        _copy,
        [copy = _copy, shared = _shared, request, ticket] {
            // A later ask covers this one.
            if (ticket == shared->latest.load()) {
                const QImage image = paintCopy(*copy, request);
                const QMutexLocker lock(&shared->mutex);
                if (MarkdownAsidePainter* owner = shared->owner) {
                    QMetaObject::invokeMethod(
                        owner,
                        [owner, ticket, image, rect = request.rect] {
                            Q_EMIT owner->painted(ticket, image, rect);
                        },
                        Qt::QueuedConnection);
                }
            }
            --unanswered();
        },
        Qt::QueuedConnection);
    return ticket;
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
