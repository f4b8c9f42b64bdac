// The loop count reader on any bytes: it walks the blocks without decoding, and must never read
// past the data nor answer anything but 0 (for ever) or 1 to 65536 plays.

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/gif/GifLoopInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const int nPlays = ReadGifPlays(std::span<const BYTE>(pData, nSize));
    if (nPlays < 0 || nPlays > 65536)
        __builtin_trap();
    return 0;
}
