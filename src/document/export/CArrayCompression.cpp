#include "document/export/CArrayCompression.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxCopy = 128;
constexpr std::size_t kMaxRepeat = 65;
constexpr std::size_t kMaxSkip = 64;
constexpr BYTE kRepeat = 0x80;
constexpr BYTE kSkip = 0xC0;

// A run of one byte shorter than this is cheaper inside a copy (a repeat costs two bytes).
constexpr std::size_t kMinRepeat = 3;

std::size_t RunAt(std::span<const BYTE> frame, std::size_t i) {
    std::size_t j = i + 1;
    while (j < frame.size() && frame[j] == frame[i])
        ++j;
    return j - i;
}

std::size_t UnchangedAt(std::span<const BYTE> frame, std::span<const BYTE> prev, std::size_t i) {
    if (prev.empty())
        return 0;
    std::size_t j = i;
    while (j < frame.size() && frame[j] == prev[j])
        ++j;
    return j - i;
}

}  // namespace

void AppendFrameCode(std::span<const BYTE> frame, std::span<const BYTE> prev,
                     std::vector<BYTE>& out) {
    const std::size_t n = frame.size();
    std::size_t nCopyAt = 0;  // index in out of the open copy's control byte, if nCopy > 0
    std::size_t nCopy = 0;
    for (std::size_t i = 0; i < n;) {
        // One unchanged byte inside a copy costs as much as a skip; two or more are skipped.
        const std::size_t nSame = UnchangedAt(frame, prev, i);
        if (nSame == n - i)
            break;  // the rest keeps what the buffer holds
        if (nSame >= 2 || (nSame == 1 && nCopy == 0)) {
            for (std::size_t k = nSame; k > 0;) {
                const std::size_t m = std::min(k, kMaxSkip);
                out.push_back(static_cast<BYTE>(kSkip | (m - 1)));
                k -= m;
            }
            i += nSame;
            nCopy = 0;
            continue;
        }
        const std::size_t nRun = RunAt(frame, i);
        if (nRun >= kMinRepeat) {
            const std::size_t m = std::min(nRun, kMaxRepeat);
            out.push_back(static_cast<BYTE>(kRepeat | (m - 2)));
            out.push_back(frame[i]);
            i += m;
            nCopy = 0;
            continue;
        }
        if (nCopy == 0 || nCopy == kMaxCopy) {
            nCopyAt = out.size();
            out.push_back(0);
            nCopy = 0;
        }
        out[nCopyAt] = static_cast<BYTE>(nCopy);
        out.push_back(frame[i]);
        ++nCopy;
        ++i;
    }
}
