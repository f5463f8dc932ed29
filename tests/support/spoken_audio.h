#pragma once

#include <QByteArray>
#include <QString>

namespace testing_support {

// `text` spoken by espeak-ng (Mandarin voice) as 16-bit, 16 kHz, mono PCM, resampled linearly
// from espeak's own rate; empty when espeak-ng is not installed or fails.
QByteArray spokenPcm16k(const QString& text);
// `seconds` of digital silence in the same format.
QByteArray silencePcm16k(double seconds);

}  // namespace testing_support
