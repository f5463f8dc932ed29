#include "framework/utils/validators/localization/form_builder_localizations.h"

namespace framework {

const FormBuilderLocalizations& FormBuilderLocalizations::current() {
    static const FormBuilderLocalizations english;
    return english;
}

}  // namespace framework
