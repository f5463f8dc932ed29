#include "devserver/endpoints/subject_media_seed.h"

#include <algorithm>
#include <iterator>

namespace devserver {

namespace {

constexpr qint64 kDemoSubject = 5;

// The hostile names come last, so that a subject with a few files of its own gets them too.
constexpr SubjectMediaSeed kPool[] = {{"舌象.jpg", nullptr, 7, 0},
                                      {"晨间访谈.wav", nullptr, 2, 1},
                                      {"量表照片.jpg", nullptr, 7, 0},
                                      {"随访录音.mp3", nullptr, 2, 1},
                                      {"睡眠日记.jpg", nullptr, 7, 0},
                                      {"夜间录音.wav", nullptr, 2, 1},
                                      {"1.jpg", "", 7, 0},
                                      {"a\\..\\b.jpg", "a\\..\\b.jpg", 7, 0},
                                      {"..", "..", 2, 1},
                                      {"复诊照片.jpg", nullptr, 7, 0}};
constexpr SubjectMediaSeed kBrokenDownload{"损坏的录音.wav", nullptr, 2, 1,
                                           SubjectMediaSeed::Download::serverError};

}  // namespace

QList<SubjectMediaSeed> subjectMediaTopUp(qint64 subjectId, qsizetype held) {
    constexpr qsizetype kFiles = std::size(kPool);
    QList<SubjectMediaSeed> out;
    for (qsizetype i = std::max<qsizetype>(held, 0); i < kFiles; ++i) {
        out.append(subjectId == kDemoSubject && i == kFiles - 1 ? kBrokenDownload : kPool[i]);
    }
    return out;
}

}  // namespace devserver
