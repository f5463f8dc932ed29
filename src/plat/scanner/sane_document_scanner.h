#pragma once

#include <QMutex>
#include <memory>

#include "framework/platform/document_scanner.h"
#include "framework/platform/worker_thread.h"

namespace plat {

// The document scanner over the SANE library. Listing, opening and reading run on one worker
// thread (the library is initialised there once, at the first request, and left when the
// scanner goes); the answers are queued to the UI thread. One scan at a time: a scan requested
// while one runs fails with "扫描仪忙". cancel() asks the library to end the read under way.
// A frame that is neither grey nor RGB (three-pass colour) fails with "不支持的图像格式".
class SaneDocumentScanner : public framework::DocumentScanner {
    Q_OBJECT
public:
    explicit SaneDocumentScanner(QObject* parent = nullptr);
    ~SaneDocumentScanner() override;

    void requestDevices() override;
    void scan(const QString& name) override;
    void cancel() override;

private:
    struct Shared;
    std::shared_ptr<Shared> _shared;
    bool _scanning = false;
    framework::WorkerThread _worker{QStringLiteral("sane scanner")};
};

}  // namespace plat
