#include "client/features/mode/user_manual_screen.h"

#include <QBuffer>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QPointer>
#include <QVBoxLayout>
#include <chrono>

#include "client/data/services/shell_logging.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http_client.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/widgets/page_app_bar.h"

namespace client {

namespace {

// A manual of a few megabytes on a slow link; a host that stops answering ends it sooner.
constexpr std::chrono::minutes kManualDeadline{5};

QCoro::Task<> fetchManual(QPointer<UserManualScreen> screen, framework::CancelToken closing) {
    const QUrl url(UserManualScreen::manualUrl());
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        qCWarning(lcShell).noquote() << "The manual's address is not http(s):" << url.toString();
        if (screen) screen->showManual({});
        co_return;
    }
    framework::HttpClient http(framework::BaseOptions{});
    framework::RequestOptions request = http.compose("GET", url.toString());
    request.responseType = framework::ResponseType::bytes;
    request.deadline = kManualDeadline;
    QByteArray bytes;
    try {
        QCoro::Task<framework::HttpResponse> fetching = http.fetch(std::move(request), closing);
        bytes = (co_await std::move(fetching)).bytes;
    } catch (const framework::DriskDioException& error) {
        qCWarning(lcShell).noquote() << "The manual could not be fetched:" << error.text();
    }
    if (screen) screen->showManual(bytes);
}

}  // namespace

UserManualScreen::UserManualScreen(QWidget* parent)
    : QWidget(parent),
      _document(new QPdfDocument(this)),
      _view(new QPdfView(this)),
      _status(new QLabel(QStringLiteral("加载中…"), this)) {
    setObjectName(QStringLiteral("userManual"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new framework::PageAppBar(QStringLiteral("用户手册"), {}, this));
    _status->setAlignment(Qt::AlignCenter);
    _status->setStyleSheet(QStringLiteral("color: grey;"));
    column->addWidget(_status);
    _view->setDocument(_document);
    _view->setPageMode(QPdfView::PageMode::MultiPage);
    _view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    column->addWidget(_view, 1);
    framework::fireAndForget(fetchManual(this, _closing),
                             QStringLiteral("Fetching the user manual"));
}

// The view's renderer starts a render thread that Qt 6.4 never deletes; back on this thread
// the renderer stops and deletes it, so each closed manual no longer leaks a thread.
UserManualScreen::~UserManualScreen() {
    _closing.cancel();
    for (auto* renderer : _view->findChildren<QPdfPageRenderer*>()) {
        renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
    }
}

QString UserManualScreen::manualUrl() {
    return framework::DeploymentSettings::value(QStringLiteral("file_host_url"),
                                                QStringLiteral("http://127.0.0.1:8080")) +
           kManualPath;
}

void UserManualScreen::showManual(const QByteArray& bytes) {
    auto* buffer = new QBuffer(_document);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    _document->load(buffer);
    if (_document->status() == QPdfDocument::Status::Ready) {
        _status->hide();
    } else {
        _status->setText(QStringLiteral("用户手册无法加载"));
    }
}

}  // namespace client
