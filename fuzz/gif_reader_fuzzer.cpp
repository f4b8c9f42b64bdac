// The GIF reader on any bytes, in both of its modes: replacing the animation, and inserting
// into an open one of another size.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "document/io/Archive.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetMemoryBudget(std::uint64_t{256} << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::span<const BYTE> data(pData, nSize);
    {
        CKalvettoDoc doc;
        CArchive ar(data);
        try {
            doc.ImportGif(ar, TRUE, 0);
        } catch (const std::exception&) {
        }
    }
    {
        CKalvettoDoc doc;
        doc.m_sizeFrame = CSize(23, 9);
        doc.AddFrame();
        doc.AddFrame();
        CArchive ar(data);
        try {
            doc.ImportGif(ar, FALSE, 1);
        } catch (const std::exception&) {
        }
        // Inserted frames take the animation's size.
        for (int i = 0; i < doc.GetFrameCount(); ++i) {
            if (doc.GetFrameBitmap(i)->GetByteSize() != doc.GetFrameByteSize())
                __builtin_trap();
        }
    }
    return 0;
}
