#include "models/api/template_api.h"

#include "framework/data/network/endpoints.h"

namespace models {

namespace json = framework::json;

namespace {

QString templatePath(const QString& base, qint64 id) { return base + u'/' + QString::number(id); }

QList<StudioTemplate> templateList(const framework::Json& data) {
    return json::toList<StudioTemplate>(data, "data", &StudioTemplate::fromJson);
}

}  // namespace

QCoro::Task<StudioTemplate> TemplateApi::addStudioTemplate(QString jsonText) {
    try {
        const std::optional<framework::Json> body = json::tryParse(jsonText.toUtf8());
        if (!body || !body->is_object()) {
            throw framework::JsonFormatError("<document>", "expected a JSON object");
        }
        const framework::Json reply =
            co_await dioClient().post(framework::Endpoints::addStudioTemplate(), *body);
        co_return StudioTemplate::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<StudioTemplate>> TemplateApi::queryStudioTemplatesByProject(qint64 projectId,
                                                                              qint64 productLine) {
    try {
        const framework::Json reply = co_await dioClient().get(templatePath(
            templatePath(framework::Endpoints::queryStudioTemplates(), projectId), productLine));
        co_return templateList(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<StudioTemplate>> TemplateApi::queryStudioTemplatesByType(qint64 projectId,
                                                                           qint64 productLine,
                                                                           qint64 type) {
    try {
        const framework::Json body = {
            {"projectId", projectId}, {"productLine", productLine}, {"type", type}};
        const framework::Json reply =
            co_await dioClient().post(framework::Endpoints::queryStudioTemplatesByType(), body);
        co_return templateList(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<StudioTemplate> TemplateApi::queryStudioTemplate(qint64 id) {
    try {
        const framework::Json reply =
            co_await dioClient().get(templatePath(framework::Endpoints::queryStudioTemplate(), id));
        co_return StudioTemplate::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<TemplateNodeInfo>> TemplateApi::queryStudioTemplateNodes(qint64 templateId) {
    try {
        const framework::Json reply = co_await dioClient().get(
            templatePath(framework::Endpoints::queryStudioTemplateNodes(), templateId));
        co_return TemplateNodeInfo::listFromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<TemplateNodeInfo>> TemplateApi::updateStudioTemplateNodes(
    qint64 templateId, QList<TemplateNodeInfo> nodes) {
    try {
        const framework::Json body = {
            {"templateId", templateId},
            {"nodes", json::dumpUtf8(TemplateNodeInfo::listToJson(nodes)).toStdString()}};
        const framework::Json reply =
            co_await dioClient().post(framework::Endpoints::updateStudioTemplateNodes(), body);
        co_return TemplateNodeInfo::listFromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<StudioTemplate> TemplateApi::updateStudioTemplateStatus(qint64 id, qint64 status) {
    try {
        const framework::Json reply = co_await dioClient().put(templatePath(
            templatePath(framework::Endpoints::updateStudioTemplateStatus(), id), status));
        co_return StudioTemplate::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

}  // namespace models
