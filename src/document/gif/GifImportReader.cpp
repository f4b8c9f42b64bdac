#include "document/gif/GifImportReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "document/io/Archive.h"
#include "document/gif/LzwDecoder.h"
#include "document/MemoryBudget.h"
#include "document/ImportCancelled.h"
#include "raster/CBitmap.h"
#include "raster/Dither.h"

namespace {

// Frames of at most this many pixels are always accepted; a larger logical screen must be
// justified by image data able to describe that many pixels, so that a few bytes declaring a
// huge screen cannot claim a huge allocation.
constexpr std::uint64_t kFreeCanvasPixels = std::uint64_t{1} << 22;

[[noreturn]] void BadFormat() {
    throw CArchiveException(CArchiveException::Cause::BadFormat);
}

struct ColourTable {
    int nEntries = 0;  // 0: none
    std::array<BYTE, 3 * 256> rgb{};
};

struct Image {
    int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    bool bInterlaced = false;
    const ColourTable* pTable = nullptr;  // local, else global; none when it has no entries
    int nMinCodeSize = 0;
    // From the graphic control extension before the image.
    bool bControl = false;
    int nDelay = 0;
    int nDisposal = 0;
    int nTransparent = -1;
};

// 21. Table Based Image Data: the data sub-blocks of one image, up to and including the block
// terminator, as pieces for the decoder, straight out of the archive's buffer.
class CImageData : public ILzwCodeSource {
  public:
    explicit CImageData(CArchive& ar) : m_ar(ar) {}
    std::span<const BYTE> NextCodes() override {
        if (m_bEnd)
            return {};
        const BYTE n = m_ar.ReadByte();
        if (n == 0) {
            m_bEnd = true;
            return {};
        }
        const std::span<const BYTE> piece = m_ar.Peek(n);
        m_ar.Skip(n);  // throws when the block is cut; the piece stays in the buffer
        m_nTotal += n;
        return piece;
    }
    // Skips what the decoder left; returns the size of all the image's code bytes.
    std::uint64_t Finish() {
        while (!NextCodes().empty()) {
        }
        return m_nTotal;
    }

