#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace framework {

// Chinese labels of clinical record section keys.
class RecordProp {
public:
    // "Unknown" for any other key.
    static QString toName(const QString& key);
    // The 34 section labels in display order; callers sort sections by position in it.
    static QStringList orderList();
};

class FlowType {
public:
    static QString toName(int type, int subType);
};

class ProductLine {
public:
    static QString toName(int code);
};

class TaskStatus {
public:
    static QString toName(int status);
};

// The on/off status field of forms.
class CommonStatus {
public:
    struct Option {
        QString label;
        int value = 0;
        bool operator==(const Option&) const = default;
    };
    // "停用" 0, then "正常" 1.
    static QList<Option> getOptions();
};

}  // namespace framework
