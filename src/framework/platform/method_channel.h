#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <functional>
#include <stdexcept>

#include "framework/core/json/json.h"

namespace framework {

// A failed call on a plug-in channel; code "MissingPluginException" when no plug-in answers the
// channel, "error" when the plug-in's handler failed.
class MethodChannelError : public std::runtime_error {
public:
    MethodChannelError(QString code, const QString& message)
        : std::runtime_error((code + QStringLiteral(": ") + message).toStdString()),
          _code(std::move(code)) {}
    const QString& code() const { return _code; }

private:
    QString _code;
};

// A named channel to a host plug-in. The desktop has no host plug-ins of its own, so a plug-in
// is whatever registered a handler under the channel's name in this process; a channel without
// one fails every call. Handlers answer with a JSON value, null meaning no reply. UI thread.
class MethodChannel {
public:
    using Handler = std::function<QCoro::Task<Json>(QString method, Json arguments)>;

    explicit MethodChannel(QString name) : _name(std::move(name)) {}
    const QString& name() const { return _name; }

    // The handler's reply. Throws MethodChannelError without a handler, or with the handler's
    // failure as its message.
    QCoro::Task<Json> invokeMethod(QString method, Json arguments = Json::object()) const;

    // Installs the plug-in side of a channel; an empty handler removes it.
    static void setMethodCallHandler(const QString& name, Handler handler);

private:
    static QHash<QString, Handler>& handlers();
    QString _name;
};

// A named stream of plug-in reports (JSON values), delivered synchronously to every listener in
// the order they subscribed. UI thread.
class EventChannel {
public:
    using Listener = std::function<void(const Json&)>;
    using Subscription = quint64;

    explicit EventChannel(QString name) : _name(std::move(name)) {}
    const QString& name() const { return _name; }

    Subscription listen(Listener listener);
    void cancel(Subscription subscription);
    // The plug-in side: one report to the channel's listeners.
    static void post(const QString& name, const Json& event);

private:
    struct Entry {
        Subscription id;
        Listener listener;
    };
    static QHash<QString, QList<Entry>>& listeners();
    QString _name;
};

}  // namespace framework
