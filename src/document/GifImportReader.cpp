#include "document/GifImportReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "document/Archive.h"
#include "document/GifImportLzw.h"
#include "document/LzwDecoder.h"
#include "document/MemoryBudget.h"
#include "raster/CBitmap.h"

namespace {

// Frames of at most this many pixels are always accepted; a larger logical screen must be
// justified by image data able to describe that many pixels, so that a few bytes declaring a
// huge screen cannot claim a huge allocation.
constexpr std::uint64_t kFreeCanvasPixels = std::uint64_t{1} << 22;

[[noreturn]] void BadFormat() {
    throw CArchiveException(CArchiveException::Cause::BadFormat);
}

struct ColourTable {
    std::size_t nOffset = 0;  // in the kept tables, 3 bytes an entry
    int nEntries = 0;
};

struct Image {
    int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    bool bInterlaced = false;
    ColourTable table;  // local, else global; none when nEntries is 0
    int nMinCodeSize = 0;
    std::size_t nDataOffset = 0, nDataSize = 0;  // in the joined image data
    // From the graphic control extension before the image.
    bool bControl = false;
    int nDelay = 0;
    int nDisposal = 0;
    int nTransparent = -1;
};

// The data sub-blocks up to and including the terminator; appended to pJoined when given,
// skipped otherwise.
std::size_t ReadSubBlocks(CArchive& ar, std::vector<BYTE>* pJoined) {
    std::size_t nTotal = 0;
    for (;;) {
        const BYTE n = ar.ReadByte();
        if (n == 0) {
            return nTotal;
        }
        if (pJoined) {
            const std::size_t nOld = pJoined->size();
            pJoined->resize(nOld + n);
            ar.Read(pJoined->data() + nOld, n);
        } else {
            ar.Skip(n);
        }
        nTotal += n;
    }
}

ColourTable ReadColourTable(CArchive& ar, BYTE nPacked, std::vector<BYTE>& tables) {
    if (!(nPacked & 0x80)) {
        return {};
    }
    const int n = 2 << (nPacked & 7);
    const std::size_t nOffset = tables.size();
    const std::size_t nBytes = static_cast<std::size_t>(n) * 3;
    // The archive checks that the bytes are there before the table grows.
    if (ar.GetBytesLeft() < nBytes) {
        throw CArchiveException(CArchiveException::Cause::EndOfFile);
    }
    tables.resize(nOffset + nBytes);
    ar.Read(tables.data() + nOffset, nBytes);
    return {nOffset, n};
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

// Draws an image's rows onto the canvas and notes which colour indices its pixels use.
class CanvasPainter : public CGifLzwDecoder::IRowSink {
  public:
    CanvasPainter(std::vector<BYTE>& canvas, CSize size, const Image& img,
                  const std::array<BYTE, 256>& bitOf, std::array<bool, 256>& used)
        : m_canvas(canvas), m_size(size), m_img(img), m_bitOf(bitOf), m_used(used) {}

    void OnRow(int nRow, const BYTE* pIndices, int nCount) override {
        const int y = m_img.nTop + (m_img.bInterlaced ? InterlacedRow(nRow, m_img.nHeight) : nRow);
        for (int x = 0; x < nCount; ++x) {
            m_used[pIndices[x]] = true;
        }
        if (y >= m_size.cy) {
            return;
        }
        BYTE* pRow = m_canvas.data() + static_cast<std::size_t>(y) * MonoStride(m_size.cx);
        const int nEnd = std::min(nCount, m_size.cx - m_img.nLeft);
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
    std::vector<BYTE>& m_canvas;
    CSize m_size;
    const Image& m_img;
    const std::array<BYTE, 256>& m_bitOf;
    std::array<bool, 256>& m_used;
};

void FillWhite(std::vector<BYTE>& canvas, CSize size, const Image& img) {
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
        BYTE* pRow = canvas.data() + static_cast<std::size_t>(y) * nStride;
        if (b0 == b1) {
            pRow[b0] |= nFirst & nLast;
            continue;
        }
        pRow[b0] |= nFirst;
        std::memset(pRow + b0 + 1, 0xFF, static_cast<std::size_t>(b1 - b0 - 1));
        pRow[b1] |= nLast;
    }
}

// Adds the colour of each used index to pColours (at most 3 are kept: more is refused anyway).
void NoteColours(const Image& img, const std::vector<BYTE>& tables,
                 const std::array<bool, 256>& used, std::vector<std::uint32_t>& colours) {
    for (int i = 0; i < 256 && colours.size() <= 2; ++i) {
        if (!used[i] || i == img.nTransparent) {
            continue;
        }
        std::uint32_t rgb;
        if (img.table.nEntries == 0) {
            rgb = i == 0 ? 0x000000u : 0xFFFFFFu;
        } else {
            const BYTE* p = tables.data() + img.table.nOffset + 3 * i;
            rgb = static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
        }
        if (std::find(colours.begin(), colours.end(), rgb) == colours.end()) {
            colours.push_back(rgb);
        }
    }
}

}  // namespace

GifAnimation ReadGifAnimation(CArchive& in, CSize sizeCanvas, std::uint64_t nFramesBefore) {
    // Header and logical screen descriptor.
    BYTE sig[6];
    in.Read(sig, sizeof sig);
    if (std::memcmp(sig, "GIF87a", 6) != 0 && std::memcmp(sig, "GIF89a", 6) != 0) {
        BadFormat();
    }
    const int nScreenWidth = in.ReadWord();
    const int nScreenHeight = in.ReadWord();
    const BYTE nScreenPacked = in.ReadByte();
    in.Skip(2);                // background colour index, pixel aspect ratio
    std::vector<BYTE> tables;  // the global table and every local one, as read
    const ColourTable global = ReadColourTable(in, nScreenPacked, tables);

    // The block sequence, up to the trailer. Image data is joined; extensions are skipped.
    std::vector<Image> images;
    std::vector<BYTE> joined;
    Image pending;  // carries the graphic control extension until the next image
    for (bool bTrailer = false; !bTrailer;) {
        switch (in.ReadByte()) {
            case 0x21: {  // extension
                const BYTE nLabel = in.ReadByte();
                if (nLabel == 0xF9) {  // graphic control extension: read by its block size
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
                ReadSubBlocks(in, nullptr);
                break;
            }
            case 0x2C: {  // image descriptor
                Image img = pending;
                pending = Image();
                img.nLeft = in.ReadWord();
                img.nTop = in.ReadWord();
                img.nWidth = in.ReadWord();
                img.nHeight = in.ReadWord();
                const BYTE nPacked = in.ReadByte();
                img.bInterlaced = (nPacked & 0x40) != 0;
                const ColourTable local = ReadColourTable(in, nPacked, tables);
                img.table = local.nEntries ? local : global;
                img.nMinCodeSize = in.ReadByte();
                if (img.nMinCodeSize < 2 || img.nMinCodeSize > 8) {
                    BadFormat();
                }
                img.nDataOffset = joined.size();
                img.nDataSize = ReadSubBlocks(in, &joined);
                images.push_back(img);
                break;
            }
            case 0x3B:
                bTrailer = true;
                break;
            default:  // stray bytes between blocks
                break;
        }
    }

    GifAnimation anim;
    anim.size =
        sizeCanvas.cx > 0 && sizeCanvas.cy > 0 ? sizeCanvas : CSize(nScreenWidth, nScreenHeight);
    const CSize size = anim.size;
    if (size.cx <= 0 || size.cy <= 0) {
        BadFormat();
    }
    if (size.cx > CBitmap::kMaxDimension || size.cy > CBitmap::kMaxDimension) {
        CheckMemoryBudget(1, size);  // refuses it, naming the largest frame an animation holds
    }
    const std::uint64_t nCanvasPixels = static_cast<std::uint64_t>(size.cx) * size.cy;
    if (sizeCanvas.cx <= 0 && nCanvasPixels > kFreeCanvasPixels) {
        std::uint64_t nDescribable = 0;
        for (const Image& img : images) {
            nDescribable += CLzwDecoder::MaxPixelsForCodeBytes(img.nDataSize);
        }
        if (nDescribable < nCanvasPixels) {
            throw CMemoryBudgetException("The GIF's screen of " + std::to_string(size.cx) + " x " +
                                         std::to_string(size.cy) +
                                         " pixels is larger than its image data could fill (" +
                                         std::to_string(nDescribable) + " pixels at most).");
        }
    }
    CheckMemoryBudget(nFramesBefore + std::max<std::size_t>(images.size(), 1), size);

    const std::size_t nFrameBytes = static_cast<std::size_t>(MonoStride(size.cx)) * size.cy;
    std::vector<BYTE> canvas(nFrameBytes, 0xFF);
    std::vector<BYTE> saved;  // the picture before an image to be disposed of by restoring it
    CGifLzwDecoder decoder;
    std::vector<std::uint32_t> colours;
    const Image* pPrev = nullptr;
    anim.frames.reserve(images.size());
    for (const Image& img : images) {
        if (pPrev && pPrev->nDisposal == 2) {
            FillWhite(canvas, size, *pPrev);
        } else if (pPrev && pPrev->nDisposal == 3 && !saved.empty()) {
            canvas = saved;
        }
        if (img.nDisposal == 3) {
            saved = canvas;
        }
        std::array<BYTE, 256> bitOf{};
        int nPalette = 2;
        if (img.table.nEntries == 0) {
            bitOf[1] = 1;  // no table: index 0 black, 1 white
        } else {
            nPalette = img.table.nEntries;
            for (int i = 0; i < nPalette; ++i) {
                const BYTE* p = tables.data() + img.table.nOffset + 3 * i;
                bitOf[i] = (299 * p[0] + 587 * p[1] + 114 * p[2]) >= 128000 ? 1 : 0;
            }
        }
        std::array<bool, 256> used{};
        // Rows and columns outside the frame are decoded too, for the colours they use.
        CanvasPainter painter(canvas, size, img, bitOf, used);
        decoder.Decode(joined.data() + img.nDataOffset, img.nDataSize, img.nMinCodeSize, img.nWidth,
                       img.nHeight, nPalette, painter, img.nTransparent);
        NoteColours(img, tables, used, colours);
        if (colours.size() > 2) {
            anim.frames.clear();
            anim.bTooManyColours = true;
            return anim;
        }
        anim.frames.push_back({canvas, img.bControl ? img.nDelay : 0});
        pPrev = &img;
    }
    return anim;
}
