// Opening any bytes (the native reader, and the GIF reader for GIF signatures): a clean failure or
// an animation, never a crash, an out-of-bounds access or an allocation the bytes do not justify.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "document/io/Archive.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/OpenDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Well inside the fuzzer's memory limit; what a file may claim is bounded by it.
    SetMemoryBudget(std::uint64_t{256} << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CKalvettoDoc doc;
    CArchive ar(std::span<const BYTE>(pData, nSize));
    try {
        LoadDocument(doc, ar);
    } catch (const std::exception&) {
        return 0;
    }
    // A load gives frames of the animation's size, at least one.
    if (doc.GetFrameCount() < 1)
        __builtin_trap();
    if (doc.HasBackdrop() && doc.GetBackdrop()->m_bitmap.GetByteSize() != doc.GetFrameByteSize())
        __builtin_trap();
    for (int i = 0; i < doc.GetFrameCount(); ++i) {
        if (doc.GetFrameBitmap(i)->GetByteSize() != doc.GetFrameByteSize())
            __builtin_trap();
    }
    return 0;
}
