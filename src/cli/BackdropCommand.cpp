// backdrop IN PICTURE OUT.klv: a picture, fitted to the frame size and converted to 1-bit as the
// image import does by default, becomes the backdrop under every frame. backdrop --remove IN
// OUT.klv takes it away.

#include <memory>
#include <optional>

#include "cli/CliCommands.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/import/PngReader.h"
#include "raster/MonoConversion.h"

namespace {

// What decoding one pixel may cost while it is converted, as the image import counts it.
constexpr std::uint64_t kDecodeBytesPerPixel = 10;

std::vector<BYTE> ReadBackdropPicture(const std::string& strPath, CSize sizeFrame,
                                      std::uint64_t nPictures) {
    const std::uint64_t nNeed = GetAnimationMemoryNeed(nPictures, sizeFrame);
    const std::uint64_t nBudget = GetMemoryBudget();
    const std::uint64_t nMaxPixels = nNeed < nBudget ? (nBudget - nNeed) / kDecodeBytesPerPixel : 0;
    std::optional<CGreyPicture> first;
    CPngPictureReader reader;
    reader.ReadPictures(strPath, nMaxPixels, [&](CGreyPicture&& picture) {
        first = std::move(picture);
        return false;  // the first picture of the file is the backdrop
    });
    if (!first)
        throw CCliError("\"" + strPath + "\" holds no picture.");
    return ConvertPicture(std::move(*first), sizeFrame, CPictureConversion{});
}

}  // namespace

int BackdropCommand(const CliArgs& args) {
    const bool bRemove = args[0] == "--remove";
    const std::string& strIn = args[bRemove ? 1 : 0];
    const std::string& strOut = args[2];
    CKalvettoDoc doc;
    OpenCliInput(doc, strIn);
    if (bRemove) {
        doc.SetBackdrop(nullptr);
    } else {
        const CSize size = doc.GetFrameSize();
        CheckMemoryBudget(doc.GetFrameCount() + 1, size);
        std::vector<BYTE> bits;
        try {
            bits = ReadBackdropPicture(args[1], size, doc.GetFrameCount() + 1);
        } catch (const CCliError&) {
            throw;
        } catch (const std::exception& e) {
            throw CCliError(args[1] + ": " + e.what());
        }
        doc.SetBackdrop(std::make_unique<CFrame>(size.cx, size.cy, bits.data()));
    }
    SaveDocumentFile(doc, strOut);
    return 0;
}
