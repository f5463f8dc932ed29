#pragma once

#include <QString>

#include "framework/data/network/drisk_dio_exception.h"

namespace framework {

class DioErrorUtil {
public:
    // An English description of the failure kind, for stores that show one.
    static QString handleError(const DriskDioException& error);
};

}  // namespace framework
