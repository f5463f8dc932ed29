#include "client/features/subject/upload_failure_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/core/errors.h"
#include "framework/data/network/drisk_dio_exception.h"

namespace {

using framework::DioExceptionType;
using framework::DriskDioException;

template <class E>
std::exception_ptr failure(E error) {
    return std::make_exception_ptr(std::move(error));
}

TEST(UploadFailureTextTest, EachKindOfFailureHasItsText) {
    const QUrl uri(QStringLiteral("http://127.0.0.1/upload"));
    const struct {
        const char* name;
        std::exception_ptr error;
        const char* text;
    } cases[] = {
        {"a file that cannot be read", failure(framework::IoError(QStringLiteral("gone"))),
         "录音文件不存在"},
        {"a refused envelope", failure(DriskDioException("POST", uri, QStringLiteral("文件过大"))),
         "文件过大"},
        {"a bad status",
         failure(DriskDioException("POST", uri, QStringLiteral("Internal Server Error"),
                                   DioExceptionType::badResponse, 500)),
         "Internal Server Error"},
        {"no connection",
         failure(DriskDioException("POST", uri, QStringLiteral("Connection refused"),
                                   DioExceptionType::connectionError)),
         "网络异常-connectionError"},
        {"a send time-out",
         failure(DriskDioException("POST", uri, QStringLiteral("发送超时"),
                                   DioExceptionType::sendTimeout)),
         "网络异常-sendTimeout"},
        {"anything else", failure(std::runtime_error("boom")), "录音文件上传失败"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(client::uploadFailureText(c.error, QStringLiteral("录音文件不存在"),
                                            QStringLiteral("录音文件上传失败")),
                  QString::fromUtf8(c.text))
            << c.name;
    }
    EXPECT_EQ(client::uploadFailureText(failure(std::runtime_error("boom")),
                                        QStringLiteral("文件不存在"), QString()),
              QStringLiteral("boom"))
        << "without a fixed text the error's own";
}

}  // namespace
