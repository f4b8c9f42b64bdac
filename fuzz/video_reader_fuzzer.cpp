// libFuzzer harness of the video reader: any bytes must be refused with a message or give
// pictures of a size within the bound, with times, converted to frame bits without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "document/import/VideoReader.h"
#include "raster/MonoConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t kMaxPixels = 1u << 20;
    try {
        CVideoReader reader(std::span<const BYTE>(data, size), "fuzz", kMaxPixels);
        CPictureConversion conversion;
        conversion.method = DitherMethod::FloydSteinberg;
        CSteadyConversion steady(CSize(37, 23), conversion, 16);
        int nPictures = 0;
        reader.Decode(0, [&](CVideoPicture&& picture) {
            const CGreyPicture& g = picture.grey;
            if (g.nWidth <= 0 || g.nHeight <= 0 ||
                static_cast<std::uint64_t>(g.nWidth) * static_cast<std::uint64_t>(g.nHeight) >
                    kMaxPixels ||
                g.pixels.size() != static_cast<std::size_t>(g.nWidth) * g.nHeight)
                std::abort();
            (void)steady.Convert(g);
            return ++nPictures < 16;
        });
    } catch (const CPictureReadError&) {
    }
    return 0;
}
