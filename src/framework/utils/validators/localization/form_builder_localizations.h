#pragma once

#include <QString>

namespace framework {

// Default messages of the form validators. The default instance is the English one; callers of
// the kit pass Chinese texts of their own.
class FormBuilderLocalizations {
public:
    static const FormBuilderLocalizations& current();

    QString localeName() const { return QStringLiteral("en"); }
    QString requiredErrorText() const { return QStringLiteral("This field cannot be empty."); }
};

}  // namespace framework
