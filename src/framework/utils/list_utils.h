#pragma once

#include <QList>

namespace framework {

class ListUtils {
public:
    static constexpr qsizetype chunkSize = 500;

    // Consecutive chunks of 500 in order; the last holds the rest.
    template <class T>
    static QList<QList<T>> chunkList(const QList<T>& list) {
        QList<QList<T>> chunks;
        for (qsizetype i = 0; i < list.size(); i += chunkSize)
            chunks.append(list.mid(i, chunkSize));
        return chunks;
    }
};

}  // namespace framework
