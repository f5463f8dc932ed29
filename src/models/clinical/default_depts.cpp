#include "models/clinical/default_depts.h"

namespace models {

const QList<framework::Json>& defaultInDeptJson() {
    static const QList<framework::Json> depts = [] {
        const std::pair<const char*, int> entries[] = {
            {"全部病区", -1},     {"临时账号", 0},    {"精神一科", 2},    {"精神二科", 1},
            {"精神三科", 4},      {"精神四科", 3},    {"精神五科", 5},    {"精神六科", 6},
            {"心身一科", 17},     {"心身二科", 12},   {"心身三科", 33},   {"心身四科", 34},
            {"儿少心理科", 18},   {"老年一科", 7},    {"老年二科", 8},    {"VIP病区", 19},
            {"神经内科病区", 20}, {"测试病区", 21},   {"重症医学科", 23}, {"开放病区一", 35},
            {"开放病区二", 36},   {"开放病区三", 37},
        };
        QList<framework::Json> list;
        for (const auto& [dept, code] : entries) {
            list.append(framework::Json{{"dept", dept}, {"deptCode", code}});
        }
        return list;
    }();
    return depts;
}

}  // namespace models
