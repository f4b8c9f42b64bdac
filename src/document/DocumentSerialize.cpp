// The native animation file. Every number is little-endian:
//   magic (length-prefixed string "KALVETTO000", "KALVETTO001" or "KALVETTO002"),
//   uint16 frame count, width, height, default frame time,
//   version 000: 28 ignored bytes, then the records;
//   each record: [version 002: 28 ignored bytes] uint16 time, uint32 N, N bytes of pixels
//   (version 001: frame pixel layout) or of LZW codes (000, 002).
// Version 003 is 001 with a backdrop: after the header, uint32 N and N bytes of the backdrop's
// pixels (frame pixel layout), then the records as in 001. Only 001 is written, or 003 for an
// animation with a backdrop; a reader that knows 000 to 002 only refuses 003 as a format it
// does not know rather than misreading it. A file that starts with a GIF signature is read as
// a GIF.

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "document/io/Archive.h"
#include "document/KalvettoDoc.h"
#include "document/gif/LzwDecoder.h"
#include "document/MemoryBudget.h"
#include "document/ImportCancelled.h"
#include "document/NativeFileWriter.h"
#include "document/OpenDocument.h"

namespace {

constexpr std::uint64_t kIgnoredBlock = 28;
constexpr std::uint64_t kRecordHeader = 6;  // time, N

[[noreturn]] void BadFormat() {
    throw CArchiveException(CArchiveException::Cause::BadFormat);
}

// The fewest code bytes that can describe nPixels pixels.
std::uint64_t MinCodeBytes(std::uint64_t nPixels) {
    std::uint64_t nCodes = (nPixels + CLzwDecoder::kMaxCodes - 1) / CLzwDecoder::kMaxCodes;
    if (nCodes > 0)
        --nCodes;
    return (nCodes * 12 + 7) / 8;
}

DocumentFormat VersionOf(const std::string& strMagic) {
    if (strMagic == "KALVETTO000")
        return DocumentFormat::Klv000;
    if (strMagic == "KALVETTO001")
        return DocumentFormat::Klv001;
    if (strMagic == "KALVETTO002")
        return DocumentFormat::Klv002;
    if (strMagic == "KALVETTO003")
        return DocumentFormat::Klv003;
    return DocumentFormat::None;
}

// A block of raw pixels (version 001 and 003): at least the frame byte size, which is read into
// bits; the surplus (one extra byte a row for some widths, collected after the rows) is
// ignored. A shorter block is never written and would leave the frame undefined.
void ReadRawBlock(CArchive& ar, DWORD dwBlock, std::vector<BYTE>& bits) {
    if (dwBlock > ar.GetBytesLeft())
        throw CArchiveException(CArchiveException::Cause::EndOfFile);
    if (dwBlock < bits.size())
        BadFormat();
    ar.Read(bits.data(), bits.size());
    ar.Skip(dwBlock - bits.size());
}

}  // namespace

void StoreNativeFile(CArchive& ar, CSize sizeFrame, int nDefaultFrameTime, std::size_t nFrames,
                     const std::function<FrameBits(std::size_t)>& frame,
                     const BYTE* pBackdrop) {
    // The count is stored in 16 bits: a longer animation would come back as other frames.
    if (nFrames > static_cast<std::size_t>(kMaxFrameCount))
        throw CFrameLimitException(nFrames);
    const std::uint64_t nFrameBytes = ::GetFrameByteSize(sizeFrame);
    ar.WriteString(pBackdrop != nullptr ? "KALVETTO003" : "KALVETTO001");
    ar.WriteWord(static_cast<WORD>(nFrames));
    ar.WriteWord(static_cast<WORD>(sizeFrame.cx));
    ar.WriteWord(static_cast<WORD>(sizeFrame.cy));
    ar.WriteWord(static_cast<WORD>(nDefaultFrameTime));
    if (pBackdrop != nullptr) {
        ar.WriteDWord(static_cast<DWORD>(nFrameBytes));
        ar.Write(pBackdrop, static_cast<std::size_t>(nFrameBytes));
    }
    for (std::size_t i = 0; i < nFrames; ++i) {
        const FrameBits f = frame(i);
        ar.WriteWord(static_cast<WORD>(f.nTime));
        ar.WriteDWord(static_cast<DWORD>(nFrameBytes));
        ar.Write(f.pBits, static_cast<std::size_t>(nFrameBytes));
    }
}

void CKalvettoDoc::Serialize(CArchive& ar) {
    Load(ar, {});
}

