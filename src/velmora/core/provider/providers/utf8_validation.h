#pragma once

#include <QtGlobal>

namespace velmora {

// Strict UTF-8 validation of a run of bytes that starts and ends on character boundaries
// (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF). Uses 32-byte vectors
// where the processor has AVX2, 16-byte ones with SSSE3, and gives the same answer as the
// byte-by-byte check everywhere.
bool isValidUtf8Run(const unsigned char* data, qsizetype size);
// With vectors of at most `width` bytes (32, 16, or 1 for the byte-by-byte check), as far as
// the processor has them.
bool isValidUtf8RunOfWidth(const unsigned char* data, qsizetype size, int width);
bool isValidUtf8RunScalar(const unsigned char* data, qsizetype size);

}  // namespace velmora
