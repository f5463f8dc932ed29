#include "models/api/dataset_api.h"

#include <QUrl>

#include "framework/data/network/endpoints.h"

namespace models {

namespace {

QString studioListUrl(const QString& base, qint64 projectId, int productLine) {
    return base + u'/' + QString::number(projectId) + u'/' + QString::number(productLine);
}

template <class T>
QList<T> studioList(const framework::Json& data) {
    return framework::json::toList<T>(data, "data", &T::fromJson);
}

}  // namespace

QCoro::Task<QList<StudioDataset>> DatasetApi::queryStudioDatasetsByProject(qint64 projectId,
                                                                           int productLine) {
    try {
        const framework::Json reply = co_await dioClient().get(
            studioListUrl(framework::Endpoints::queryStudioDatasets(), projectId, productLine));
        co_return studioList<StudioDataset>(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<StudioDataset> DatasetApi::addStudioDatasets(QString jsonText) {
    try {
        const framework::Json reply =
            co_await dioClient().post(framework::Endpoints::addStudioDataset(), jsonText);
        co_return StudioDataset::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<StudioDataset>> DatasetApi::queryStudioDatasets() {
    return decodeData<QList<StudioDataset>>(
        dioClient().get(framework::Endpoints::queryStudioDatasets()), &studioList<StudioDataset>);
}

QCoro::Task<StudioDataset> DatasetApi::queryStudioDataset(qint64 id) {
    return decodeData<StudioDataset>(
        dioClient().get(framework::Endpoints::queryStudioDataset() + u'/' + QString::number(id)),
        &StudioDataset::fromJson);
}

QCoro::Task<bool> DatasetApi::globalCodeExist(QString code) {
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(code));
    return decodeData<bool>(
        dioClient().get(framework::Endpoints::globalCodeExist() + u'/' + segment),
        [](const framework::Json& data) {
            if (!data.is_boolean()) throw framework::JsonTypeError("data", "expected boolean");
            return data.get<bool>();
        });
}

}  // namespace models
