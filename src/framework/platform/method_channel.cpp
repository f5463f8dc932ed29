#include "framework/platform/method_channel.h"

namespace framework {

QHash<QString, MethodChannel::Handler>& MethodChannel::handlers() {
    static QHash<QString, Handler> registry;
    return registry;
}

void MethodChannel::setMethodCallHandler(const QString& name, Handler handler) {
    if (handler) {
        handlers().insert(name, std::move(handler));
    } else {
        handlers().remove(name);
    }
}

QCoro::Task<Json> MethodChannel::invokeMethod(QString method, Json arguments) const {
    const Handler handler = handlers().value(_name);
    if (!handler) {
        throw MethodChannelError(
            QStringLiteral("MissingPluginException"),
            QStringLiteral("No implementation found for method %1 on channel %2")
                .arg(method, _name));
    }
    std::string failure;
    try {
        co_return co_await handler(method, std::move(arguments));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    throw MethodChannelError(QStringLiteral("error"), QString::fromStdString(failure));
}

QHash<QString, QList<EventChannel::Entry>>& EventChannel::listeners() {
    static QHash<QString, QList<Entry>> registry;
    return registry;
}

EventChannel::Subscription EventChannel::listen(Listener listener) {
    static Subscription next = 1;
    const Subscription id = next++;
    listeners()[_name].append({id, std::move(listener)});
    return id;
}

void EventChannel::cancel(Subscription subscription) {
    auto it = listeners().find(_name);
    if (it == listeners().end()) return;
    it->removeIf([subscription](const Entry& e) { return e.id == subscription; });
    if (it->isEmpty()) listeners().erase(it);
}

void EventChannel::post(const QString& name, const Json& event) {
    // A copy, so a listener may cancel itself or others.
    const QList<Entry> current = listeners().value(name);
    for (const Entry& e : current) e.listener(event);
}

}  // namespace framework
