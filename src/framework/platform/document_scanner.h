#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace framework {

// A scanner the platform offers; `name` is what scan() takes and may be empty.
struct ScannerDevice {
    QString name;
    QString vendor;
    QString model;
    bool operator==(const ScannerDevice&) const = default;
};

// A desktop document scanner. requestDevices() answers with devicesChanged (the current list,
// possibly empty) or devicesFailed; scan(name) answers with imageReady (a null image when the
// scanner gave none) or scanFailed. cancel() ends a scan under way, which then answers
// scanFailed. Every answer arrives on the UI thread, after the call returned. The application
// registers the one chosen at start in the service locator. UI thread only.
class DocumentScanner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void requestDevices() = 0;
    virtual void scan(const QString& name) = 0;
    virtual void cancel() = 0;

Q_SIGNALS:
    void devicesChanged(const QList<framework::ScannerDevice>& devices);
    void devicesFailed(const QString& error);
    void imageReady(const QImage& image);
    void scanFailed(const QString& error);
};

}  // namespace framework

Q_DECLARE_METATYPE(framework::ScannerDevice)
