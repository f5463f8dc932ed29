#include "framework/core/event/event_bus.h"

#include <QDebug>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSet>
#include <algorithm>
#include <exception>

#include "framework/core/json/json.h"
#include "framework/core/log_redaction.h"
#include "framework/core/phone_masking.h"

Q_LOGGING_CATEGORY(lcEventBus, "framework.event")

namespace framework {

namespace {

// Argument texts on the info line stay short; whole payloads go to the debug line only.
constexpr qsizetype kInfoArgumentChars = 200;
constexpr qsizetype kDebugArgumentChars = 2000;

// Events whose argument is a person's record: only its type and size reach the log.
bool hasPersonalArgument(const QString& name) {
    static const QSet<QString> names{QStringLiteral("needUpdateSubjectPage")};
    return names.contains(name);
}

bool isScalarArgument(const QVariant& argument) {
    switch (argument.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
        case QMetaType::QString:
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

QString unmaskedArgumentText(const QVariant& argument) {
    if (!argument.isValid() || argument.isNull()) return QStringLiteral("null");
    switch (argument.typeId()) {
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return QString::fromUtf8(
                QJsonDocument::fromVariant(redactSecrets(argument)).toJson(QJsonDocument::Compact));
        default:
            break;
    }
    if (argument.metaType() == QMetaType::fromType<Json>()) {
        return json::dump(redactSecrets(argument.value<Json>()));
    }
    if (argument.canConvert<QString>()) return redactSecrets(argument.toString());
    QString text;
    QDebug(&text).nospace().noquote() << argument;
    return redactSecrets(text);
}

}  // namespace

QString eventArgumentText(const QVariant& argument) {
    return maskPhoneNumbers(unmaskedArgumentText(argument));
}

EventBus::Handle EventBus::on(const QString& name, Listener listener, bool multi) {
    auto it = _listeners.find(name);
    if (!multi && it != _listeners.end() &&
        std::any_of(it->cbegin(), it->cend(), [](const Registration& r) { return !r.multi; }))
        return 0;
    if (it == _listeners.end()) it = _listeners.insert(name, {});
    const Handle handle = _nextHandle++;
    it->push_back({handle, std::make_shared<const Listener>(std::move(listener)), multi});
    qCDebug(lcEventBus).noquote() << QStringLiteral("socket_bus_on: ") + name;
    return handle;
}

void EventBus::off(const QString& name, Handle handle) {
    auto it = _listeners.find(name);
    if (it == _listeners.end()) return;
    auto& list = *it;
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        if (entry->handle == handle) {
            list.erase(entry);
            break;
        }
    }
    if (list.empty()) _listeners.erase(it);
}

std::shared_ptr<const EventBus::Listener> EventBus::find(const QString& name, Handle handle) const {
    const auto it = _listeners.constFind(name);
    if (it == _listeners.constEnd()) return nullptr;
    for (const Registration& r : *it) {
        if (r.handle == handle) return r.listener;
    }
    return nullptr;
}

void EventBus::emit(const QString& name, const QVariant& argument) {
    if (hasPersonalArgument(name) &&
        (lcEventBus().isInfoEnabled() || lcEventBus().isDebugEnabled())) {
        const QString summary = QStringLiteral("<%1, %2 chars>")
                                    .arg(QString::fromLatin1(argument.typeName()))
                                    .arg(unmaskedArgumentText(argument).size());
        qCInfo(lcEventBus).noquote()
            << QStringLiteral("socket_bus_emit: ") + name + QStringLiteral(", ") + summary;
    } else if (lcEventBus().isInfoEnabled() || lcEventBus().isDebugEnabled()) {
        // A text may be a record (a recognised form's JSON) or a message naming a person: at info
        // level only numbers and flags show.
        const bool scalar = isScalarArgument(argument) && argument.typeId() != QMetaType::QString;
        const bool debug = lcEventBus().isDebugEnabled();
        // A frame's or record's text shows only at debug level: writing it out costs about as
        // much as handling a streamed frame, so the info line alone does not make it.
        const QString text = scalar || debug ? eventArgumentText(argument) : QString();
        // One string, built without a format: the line comes with every streamed piece.
        QString line;
        line.reserve(32 + name.size() + (scalar ? kInfoArgumentChars : 32));
        line += u"socket_bus_emit: ";
        line += name;
        line += u", ";
        if (scalar) {
            line += truncatedForLog(text, kInfoArgumentChars);
        } else {
            line += u'<';
            line += QLatin1StringView(argument.typeName());
            line += u'>';
        }
        qCInfo(lcEventBus).noquote() << line;
        if (debug)
            qCDebug(lcEventBus).noquote() << QStringLiteral("eventBus emit: ") + name +
                                                 QStringLiteral(", ") +
                                                 truncatedForLog(text, kDebugArgumentChars);
    }

    const auto it = _listeners.constFind(name);
    if (it == _listeners.constEnd()) return;
    // Listeners may register or remove listeners while they run: walk a copy of the handles
    // and look each one up again, so a shrinking list is never read past its end.
    std::vector<Handle> handles;
    handles.reserve(it->size());
    for (const Registration& r : *it) handles.push_back(r.handle);

    std::exception_ptr firstFailure;
    for (auto h = handles.rbegin(); h != handles.rend(); ++h) {
        // Holding the listener keeps it alive when it removes itself.
        const std::shared_ptr<const Listener> listener = find(name, *h);
        if (!listener) continue;
        try {
            (*listener)(argument);
        } catch (const std::exception& e) {
            qCWarning(lcEventBus).noquote() << QStringLiteral("listener of %1 failed: %2")
                                                   .arg(name, QString::fromUtf8(e.what()));
            if (!firstFailure) firstFailure = std::current_exception();
        } catch (...) {
            qCWarning(lcEventBus).noquote() << QStringLiteral("listener of %1 failed").arg(name);
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace framework
