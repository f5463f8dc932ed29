#include "framework/screen/auth/request_failure.h"

#include "framework/config/application.h"
#include "framework/data/network/drisk_dio_exception.h"

namespace framework {

void toastRequestFailure(const std::exception& error) {
    const auto* dio = dynamic_cast<const DriskDioException*>(&error);
    if (!dio) {
        Application::toast(QString::fromUtf8(error.what()));
        return;
    }
    switch (dio->type()) {
        case DioExceptionType::unknown:
            Application::toast(dio->text());
            break;
        case DioExceptionType::connectionError:
            Application::toast(QStringLiteral("无法连接服务器，请检查网络后重试"));
            break;
        default:
            break;
    }
}

}  // namespace framework
