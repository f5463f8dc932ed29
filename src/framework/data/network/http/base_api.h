#pragma once

#include <exception>
#include <memory>

#include "framework/core/json/json.h"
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

private:
    std::shared_ptr<DioClient> _dioClient;
};

}  // namespace framework
