#pragma once

#include <QPointer>
#include <QTimer>
#include <optional>

#include "framework/platform/document_scanner.h"

namespace plat {

// A document scanner without hardware, for the stand-in and the tests: by default it offers
// "演示扫描仪" and delivers a generated A4 page at 300 dpi with drawn text after about 1.5 s.
// The behaviour can be switched to every answer a real scanner may give. UI thread.
class SimulatedDocumentScanner : public framework::DocumentScanner {
    Q_OBJECT
public:
    struct Behaviour {
        QList<framework::ScannerDevice> devices{{QStringLiteral("演示扫描仪"), {}, {}}};
        std::optional<QString> listError;  // requestDevices fails with it
        std::optional<QString> scanError;  // scan fails with it
        bool nullImage = false;            // scan delivers a null image
        bool silent = false;               // scan never answers
        int scanDelayMs = 1500;
        QSize pageSize{2480, 3508};
    };

    // The deployment key that makes the application register this scanner.
    static constexpr const char* kDeploymentKey = "document_scanner_simulated";

    explicit SimulatedDocumentScanner(QObject* parent = nullptr);

    void setBehaviour(Behaviour behaviour) { _behaviour = std::move(behaviour); }
    const Behaviour& behaviour() const { return _behaviour; }
    // Scans requested so far and the name of the last one.
    int scanCount() const { return _scanCount; }
    QString lastScanner() const { return _lastScanner; }
    bool isScanning() const { return _timer.isActive(); }

    void requestDevices() override;
    void scan(const QString& name) override;
    void cancel() override;

    // The generated page: white, a title, the scanner's name and ruled lines.
    static QImage page(QSize size, const QString& scanner);

private:
    Behaviour _behaviour;
    QTimer _timer;
    int _scanCount = 0;
    QString _lastScanner;
};

}  // namespace plat