void CKalvettoDoc::Load(CArchive& ar, const TaskProgress& progress) {
    if (ar.IsStoring()) {
        std::vector<BYTE> padded;
        const std::size_t nFrameBytes = static_cast<std::size_t>(GetFrameByteSize());
        StoreNativeFile(ar, m_sizeFrame, m_nDefaultFrameTime, m_frameList.size(),
                        [&](std::size_t i) -> FrameBits {
                            const CFrame& frame = *m_frameList[i];
                            return {GetFrameBitsAtSize(frame, nFrameBytes, padded),
                                    frame.m_nFrameTime};
                        },
                        m_pBackdrop ? m_pBackdrop->m_bitmap.GetBits() : nullptr);
        return;
    }

    // Told apart by content, not by name: a GIF goes to the GIF reader whatever it is called.
    if (IsGifSignature(ar.Peek(6))) {
        ImportGif(ar, TRUE, 0, progress);
        return;
    }

    const DocumentFormat version = VersionOf(ar.ReadString());
    const WORD wCount = ar.ReadWord();
    const WORD wWidth = ar.ReadWord();
    const WORD wHeight = ar.ReadWord();
    const WORD wDefaultTime = ar.ReadWord();
    if (version == DocumentFormat::None || wWidth == 0 || wHeight == 0)
        BadFormat();

    const CSize sizeFrame(wWidth, wHeight);
    const std::uint64_t nFrameBytes = ::GetFrameByteSize(sizeFrame);
    const std::uint64_t nPixels = std::uint64_t{wWidth} * wHeight;
    const bool bLzw = version != DocumentFormat::Klv001 && version != DocumentFormat::Klv003;
    if (version == DocumentFormat::Klv000)
        ar.Skip(kIgnoredBlock);

    // The backdrop's block must fit in what is left before its bits are allocated.
    std::vector<BYTE> bits;
    std::unique_ptr<CFrame> pBackdrop;
    if (version == DocumentFormat::Klv003) {
        const DWORD dwBlock = ar.ReadDWord();
        if (dwBlock > ar.GetBytesLeft())
            throw CArchiveException(CArchiveException::Cause::EndOfFile);
        if (dwBlock < nFrameBytes)
            BadFormat();
        bits.resize(static_cast<std::size_t>(nFrameBytes));
        ReadRawBlock(ar, dwBlock, bits);
    }

    // The count must fit in what is left before any frame is built.
    const std::uint64_t nMinRecord = kRecordHeader +
                                     (version == DocumentFormat::Klv002 ? kIgnoredBlock : 0) +
                                     (bLzw ? MinCodeBytes(nPixels) : nFrameBytes);
    if (wCount * nMinRecord > ar.GetBytesLeft())
        BadFormat();
    // The backdrop counts as one frame more.
    CheckMemoryBudget(std::max<std::uint64_t>(wCount, 1) + (version == DocumentFormat::Klv003),
                      sizeFrame);
    if (version == DocumentFormat::Klv003)
        pBackdrop = std::make_unique<CFrame>(wWidth, wHeight, bits.data());
    bits.resize(static_cast<std::size_t>(nFrameBytes));

    std::vector<std::unique_ptr<CFrame>> frames;
    frames.reserve(wCount);
    std::vector<BYTE> codes;
    CLzwDecoder decoder;
    for (unsigned i = 0; i < wCount; ++i) {
        if (progress && !progress(static_cast<int>(i), wCount))
            throw CImportCancelled();
        if (version == DocumentFormat::Klv002)
            ar.Skip(kIgnoredBlock);
        const WORD wTime = ar.ReadWord();
        const DWORD dwBlock = ar.ReadDWord();
        if (dwBlock > ar.GetBytesLeft())
            throw CArchiveException(CArchiveException::Cause::EndOfFile);
        if (!bLzw) {
            ReadRawBlock(ar, dwBlock, bits);
        } else {
            if (CLzwDecoder::MaxPixelsForCodeBytes(dwBlock) < nPixels)
                BadFormat();
            codes.resize(dwBlock);
            ar.Read(codes.data(), codes.size());
            std::fill(bits.begin(), bits.end(), BYTE{0xFF});
            decoder.Decode(codes.data(), codes.size(), wWidth, 1, bits.data(), bits.size());
        }
        auto pFrame = std::make_unique<CFrame>(wWidth, wHeight, bits.data());
        pFrame->m_nFrameTime = wTime;
        frames.push_back(std::move(pFrame));
    }
    if (progress && !progress(wCount, wCount))
        throw CImportCancelled();

    DeleteContents();
    m_frameList = std::move(frames);
    m_sizeFrame = sizeFrame;
    m_nDefaultFrameTime = wDefaultTime;
    m_pBackdrop = std::move(pBackdrop);
    // A valid file without frames still opens as an animation of its size.
    if (m_frameList.empty())
        AddFrame();
    m_format = version;
    SetModifiedFlag(false);
}
