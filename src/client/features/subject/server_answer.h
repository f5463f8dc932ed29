#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <utility>

#include "framework/data/network/drisk_dio_exception.h"

namespace client {

// A request's value, or the text of the HTTP layer's failure (a refused envelope's message,
// "请求失败,权限不足~" without one) for the screen to show; other failures are thrown on.
template <class T>
struct ServerAnswer {
    std::optional<T> value;
    QString refusal;
};

template <class T>
QCoro::Task<ServerAnswer<T>> serverAnswer(QCoro::Task<T> request) {
    // Named steps: g++ 12 mishandles a co_await inside an aggregate initialiser.
    try {
        T value = co_await std::move(request);
        ServerAnswer<T> answer;
        answer.value = std::move(value);
        co_return answer;
    } catch (const framework::DriskDioException& e) {
        ServerAnswer<T> refused;
        refused.refusal = e.text();
        co_return refused;
    }
}

}  // namespace client
