#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace models {

// A practice resource reply the server marked as failed, or one without an integer code.
// what() is "ZareveApiFailure(<errorCode>, result=<code>, http=<status>)", "null" for absent.
class ZareveApiFailure : public std::runtime_error {
public:
    ZareveApiFailure(QString errorCode, QString errorMsg, std::optional<qint64> resultCode = {},
                     std::optional<int> httpStatus = {})
        : std::runtime_error(text(errorCode, resultCode, httpStatus).toStdString()),
          errorCode(std::move(errorCode)),
          errorMsg(std::move(errorMsg)),
          resultCode(resultCode),
          httpStatus(httpStatus) {}

    QString errorCode;
    QString errorMsg;
    std::optional<qint64> resultCode;
    std::optional<int> httpStatus;

private:
    static QString text(const QString& code, std::optional<qint64> result,
                        std::optional<int> http) {
        const auto orNull = [](auto v) { return v ? QString::number(*v) : QStringLiteral("null"); };
        return QStringLiteral("ZareveApiFailure(") + code + QStringLiteral(", result=") +
               orNull(result) + QStringLiteral(", http=") + orNull(http) + u')';
    }
};

}  // namespace models