  private:
    CArchive& m_ar;
    bool m_bEnd = false;
    std::uint64_t m_nTotal = 0;
};

// Reads a colour table into table when the packed field announces one; skips it when table is
// null.
void ReadColourTable(CArchive& ar, BYTE nPacked, ColourTable* pTable) {
    if (!(nPacked & 0x80)) {
        if (pTable)
            pTable->nEntries = 0;
        return;
    }
    const int n = 2 << (nPacked & 7);
    const std::size_t nBytes = static_cast<std::size_t>(n) * 3;
    if (pTable == nullptr) {
        ar.Skip(nBytes);
        return;
    }
    ar.Read(pTable->rgb.data(), nBytes);
    pTable->nEntries = n;
}

struct Screen {
    int nWidth = 0, nHeight = 0;
    BYTE nPacked = 0;
};

// 17. Header and 18. Logical Screen Descriptor, then 19. the global colour table.
Screen ReadScreen(CArchive& in, ColourTable* pGlobal) {
    BYTE sig[6];
    in.Read(sig, sizeof sig);
    if (std::memcmp(sig, "GIF87a", 6) != 0 && std::memcmp(sig, "GIF89a", 6) != 0) {
        BadFormat();
    }
    Screen s;
    s.nWidth = in.ReadWord();
    s.nHeight = in.ReadWord();
    s.nPacked = in.ReadByte();
    in.Skip(2);  // background colour index, pixel aspect ratio
    ReadColourTable(in, s.nPacked, pGlobal);
    return s;
}

// The block sequence up to the trailer: for each image descriptor, onImage(img, data) with the
// image's data sub-blocks, whatever onImage leaves of them skipped after it. Extensions are
// skipped by their sizes; local colour tables are read into *pLocal when it is given.
template <class OnImage>
void ReadBlocks(CArchive& in, const ColourTable& global, ColourTable* pLocal, OnImage&& onImage) {
    Image pending;  // carries the graphic control extension until the next image
    for (;;) {
        switch (in.ReadByte()) {
            case 0x21: {  // extension
                const BYTE nLabel = in.ReadByte();
                if (nLabel == 0xF9) {  // 23. Graphic Control Extension: read by its block size
                    const BYTE n = in.ReadByte();
                    if (n == 0) {
                        break;  // an empty extension: that was its terminator
                    }
                    BYTE p[255];
                    in.Read(p, n);
                    if (n >= 4) {
                        pending.bControl = true;
                        pending.nDisposal = (p[0] >> 2) & 7;
                        pending.nDelay = p[1] | p[2] << 8;
                        pending.nTransparent = (p[0] & 1) ? p[3] : -1;
                    }
                }
                CImageData(in).Finish();
                break;
            }
            case 0x2C: {  // 20. Image Descriptor
                Image img = pending;
                pending = Image();
                img.nLeft = in.ReadWord();
                img.nTop = in.ReadWord();
                img.nWidth = in.ReadWord();
                img.nHeight = in.ReadWord();
                const BYTE nPacked = in.ReadByte();
                img.bInterlaced = (nPacked & 0x40) != 0;
                if (pLocal) {
                    ReadColourTable(in, nPacked, pLocal);
                    img.pTable = pLocal->nEntries ? pLocal : &global;
                } else {
                    ReadColourTable(in, nPacked, nullptr);
                    img.pTable = &global;
                }
                img.nMinCodeSize = in.ReadByte();
                if (img.nMinCodeSize < 2 || img.nMinCodeSize > 8) {
                    BadFormat();
                }
                CImageData data(in);
                onImage(img, data);
                data.Finish();
                break;
            }
            case 0x3B:  // 27. Trailer
                return;
            default:  // stray bytes between blocks
                break;
        }
    }
}

// Stream row → picture row of an interlaced image: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
int InterlacedRow(int nRow, int nHeight) {
    const int n1 = (nHeight + 7) / 8, n2 = (nHeight + 3) / 8, n3 = (nHeight + 1) / 4;
    if (nRow < n1) {
        return nRow * 8;
    }
    nRow -= n1;
    if (nRow < n2) {
        return nRow * 8 + 4;
    }
    nRow -= n2;
    if (nRow < n3) {
        return nRow * 4 + 2;
    }
    return (nRow - n3) * 2 + 1;
}

// Writes nCount bits of pSrc (leftmost in the most significant bit) into pRow from pixel x on;
// every other bit of the row keeps its value.
void PutBits(BYTE* pRow, int x, const BYTE* pSrc, int nCount) {
    BYTE* pDst = pRow + (x >> 3);
    const int nShift = x & 7;
    const int nWhole = nCount >> 3, nRest = nCount & 7;
    if (nShift == 0) {
        std::memcpy(pDst, pSrc, static_cast<std::size_t>(nWhole));
        if (nRest) {
            const BYTE nMask = static_cast<BYTE>(0xFF00u >> nRest);
            pDst[nWhole] = static_cast<BYTE>((pDst[nWhole] & ~nMask) | (pSrc[nWhole] & nMask));
        }
        return;
    }
    for (int i = 0; i < nWhole + (nRest ? 1 : 0); ++i) {
        const int nBits = i < nWhole ? 8 : nRest;
        const unsigned nMask = (0xFF00u >> nBits) & 0xFFu;
        const unsigned v = pSrc[i] & nMask;
        const unsigned nHigh = nMask >> nShift;
        pDst[i] = static_cast<BYTE>((pDst[i] & ~nHigh) | (v >> nShift));
        const unsigned nLow = (nMask << (8 - nShift)) & 0xFFu;
        if (nLow) {
            pDst[i + 1] = static_cast<BYTE>((pDst[i + 1] & ~nLow) | ((v << (8 - nShift)) & 0xFFu));
        }
    }
}

// Draws an image's rows onto the frame.
class CanvasPainter : public ILzwRowSink {
  public:
    CanvasPainter(BYTE* pCanvas, CSize size, const Image& img, const std::array<BYTE, 256>& bitOf,
                  bool bTwoSymbols)
        : m_pCanvas(pCanvas),
          m_size(size),
          m_img(img),
          m_bitOf(bitOf),
          m_bTwoSymbols(bTwoSymbols),
          m_nWhenSet(bitOf[1] ? 0xFF : 0),
          m_nWhenClear(bitOf[0] ? 0xFF : 0) {
        if (m_bTwoSymbols) {
            m_row.resize(static_cast<std::size_t>(img.nWidth) / 8 + 1);
        }
    }

