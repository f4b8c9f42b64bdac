// libFuzzer harness of the PNG picture reader: any bytes must be refused with a message or give
// a picture of the size its header declares, converted to frame bits without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "document/import/PngReader.h"
#include "raster/MonoConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        // A bound like the import's: a few million pixels.
        const CGreyPicture p = ReadPngPicture(std::span<const BYTE>(data, size), 1u << 22, "fuzz");
        if (p.pixels.size() != static_cast<std::size_t>(p.nWidth) * p.nHeight)
            std::abort();
        CPictureConversion conversion;
        conversion.method = DitherMethod::FloydSteinberg;
        (void)ConvertPicture(p, CSize(37, 23), conversion);
    } catch (const CPictureReadError&) {
    }
    return 0;
}
