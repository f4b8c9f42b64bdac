// libFuzzer harness of the clipboard and BMP picture readers: any bytes, read as a CF_DIB block
// and as a BMP file, must be refused or give a picture that survives a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "view/exchange/Dib.h"

namespace {

void RoundTrip(const CDibRead& read) {
    if (read.status != DibStatus::Ok)
        return;
    const CMonoPicture& p = read.picture;
    const std::vector<BYTE> dib =
        MonoToDib24(p.bits.data(), p.nWidth, p.nHeight, CRect(0, 0, p.nWidth, p.nHeight));
    const CDibRead back = ReadDib24(dib);
    if (back.status != DibStatus::Ok || back.picture.nWidth != p.nWidth ||
        back.picture.nHeight != p.nHeight) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const BYTE> bytes(data, size);
    RoundTrip(ReadDib24(bytes));
    RoundTrip(ReadBmpFile24(bytes));
    return 0;
}
