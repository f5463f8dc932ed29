#pragma once

#include <exception>
#include <memory>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"
#include "framework/data/network/dio_client.h"

namespace framework {

// The base of every API client: the shared DioClient and the one failure report every API
// method makes before it rethrows.
class BaseAPI {
public:
    explicit BaseAPI(std::shared_ptr<DioClient> dioClient);
    virtual ~BaseAPI() = default;

protected:
    DioClient& dioClient() const { return *_dioClient; }

    // A debug line; for a decoding error also a remote log record; in the internal environment
    // a line in the in-app log (the app store as registered in the service locator).
    void onError(std::exception_ptr error) const;

    // The reply envelope's "data"; any other reply shape is a decoding error naming "data".
    static const Json& dataOf(const Json& reply);

    // The guarded block of an operation: awaits the request, decodes the reply's "data" with
    // `decode`; any failure goes through onError and is thrown again unchanged.
    template <class T, class Decode>
    QCoro::Task<T> decodeData(QCoro::Task<Json> request, Decode decode) const {
        try {
            const Json reply = co_await std::move(request);
            co_return decode(dataOf(reply));
        } catch (...) {
            onError(std::current_exception());
            throw;
        }
    }

    // The same "data" in a reply read as a document (DioClient::postDocument), refused alike;
    // valid while the reply lives. Include json_fields_dom.h to use it.
    static json::DomValue documentDataOf(const HttpResponse& reply);

    // decodeData over a reply read as a document: `decode` reads the DomValue of "data".
    // (Reply is HttpResponse; a parameter so that only its users need simdjson's header.)
    template <class T, class Decode, class Reply = HttpResponse>
    QCoro::Task<T> decodeDocumentData(QCoro::Task<Reply> request, Decode decode) const {
        try {
            const Reply reply = co_await std::move(request);
            co_return decode(documentDataOf(reply));
        } catch (...) {
            onError(std::current_exception());
            throw;
        }
    }

private:
    std::shared_ptr<DioClient> _dioClient;
};

}  // namespace framework
