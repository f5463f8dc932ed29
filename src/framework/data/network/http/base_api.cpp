#include "framework/data/network/http/base_api.h"

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json_dom_document.h"
#include "framework/core/json/json_fields_dom.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http_logging.h"
#include "framework/data/network/in_app_log.h"
#include "framework/models/app/log_info.h"

namespace framework {

namespace {

void appendApiLog(const QString& line) {
    if (!Config::isInternal) return;
    auto& locator = Application::getIt();
    if (locator.isRegistered<InAppLog>()) locator.get<InAppLog>()->appendLog(line);
}

void reportTypeError(const char* what) {
    const QString line = QStringLiteral("TypeError: ") + QString::fromUtf8(what);
    qCDebug(lcHttp).noquote() << line;
    Application::emit(EventType::sendLog,
                      QVariant::fromValue(LogInfo{SlsLevel::error, SlsEvent::http, line}));
    appendApiLog(line);
}

JsonTypeError notAnEnvelope(const char* typeName) {
    return JsonTypeError("data", std::string("expected a reply envelope, found ") + typeName);
}

}  // namespace

BaseAPI::BaseAPI(std::shared_ptr<DioClient> dioClient) : _dioClient(std::move(dioClient)) {}

void BaseAPI::onError(std::exception_ptr error) const {
    try {
        std::rethrow_exception(error);
    } catch (const JsonTypeError& e) {
        reportTypeError(e.what());
    } catch (const nlohmann::json::type_error& e) {
        reportTypeError(e.what());
    } catch (const DriskDioException& e) {
        qCDebug(lcHttp).noquote() << "Error: " + e.text();
        appendApiLog(QStringLiteral("DioError Message:\n ") +
                     e.message().value_or(QStringLiteral("null")) +
                     QStringLiteral(" \n StackTrace:\n ") + e.requestInfo());
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        qCDebug(lcHttp).noquote() << "Error: " + text;
        appendApiLog(QStringLiteral("DioError: ") + text);
    } catch (...) {
        qCDebug(lcHttp) << "Error: unknown failure";
        appendApiLog(QStringLiteral("DioError: unknown failure"));
    }
}

const Json& BaseAPI::dataOf(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data")) throw notAnEnvelope(reply.type_name());
    return reply["data"];
}

json::DomValue BaseAPI::documentDataOf(const HttpResponse& reply) {
    if (!reply.document) throw notAnEnvelope(reply.data.type_name());
    const json::DomValue root = reply.document->root();
    json::DomValue data;
    if (!root.is_object() || !json::fields_detail::domMember(root, "data", data)) {
        throw notAnEnvelope(json::fields_detail::domTypeName(root));
    }
    return data;
}

}  // namespace framework
