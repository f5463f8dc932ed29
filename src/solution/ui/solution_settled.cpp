#include "solution/ui/solution_settled.h"

#include <stdexcept>

#include "framework/data/network/drisk_dio_exception.h"

namespace solution {

QString failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const framework::DriskDioException& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

}  // namespace solution
