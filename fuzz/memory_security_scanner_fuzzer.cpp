// The gate for memory text: any text is scanned without throwing, a refusal carries its
// reason and layer while a pass carries neither, and the same text always gets the same answer.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "ignore_messages.h"
#include "quintarel/core/learning/memory_security_scanner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(fuzzing::ignoreMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const quintarel::ScanResult result = quintarel::MemorySecurityScanner::scan(text);
    fuzzing::check(result.passed == !result.reason.has_value(), "a refusal has a reason");
    fuzzing::check(result.passed == !result.layer.has_value(), "a refusal has a layer");
    fuzzing::check(!result.reason || !result.reason->isEmpty(), "a reason is never empty");
    fuzzing::check(quintarel::MemorySecurityScanner::scan(text) == result, "the answer is stable");
    if (text.trimmed().isEmpty()) fuzzing::check(result.passed, "blank text passes");
    return 0;
}