    void OnRow(std::int64_t nStreamRow, const BYTE* pIndices, int nCount) override {
        const int nRow = static_cast<int>(nStreamRow);
        const int y = m_img.nTop + (m_img.bInterlaced ? InterlacedRow(nRow, m_img.nHeight) : nRow);
        if (y >= m_size.cy) {
            return;
        }
        BYTE* pRow = m_pCanvas + static_cast<std::size_t>(y) * MonoStride(m_size.cx);
        const int nEnd = std::min(nCount, m_size.cx - m_img.nLeft);
        if (nEnd <= 0) {
            return;
        }
        if (m_bTwoSymbols) {
            // Symbols 0 and 1 only, none transparent: packed eight at a time, then mapped to
            // their colours' bits a byte at a time.
            BYTE* pBits = m_row.data();
            PackSymbolRow(pIndices, nEnd, pBits);
            if (m_nWhenSet != 0xFF || m_nWhenClear != 0) {
                for (int i = 0; i < (nEnd + 7) / 8; ++i) {
                    pBits[i] =
                        static_cast<BYTE>((pBits[i] & m_nWhenSet) | (~pBits[i] & m_nWhenClear));
                }
            }
            PutBits(pRow, m_img.nLeft, pBits, nEnd);
            return;
        }
        int x = 0;
        if (m_img.nTransparent < 0 && (m_img.nLeft & 7) == 0) {
            // Opaque and byte-aligned: eight pixels make one byte.
            BYTE* pOut = pRow + (m_img.nLeft >> 3);
            for (; x + 8 <= nEnd; x += 8) {
                const BYTE* p = pIndices + x;
                *pOut++ =
                    static_cast<BYTE>(m_bitOf[p[0]] << 7 | m_bitOf[p[1]] << 6 | m_bitOf[p[2]] << 5 |
                                      m_bitOf[p[3]] << 4 | m_bitOf[p[4]] << 3 | m_bitOf[p[5]] << 2 |
                                      m_bitOf[p[6]] << 1 | m_bitOf[p[7]]);
            }
        }
        for (; x < nEnd; ++x) {
            const BYTE i = pIndices[x];
            if (i == m_img.nTransparent) {
                continue;
            }
            const int cx = m_img.nLeft + x;
            const BYTE nMask = static_cast<BYTE>(0x80u >> (cx & 7));
            BYTE& b = pRow[cx >> 3];
            b = static_cast<BYTE>(m_bitOf[i] ? (b | nMask) : (b & ~nMask));
        }
    }

  private:
    BYTE* m_pCanvas;
    CSize m_size;
    const Image& m_img;
    const std::array<BYTE, 256>& m_bitOf;
    bool m_bTwoSymbols;
    BYTE m_nWhenSet, m_nWhenClear;  // the bits of symbols 1 and 0
    std::vector<BYTE> m_row;        // one packed row
};

void FillWhite(BYTE* pCanvas, CSize size, const Image& img) {
    const int x0 = std::min(img.nLeft, size.cx), x1 = std::min(img.nLeft + img.nWidth, size.cx);
    const int y0 = std::min(img.nTop, size.cy), y1 = std::min(img.nTop + img.nHeight, size.cy);
    if (x0 >= x1) {
        return;
    }
    const std::size_t nStride = static_cast<std::size_t>(MonoStride(size.cx));
    const int b0 = x0 >> 3, b1 = (x1 - 1) >> 3;  // first and last byte touched
    const BYTE nFirst = static_cast<BYTE>(0xFFu >> (x0 & 7));
    const BYTE nLast = static_cast<BYTE>(0xFFu << (7 - ((x1 - 1) & 7)));
    for (int y = y0; y < y1; ++y) {
        BYTE* pRow = pCanvas + static_cast<std::size_t>(y) * nStride;
        if (b0 == b1) {
            pRow[b0] |= nFirst & nLast;
            continue;
        }
        pRow[b0] |= nFirst;
        std::memset(pRow + b0 + 1, 0xFF, static_cast<std::size_t>(b1 - b0 - 1));
        pRow[b1] |= nLast;
    }
}

// Adds the colour of each index the image used to colours (at most 3 are kept: more is refused
// anyway).
void NoteColours(const Image& img, int nPalette, const CLzwDecoder& decoder,
                 std::vector<std::uint32_t>& colours) {
    // Indices from the palette's size up are invalid but for the transparent one.
    const int nIndices = std::min(256, std::max(nPalette, img.nTransparent + 1));
    for (int i = 0; i < nIndices && colours.size() <= 2; ++i) {
        if (!decoder.IsSymbolUsed(i) || i == img.nTransparent) {
            continue;
        }
        std::uint32_t rgb;
        if (img.pTable->nEntries == 0) {
            rgb = i == 0 ? 0x000000u : 0xFFFFFFu;
        } else {
            const BYTE* p = img.pTable->rgb.data() + 3 * i;
            rgb = static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
        }
        if (std::find(colours.begin(), colours.end(), rgb) == colours.end()) {
            colours.push_back(rgb);
        }
    }
}

}  // namespace

