#pragma once
// Lets giflib read a GIF held in memory: DGifOpen(&reader, ReadGifFromMemory, &nErr).

#include <gif_lib.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "raster/Types.h"

namespace giftest {

struct MemoryReader {
    const std::vector<BYTE>* pData;
    std::size_t nPos;
};

inline int ReadGifFromMemory(GifFileType* gif, GifByteType* pBuf, int n) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t nTake =
        std::min<std::size_t>(static_cast<std::size_t>(n), r->pData->size() - r->nPos);
    std::memcpy(pBuf, r->pData->data() + r->nPos, nTake);
    r->nPos += nTake;
    return static_cast<int>(nTake);
}

}  // namespace giftest