GifAnimation ReadGifAnimation(CArchive& in, CSize sizeCanvas, std::uint64_t nFramesBefore,
                              const TaskProgress& progress) {
    // First over the sizes only: every block must be there, and the animation must fit the
    // budget, before a frame is allocated.
    const std::uint64_t nStart = in.GetPosition();
    auto global = std::make_unique<ColourTable>();
    const Screen screen = ReadScreen(in, nullptr);
    std::uint64_t nImages = 0, nDescribable = 0;
    ReadBlocks(in, *global, nullptr, [&](const Image&, CImageData& data) {
        ++nImages;
        nDescribable += CLzwDecoder::MaxPixelsForCodeBytes(data.Finish());
    });

    GifAnimation anim;
    anim.size =
        sizeCanvas.cx > 0 && sizeCanvas.cy > 0 ? sizeCanvas : CSize(screen.nWidth, screen.nHeight);
    const CSize size = anim.size;
    if (size.cx <= 0 || size.cy <= 0) {
        BadFormat();
    }
    if (size.cx > CBitmap::kMaxDimension || size.cy > CBitmap::kMaxDimension) {
        CheckMemoryBudget(1, size);  // refuses it, naming the largest frame an animation holds
    }
    const std::uint64_t nCanvasPixels = static_cast<std::uint64_t>(size.cx) * size.cy;
    if (sizeCanvas.cx <= 0 && nCanvasPixels > kFreeCanvasPixels && nDescribable < nCanvasPixels) {
        throw CMemoryBudgetException("The GIF's screen of " + std::to_string(size.cx) + " x " +
                                     std::to_string(size.cy) +
                                     " pixels is larger than its image data could fill (" +
                                     std::to_string(nDescribable) + " pixels at most).");
    }
    CheckMemoryBudget(nFramesBefore + std::max<std::uint64_t>(nImages, 1), size);

    // Then each image decoded into its own frame, which starts as the picture the previous
    // image left.
    in.Seek(nStart);
    ReadScreen(in, global.get());
    auto local = std::make_unique<ColourTable>();
    const std::size_t nFrameBytes = static_cast<std::size_t>(GetFrameByteSize(size));
    std::vector<BYTE> saved;  // the picture before an image to be disposed of by restoring it
    CLzwDecoder decoder;
    std::vector<std::uint32_t> colours;
    std::optional<Image> prev;
    anim.frames.reserve(static_cast<std::size_t>(nImages));
    ReadBlocks(in, *global, local.get(), [&](const Image& img, CImageData& data) {
        if (anim.bTooManyColours) {
            return;
        }
        // The image count came from the sizes pass, which the frame budget bounds.
        if (progress &&
            !progress(static_cast<int>(anim.frames.size()), static_cast<int>(nImages))) {
            throw CImportCancelled();
        }
        const BYTE* pPrevBits =
            anim.frames.empty() ? nullptr : anim.frames.back()->m_bitmap.GetBits();
        auto pFrame = std::make_unique<CFrame>(size.cx, size.cy, pPrevBits);
        BYTE* pCanvas = pFrame->m_bitmap.GetBits();
        if (prev && prev->nDisposal == 2) {
            FillWhite(pCanvas, size, *prev);
        } else if (prev && prev->nDisposal == 3 && !saved.empty()) {
            std::memcpy(pCanvas, saved.data(), nFrameBytes);
        }
        if (img.nDisposal == 3) {
            saved.assign(pCanvas, pCanvas + nFrameBytes);
        }
        std::array<BYTE, 256> bitOf{};
        int nPalette = 2;
        if (img.pTable->nEntries == 0) {
            bitOf[1] = 1;  // no table: index 0 black, 1 white
        } else {
            nPalette = img.pTable->nEntries;
            for (int i = 0; i < nPalette; ++i) {
                const BYTE* p = img.pTable->rgb.data() + 3 * i;
                bitOf[i] = dither::NearestBit(RGB(p[0], p[1], p[2])) ? 1 : 0;
            }
        }
        // Only symbols 0 and 1 can come out, and neither is transparent.
        const bool bTwoSymbols = img.nMinCodeSize == 2 && nPalette == 2 &&
                                 (img.nTransparent < 0 || img.nTransparent >= 4);
        // Rows and columns outside the frame are decoded too, for the colours they use.
        if (img.nWidth > 0 && img.nHeight > 0) {
            CanvasPainter painter(pCanvas, size, img, bitOf, bTwoSymbols);
            decoder.DecodeRows(data,
                               {img.nMinCodeSize, nPalette, img.nTransparent, img.nWidth,
                                static_cast<std::uint64_t>(img.nWidth) * img.nHeight},
                               painter);
            NoteColours(img, nPalette, decoder, colours);
        }
        if (colours.size() > 2) {
            anim.frames.clear();
            anim.bTooManyColours = true;
            return;
        }
        pFrame->m_nFrameTime = img.bControl ? img.nDelay : 0;
        anim.frames.push_back(std::move(pFrame));
        prev = img;
    });
    if (progress && !anim.bTooManyColours &&
        !progress(static_cast<int>(nImages), static_cast<int>(nImages))) {
        throw CImportCancelled();
    }
    return anim;
}
