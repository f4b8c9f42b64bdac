// The optimised GIF export: what every image holds, the loop count, the frame comparison and
// rectangle copies it rests on, the transparent encodings, and that our import and giflib
// show every animation of the table exactly.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "GifOptimizeCases.h"
#include "document/io/Archive.h"
#include "document/gif/GifExportPlan.h"
#include "document/gif/GifExportWriter.h"
#include "document/gif/GifFrameDiff.h"
#include "document/gif/GifImageEncoder.h"
#include "document/gif/GifLoopInfo.h"
#include "document/gif/LzwEncoder.h"
#include "document/gif/LzwIndexEncoder.h"

#ifdef KALVETTO_HAVE_GIFLIB
#include "GiflibMemoryReader.h"
#endif

namespace {

using namespace giftest;

// Calls the writer directly, so the thread count can be chosen. The frame list points into the
// document's bitmaps, which must stay in place until the writer returns. A frame time of 0 is
// replaced by the default time here, since the writer is handed plain delays.
std::vector<BYTE> Export(const CKalvettoDoc& doc, const GifExportOptions& options,
                         int nThreads = 4) {
    std::vector<GifExportFrame> frames;
    for (const auto& f : doc.GetFrames()) {
        frames.push_back(
            {f->m_bitmap.GetBits(), f->m_nFrameTime ? f->m_nFrameTime : doc.m_nDefaultFrameTime});
    }
    std::vector<BYTE> out;
    CArchive ar(out);
    WriteGifAnimation(ar, doc.m_sizeFrame, frames, nThreads, options);
    return out;
}

// The default of 0 plays means repeating for ever.
GifExportOptions Optimised(int nPlays = 0) {
    GifExportOptions o;
    o.optimize = GifOptimize::Yes;
    o.nPlays = nPlays;
    return o;
}

// The blocks of a GIF that tell what each image does.
struct ImageInfo {
    CRect rect;
    int nDisposal = 0;
    // -1 means that the image has no transparent index.
    int nTransparent = -1;
    int nDelay = 0;
    std::size_t nCodeBytes = 0;  // the LZW codes, without their sub-block lengths
};
struct FileInfo {
    int nTableEntries = 0;
    int nLoopBlocks = 0;
    // Stays -1 when the file has no loop block.
    int nRepeats = -1;
    std::vector<ImageInfo> images;
};

// Walks the blocks of a complete file from our own writer. It does no bounds checks and does not
// step over local colour tables, so it does not suit arbitrary GIFs.
FileInfo Parse(const std::vector<BYTE>& b) {
    FileInfo info;
    // The 6-byte signature and the 7-byte screen descriptor come first; byte 10 holds the flags of
    // the global colour table.
    std::size_t p = 13;
    if (b[10] & 0x80) {
        // The low three bits n stand for 2^(n+1) entries: n = 0 gives 2 entries in 6 bytes, n = 1
        // gives 4 entries in 12 bytes.
        info.nTableEntries = 2 << (b[10] & 7);
        p += 3u * info.nTableEntries;
    }
    // A graphic control extension stands before the image it describes, so its values wait here
    // until the image descriptor is reached.
    ImageInfo pending;
    // GIF stores 16-bit numbers with the low byte first.
    auto word = [&](std::size_t i) { return b[i] | b[i + 1] << 8; };
    while (p < b.size() && b[p] != 0x3B) {
        const bool bImage = b[p] == 0x2C;
        if (b[p] == 0x21) {
            const BYTE nLabel = b[p + 1];
            if (nLabel == 0xF9) {
                // After the introducer, label and length at p to p + 2 come the flags at p + 3,
                // the delay at p + 4 and the transparent index at p + 6. Bit 0 of the flags says
                // whether that index is valid.
                pending.nDisposal = (b[p + 3] >> 2) & 7;
                pending.nTransparent = (b[p + 3] & 1) ? b[p + 6] : -1;
                pending.nDelay = word(p + 4);
            } else if (nLabel == 0xFF) {
                // Any application extension is counted, which is enough for files whose sole such
                // block is the loop block. The count lies at p + 16: 3 bytes of introducer, 11 of
                // name, then the sub-block's length and id.
                ++info.nLoopBlocks;
                info.nRepeats = word(p + 16);
            }
            // Leaves p on the length byte of the first sub-block, where the shared loop below
            // takes over.
            p += 2;
        } else {
            EXPECT_EQ(b[p], 0x2C);
            // CRect takes exclusive right and bottom edges, hence position plus size.
            pending.rect = CRect(word(p + 1), word(p + 3), word(p + 1) + word(p + 5),
                                 word(p + 3) + word(p + 7));
            info.images.push_back(pending);
            // 10 bytes of image descriptor and the byte with the minimum LZW code size.
            p += 11;
        }
        // Sub-blocks are a length byte followed by that many bytes, and a length of 0 ends them.
        // Adding up the lengths for an image gives its pure code bytes.
        while (b[p] != 0) {
            if (bImage) {
                info.images.back().nCodeBytes += b[p];
            }
            p += b[p] + 1u;
        }
        ++p;
    }
    return info;
}

// Six frames become five images: frames 1 to 3 show the same picture and merge, and their joint
// time is too long for one delay and needs a second image.
TEST(GifOptimize, ImagesHoldOnlyWhatChangedAndTimesAddUp) {
    CKalvettoDoc doc;
    MakeDoc(doc, 40, 30, 6);
    for (int i = 0; i < 6; ++i) {
        Draw(doc, i, 3);
    }
    SetPixel(doc, 1, 39, 29, 1 - Pixel(doc, 1, 39, 29));  // frame 1: one pixel, bottom right
    CopyFrame(doc, 2, 1);                                 // frame 2: as frame 1, held
    doc.SetFrameTime(2, 40000);
    // Setting the time before the copy is fine, because CopyFrame leaves the target's time alone.
    doc.SetFrameTime(3, 40000);
    CopyFrame(doc, 3, 1);        // frame 3 as well: 10 + 40000 + 40000 in all, past 65535
    Disc(doc, 4, 10, 12, 4, 0);  // frame 4: a disc and the corner back as it was
    CopyFrame(doc, 5, 4);
    SetPixel(doc, 5, 3, 28, 1 - Pixel(doc, 5, 3, 28));
    const FileInfo info = Parse(Export(doc, Optimised()));
    // Image 2 exists just to carry time, so it is a single pixel in the top left corner. Image 3
    // spans the disc, which starts at (10 - 4, 12 - 4) = (6, 8), and the restored corner pixel
    // (39, 29).
    const std::vector<CRect> rects = {CRect(0, 0, 40, 30), CRect(39, 29, 40, 30), CRect(0, 0, 1, 1),
                                      CRect(6, 8, 40, 30), CRect(3, 28, 4, 29)};
    // Frames 1 to 3 last 10 + 40000 + 40000 = 80010, which is split into 65535 and 14475.
    const std::vector<int> delays = {10, 65535, 14475, 10, 10};
    ASSERT_EQ(info.images.size(), rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(info.images[i].rect, rects[i]) << "image " << i;
        EXPECT_EQ(info.images[i].nDelay, delays[i]) << "image " << i;
        EXPECT_EQ(info.images[i].nDisposal, 1) << "left in place";
        EXPECT_TRUE(info.images[i].nTransparent == -1 || info.images[i].nTransparent == 2);
    }
    // Nothing lies beneath the first image, so it must paint every pixel.
    EXPECT_EQ(info.images[0].nTransparent, -1);
    const bool bAny = std::any_of(info.images.begin(), info.images.end(),
                                  [](const ImageInfo& i) { return i.nTransparent == 2; });
    // GIF colour tables have a power of two entries, so using index 2 enlarges the table from 2 to
    // 4 for the whole file.
    EXPECT_EQ(info.nTableEntries, bAny ? 4 : 2);
}

// The bytes a run of codes takes in the file: 255-byte sub-blocks with their lengths, and the
// terminator.
std::size_t SubBlocked(std::size_t nCodes) {
    // The division rounds up: 600 code bytes need 3 length bytes and the terminator, 604 in all,
    // and 0 code bytes need just the terminator.
    return nCodes + (nCodes + 254) / 255 + 1;
}

// Each image of the optimised export against the two plain ways of coding its rectangle: every
// pixel as it is (what an export without transparency writes), and every unchanged pixel
// transparent. The export chooses per image: it never does worse than the pixels as they are,
// takes the transparent index only where that is smaller, and the whole file never outgrows the
// same export without transparency.
TEST(GifOptimize, TransparencyIsUsedWhereItIsSmallerAndNeverCostsBytes) {
    struct Case {
        const char* name;
        std::function<void(CKalvettoDoc&)> make;
        bool bTransparencyWins;  // the rectangles hold busy pixels that do not change
    };
    const auto busy = [](CKalvettoDoc& d, int nFrame) { Draw(d, nFrame, 3); };
    const std::vector<Case> cases = {
        // Larger than the images the finer ways are tried on.
        {"small changes far apart over a busy picture",
         [&](CKalvettoDoc& d) {
             MakeDoc(d, 160, 120, 5);
             busy(d, 0);
             for (int i = 1; i < 5; ++i) {
                 // Each frame adds two flips near opposite corners to the frame before. Frame 1
                 // changes (1, 1) and (158, 118), so a rectangle of 158 x 118 pixels holds just
                 // two changed ones.
                 CopyFrame(d, i, i - 1);
                 SetPixel(d, i, i, i, 1 - Pixel(d, i, i, i));
                 SetPixel(d, i, 159 - i, 119 - i, 1 - Pixel(d, i, 159 - i, 119 - i));
             }
         },
         true},
        {"a ball over a grainy picture",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 96, 64, 6);
             // A fixed seed and the raw output of mt19937, which the C++ standard defines exactly,
             // give the same pixels on every platform.
             std::mt19937 rng(10);
             for (int y = 0; y < 64; ++y) {
                 for (int x = 0; x < 96; ++x) {
                     SetPixel(d, 0, x, y, static_cast<int>(rng() & 1));
                 }
             }
             for (int i = 1; i < 6; ++i) {
                 CopyFrame(d, i, 0);
             }
             for (int i = 0; i < 6; ++i) {
                 // The disc jumps between x = 12 and x = 84, so the changed rectangle covers the
                 // old and the new place and the unchanged grain between them.
                 Disc(d, i, i % 2 ? 84 : 12, 20 + 4 * i, 6, 0);  // bouncing from wall to wall
             }
         },
         true},
        {"noise",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 64, 48, 4);
             // The generator runs on from frame to frame, so unchanged pixels occur only by chance
             // and are scattered, leaving transparency no long stretches to gain from.
             std::mt19937 rng(11);
             for (int i = 0; i < 4; ++i) {
                 for (int y = 0; y < 48; ++y) {
                     for (int x = 0; x < 64; ++x) {
                         SetPixel(d, i, x, y, static_cast<int>(rng() & 1));
                     }
                 }
             }
         },
         false},
        // What does not change is white everywhere: transparency only breaks its runs.
        {"specks that come and go on white",
         [](CKalvettoDoc& d) {
             MakeDoc(d, 64, 48, 4);
             std::mt19937 rng(12);
             for (int i = 0; i < 4; ++i) {
                 for (int k = 0; k < 20; ++k) {
                     // Positions may repeat, so a frame has at most 20 specks.
                     SetPixel(d, i, static_cast<int>(rng() % 64), static_cast<int>(rng() % 48), 0);
                 }
             }
         },
         false},
    };
    CLzwEncoder opaqueEncoder;
    CLzwIndexEncoder indexEncoder;
    for (const Case& c : cases) {
        CKalvettoDoc doc;
        c.make(doc);
        const CSize size = doc.GetFrameSize();
        std::vector<GifExportFrame> frames;
        for (const auto& f : doc.GetFrames()) {
            frames.push_back({f->m_bitmap.GetBits(), doc.m_nDefaultFrameTime});
        }
        // The same plan the export is expected to follow: it supplies the rectangles and the
        // pixels to recode here, and the checks on count and rectangle below make sure that job i
        // really is image i.
        const std::vector<GifImageJob> jobs = PlanGifImages(size, frames, GifOptimize::Yes);
        const std::vector<BYTE> bytes = Export(doc, Optimised());
        const FileInfo info = Parse(bytes);
        ASSERT_EQ(info.images.size(), jobs.size()) << c.name;
        // Starts the estimate of the opaque file from the real one, with the colour table swapped
        // for a two-entry table of 6 bytes. The loop then swaps the size of each image's codes.
        std::size_t nOpaqueFile = bytes.size() - 3u * info.nTableEntries + 6;
        bool bUsed = false;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const ImageInfo& image = info.images[i];
            ASSERT_EQ(image.rect, jobs[i].rect) << c.name << ", image " << i;
            std::vector<BYTE> rectBits;
            // Shifts the rectangle into a bitmap of its own whose rows start at bit 0, as the
            // opaque encoder is given the rectangle's width and not the frame's.
            CopyFrameRect(jobs[i].pBits, size, jobs[i].rect, rectBits);
            const std::int64_t nPixels =
                static_cast<std::int64_t>(jobs[i].rect.Width()) * jobs[i].rect.Height();
            std::vector<BYTE> codes(CLzwEncoder::MaxEncodedSize(nPixels));
            const std::size_t nOpaque = opaqueEncoder.Encode(
                rectBits.data(), nPixels, jobs[i].rect.Width(), 1, codes.data(), codes.size());
            // The arithmetic is unsigned, yet a smaller nOpaque would still give the right sum,
            // since the wrap-around cancels in the addition.
            nOpaqueFile += SubBlocked(nOpaque) - SubBlocked(image.nCodeBytes);
            // Without a previous picture there is nothing to leave showing through, so the image
            // must be opaque. This test follows the size sum above, which has to include such
            // images too.
            if (jobs[i].pPrev == nullptr) {
                EXPECT_EQ(image.nTransparent, -1) << c.name << ", image " << i;
                continue;
            }
            std::vector<BYTE> indices;
            // The indices carry a flag for each pixel equal to the one before, which the index
            // encoder here turns into the transparent index.
            GetRectIndices(jobs[i].pBits, jobs[i].pPrev, size, jobs[i].rect, indices);
            std::vector<BYTE> allTransparent;
            indexEncoder.Encode(indices.data(), indices.size(), GifUnchanged::Transparent,
                                allTransparent);
            EXPECT_LE(image.nCodeBytes, nOpaque) << c.name << ", image " << i;
            if (image.nTransparent == kGifTransparentIndex) {
                bUsed = true;
                // Strictly smaller: on a tie the export is expected to stay opaque.
                EXPECT_LT(image.nCodeBytes, nOpaque) << c.name << ", image " << i;
            } else {
                EXPECT_EQ(image.nTransparent, -1) << c.name << ", image " << i;
                // An opaque image must have exactly the size of the plain encoder's result, not
                // merely one within the limit.
                EXPECT_EQ(image.nCodeBytes, nOpaque) << c.name << ", image " << i;
            }
            if (c.bTransparencyWins) {
                // Far smaller transparent: the export must have taken it or something better.
                ASSERT_LT(allTransparent.size(), nOpaque) << c.name << ", image " << i;
                EXPECT_EQ(image.nTransparent, kGifTransparentIndex) << c.name << ", image " << i;
                // All unchanged pixels transparent is just one candidate; mixing own colour and
                // transparency may come out smaller, hence at most and not equal.
                EXPECT_LE(image.nCodeBytes, allTransparent.size()) << c.name << ", image " << i;
            }
        }
        // Checked over the whole file, because the larger colour table is paid for once, however
        // many images use transparency.
        EXPECT_EQ(bUsed, c.bTransparencyWins) << c.name;
        EXPECT_EQ(info.nTableEntries, bUsed ? 4 : 2) << c.name;
        EXPECT_LE(bytes.size(), nOpaqueFile) << c.name;
        if (c.bTransparencyWins) {
            EXPECT_LT(bytes.size(), nOpaqueFile) << c.name;
        }
    }
}

// The block stores the repeats after the first showing, so 3 plays are written as 2. One play
// needs no block, 0 means for ever in both forms, and 65536 plays is the most that 16 bits can
// say. Reading the file back has to undo this for plain and optimised exports alike.
TEST(GifOptimize, PlaysSetTheLoopExtension) {
    struct Case {
        int nPlays;
        int nLoopBlocks;
        int nRepeats;
    };
    for (const Case c :
         {Case{0, 1, 0}, Case{1, 0, -1}, Case{2, 1, 1}, Case{3, 1, 2}, Case{65536, 1, 65535}}) {
        for (GifOptimize opt : {GifOptimize::No, GifOptimize::Yes}) {
            CKalvettoDoc doc;
            MakeDoc(doc, 9, 4, 2);
            Draw(doc, 1, 2);
            GifExportOptions o;
            o.nPlays = c.nPlays;
            o.optimize = opt;
            const std::vector<BYTE> bytes = Export(doc, o);
            const FileInfo info = Parse(bytes);
            EXPECT_EQ(info.nLoopBlocks, c.nLoopBlocks) << c.nPlays;
            EXPECT_EQ(info.nRepeats, c.nRepeats) << c.nPlays;
            EXPECT_EQ(ReadGifPlays(bytes), c.nPlays) << c.nPlays;
        }
    }
}

TEST(GifOptimize, LoopCountReaderStopsAtTheEndOfAnyCutOrStrangeFile) {
    CKalvettoDoc doc;
    MakeDoc(doc, 9, 4, 2);
    Draw(doc, 1, 2);
    const std::vector<BYTE> bytes = Export(doc, Optimised(7));
    // Every cut: never past the data; the count once its block is whole.
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        // The span ends at the cut although the vector goes on, so a reader that went too far
        // would meet real bytes and could return 7 too early without crashing.
        const int nPlays = ReadGifPlays(std::span(bytes.data(), n));
        EXPECT_TRUE(nPlays == 1 || nPlays == 7) << n;
        // 13 bytes of header, at most 12 of colour table (4 entries) and 19 of loop block: 3 of
        // introducer, 11 of name and 5 of sub-block with its terminator. From 44 bytes on the
        // count must therefore be known.
        if (n >= 13 + 12 + 19) {
            EXPECT_EQ(nPlays, 7) << n;
        }
    }
    // Byte 10 is 0x21, whose top bit is clear, so no colour table follows. Read as blocks from
    // offset 13, the length at offset 15 is 33 and leads to offset 49, past the 40 bytes.
    const std::vector<BYTE> junk(40, 0x21);
    EXPECT_EQ(ReadGifPlays(junk), 1);
    // A loop block after the first image still counts; only the first one does.
    GifBuilder g;
    g.Header(2, 1, {kBlack, kWhite}).Image(0, 0, 2, 1, {0, 1});
    g.Raw({0x21, 0xFF, 0x0B}).Text("ANIMEXTS1.0").Raw({3, 1, 4, 0, 0});
    g.Raw({0x21, 0xFF, 0x0B}).Text("NETSCAPE2.0").Raw({3, 1, 9, 0, 0}).Trailer();
    // The first block says 4 repeats, which makes 5 plays; the 9 in the second must be ignored.
    EXPECT_EQ(ReadGifPlays(g.bytes), 5);
}

// Compares GetChangedRect with a slow search that looks at one pixel at a time. The widths lie on
// and around multiples of 8 and at 64, where code working on whole bytes or words has its edges.
TEST(GifFrameDiff, ChangedRectMatchesAPixelByPixelSearch) {
    std::mt19937 rng(5);
    for (int w : {1, 7, 8, 9, 15, 16, 17, 33, 64, 65}) {
        for (int h : {1, 3}) {
            const std::size_t n = GifFrameStride(w) * h;
            for (int trial = 0; trial < 60; ++trial) {
                std::vector<BYTE> a(n), b;
                for (BYTE& v : a) {
                    v = static_cast<BYTE>(rng());
                }
                b = a;
                // Up to three changed pixels, and padding bits that differ and must not count.
                for (int k = 0; k < trial % 4; ++k) {
                    // The same pixel can be drawn twice and flip back, so the expected rectangle
                    // is searched for below instead of being collected here.
                    const int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
                    b[y * GifFrameStride(w) + x / 8] ^= static_cast<BYTE>(0x80 >> (x % 8));
                }
                for (int y = 0; y < h; ++y) {
                    // Pixels are stored from the top bit down, so bits from w to the end of the
                    // stride are padding. Flipping each of them makes a comparison of whole bytes
                    // fail unless it masks them.
                    for (int x = w; x < static_cast<int>(GifFrameStride(w) * 8); ++x) {
                        b[y * GifFrameStride(w) + x / 8] ^= static_cast<BYTE>(0x80 >> (x % 8));
                    }
                }
                // An inside-out start lets the first changed pixel set all four edges through min
                // and max. If nothing changed, right stays 0, which the check below uses.
                CRect want(w, h, 0, 0);
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        const std::size_t i = y * GifFrameStride(w) + x / 8;
                        if (((a[i] ^ b[i]) >> (7 - x % 8)) & 1) {
                            want = CRect(std::min(want.left, x), std::min(want.top, y),
                                         std::max(want.right, x + 1), std::max(want.bottom, y + 1));
                        }
                    }
                }
                const CRect got = GetChangedRect(a.data(), b.data(), CSize(w, h));
                if (want.right == 0) {
                    // For equal pictures any empty rectangle will do; its position is not fixed.
                    EXPECT_LE(got.Width(), 0) << w << " x " << h;
                } else {
                    EXPECT_EQ(got, want) << w << " x " << h << " trial " << trial;
                }
            }
        }
    }
}

// Checks both helpers bit by bit for rectangles that start at each bit offset and have widths on
// both sides of a byte boundary. The rectangles begin in row 1, so a missing row offset would
// show.
TEST(GifFrameDiff, RectCopiesAndIndicesHoldThePixelsOfTheRect) {
    const CSize size(37, 5);
    std::mt19937 rng(9);
    // Whole bytes are random, so the 3 padding bits after pixel 36 hold noise too and must not
    // leak into the results.
    std::vector<BYTE> cur(GifFrameStride(37) * 5), prev(cur.size());
    for (std::size_t i = 0; i < cur.size(); ++i) {
        cur[i] = static_cast<BYTE>(rng());
        prev[i] = static_cast<BYTE>(rng());
    }
    auto bit = [](const std::vector<BYTE>& v, std::size_t stride, int x, int y) {
        return (v[y * stride + x / 8] >> (7 - x % 8)) & 1;
    };
    for (int l = 0; l < 20; ++l) {
        for (int r : {l + 1, l + 8, l + 9, 37}) {
            const CRect rect(l, 1, std::min(r, 37), 5);
            std::vector<BYTE> copy, idx;
            CopyFrameRect(cur.data(), size, rect, copy);
            GetRectIndices(cur.data(), prev.data(), size, rect, idx);
            ASSERT_EQ(copy.size(), GifFrameStride(rect.Width()) * 4);
            ASSERT_EQ(idx.size(), static_cast<std::size_t>(rect.Width()) * 4);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < rect.Width(); ++x) {
                    const int v = bit(cur, GifFrameStride(37), l + x, y + 1);
                    const int p = bit(prev, GifFrameStride(37), l + x, y + 1);
                    ASSERT_EQ(bit(copy, GifFrameStride(rect.Width()), x, y), v) << l << " " << r;
                    // An index is the pixel's own colour, with the unchanged flag added where the
                    // previous frame has the same one.
                    ASSERT_EQ(idx[y * rect.Width() + x], v | (v == p ? kGifUnchangedPixel : 0));
                }
            }
        }
    }
}

// The single-threaded file is the reference, and other thread counts must reproduce it byte for
// byte. That is why importing the reference alone is enough to check the picture sequence.
TEST(GifThreads, OptimisedBytesDoNotDependOnThreadsOrBatches) {
    // Many small frames go to workers in batches, a few large ones alone.
    CKalvettoDoc doc;
    MakeDoc(doc, 160, 120, 300);
    for (int i = 0; i < 300; ++i) {
        Draw(doc, i, 2);
        // The disc wanders over the same drawing with a changing radius, so neighbouring frames
        // give rectangles of different sizes and workers finish at different times.
        Disc(doc, i, (i * 3) % 160, (i * 7) % 120, 5 + i % 4, i % 3 == 0);
        doc.SetFrameTime(i, 1 + i % 5);
    }
    const std::vector<BYTE> seq = Export(doc, Optimised(), 1);
    for (int n : {2, 3, 8, 32}) {
        EXPECT_EQ(Export(doc, Optimised(), n), seq) << n << " threads";
    }
    CKalvettoDoc back;
    LoadBytes(back, seq);
    EXPECT_EQ(Timeline(back), Timeline(doc));
}

#ifdef KALVETTO_HAVE_GIFLIB

// What a viewer shows, composed from giflib's images as browsers do: each image drawn over
// the picture left by the one before, its transparent pixels leaving what was there; disposal
// 2 clears the image's rectangle to the background after it was shown.
std::vector<Shown> GiflibTimeline(const std::vector<BYTE>& bytes) {
    giftest::MemoryReader reader{&bytes, 0};
    int nErr = 0;
    GifFileType* gif = DGifOpen(&reader, ReadGifFromMemory, &nErr);
    EXPECT_NE(gif, nullptr);
    std::vector<Shown> v;
    // An empty timeline makes the caller's comparison fail, where going on would dereference null.
    if (gif == nullptr) {
        return v;
    }
    EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    const int w = gif->SWidth, h = gif->SHeight;
    // The '?' stands for a pixel no image has painted yet; if one is left when a picture is shown,
    // the comparison fails.
    std::vector<std::string> canvas(h, std::string(w, '?'));
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& img = gif->SavedImages[i];
        GraphicsControlBlock gcb{};
        // giflib sets the transparent index to -1 when a frame has none, and no pixel equals that.
        DGifSavedExtensionToGCB(gif, i, &gcb);
        // A local colour table takes precedence over the global one.
        const ColorMapObject* map =
            img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = img.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int c = img.RasterBits[y * d.Width + x];
                if (c == gcb.TransparentColor) {
                    continue;
                }
                EXPECT_LT(c, map->ColorCount);
                // The files hold black and white alone, so the red part is enough to tell them
                // apart.
                canvas[d.Top + y][d.Left + x] = map->Colors[c].Red == 255 ? '.' : '#';
            }
        }
        // The picture is recorded before disposal, which affects just what the next image is drawn
        // on.
        Show(v, canvas, gcb.DelayTime);
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = 0; y < d.Height; ++y) {
                for (int x = 0; x < d.Width; ++x) {
                    canvas[d.Top + y][d.Left + x] = '#';  // background index 0, black
                }
            }
        }
    }
    DGifCloseFile(gif, &nErr);
    return v;
}

// The document's own timeline is the expected result for both readers, so two readers making the
// same mistake would not hide it.
TEST(GifOptimize, EveryAnimationShowsTheSameToOurImportAndGiflib) {
    for (const OptimizeCase& c : OptimizeCases()) {
        CKalvettoDoc doc;
        c.make(doc);
        const std::vector<Shown> want = Timeline(doc);
        const std::vector<BYTE> plain = Export(doc, {});
        // Only the case with over-long times has this in its name. It is left out of the size
        // limit, as splitting times adds images, and out of the plain check.
        const bool bLongTimes = std::string(c.name).find("65535") != std::string::npos;
        for (int nThreads : {1, 4}) {
            const std::vector<BYTE> opt = Export(doc, Optimised(), nThreads);
            EXPECT_EQ(GiflibTimeline(opt), want) << c.name << ", giflib";
            CKalvettoDoc back;
            LoadBytes(back, opt);
            EXPECT_EQ(Timeline(back), want) << c.name << ", our import";
            // Optimising never costs more than a little (a 4-entry table, split times).
            if (!bLongTimes) {
                // 6 bytes are the step from a 2-entry to a 4-entry colour table; the hundredth
                // leaves room for other small costs.
                EXPECT_LE(opt.size(), plain.size() + plain.size() / 100 + 6) << c.name;
            }
        }
        // Without optimising a delay keeps its low 16 bits, as it always did.
        if (!bLongTimes) {
            EXPECT_EQ(GiflibTimeline(plain), want) << c.name << ", giflib, plain";
        }
    }
}

// A scaled export shows each pixel as an N × N block: what giflib shows is the frames' rows with
// every character and every row repeated N times, plain and optimised.
TEST(GifScale, EveryPixelBecomesABlockInThePlainAndTheOptimisedExport) {
    const auto scaled = [](std::vector<Shown> v, int n) {
        for (Shown& shown : v) {
            std::vector<std::string> rows;
            for (const std::string& row : shown.rows) {
                std::string wide;
                for (char ch : row)
                    wide.append(static_cast<std::size_t>(n), ch);
                // Inserts the widened row n times, so both directions grow. The delay is
                // untouched, as scaling must not alter times.
                rows.insert(rows.end(), static_cast<std::size_t>(n), wide);
            }
            shown.rows = std::move(rows);
        }
        return v;
    };
    for (const OptimizeCase& c : OptimizeCases()) {
        if (std::string(c.name).find("65535") != std::string::npos)
            continue;  // split times are the optimised export's own matter
        CKalvettoDoc doc;
        c.make(doc);
        for (int nScale : {1, 2, 3, 8}) {
            for (GifOptimize optimize : {GifOptimize::No, GifOptimize::Yes}) {
                GifExportOptions options;
                options.optimize = optimize;
                options.nScale = nScale;
                std::vector<BYTE> bytes;
                CArchive ar(bytes);
                // Goes through the document's own export and not the Export helper, so this also
                // covers how WriteGif gathers its frames.
                doc.WriteGif(ar, options);
                EXPECT_EQ(GiflibTimeline(bytes), scaled(Timeline(doc), nScale))
                    << c.name << " x" << nScale
                    << (optimize == GifOptimize::Yes ? " optimised" : " plain");
            }
        }
    }
    CKalvettoDoc doc;
    MakeDoc(doc, 9, 5, 1);
    std::vector<BYTE> bytes;
    CArchive ar(bytes);
    // The values just outside the range 1 to 8.
    for (int nScale : {0, 9}) {
        GifExportOptions options;
        options.nScale = nScale;
        EXPECT_THROW(doc.WriteGif(ar, options), std::invalid_argument) << nScale;
    }
    // Both refusals must come before the first byte is written, so that a caller's file is not
    // left half started.
    EXPECT_TRUE(bytes.empty());
}

// Index pictures coded each way come back as giflib reads them: changed pixels as they are,
// unchanged ones as they are or transparent, however many times the code table fills.
TEST(LzwIndexEncoder, EveryWayDecodesToAllowedIndices) {
    struct Picture {
        int w, h;
        unsigned nSeed;
    };
    CLzwIndexEncoder encoder;
    // From a single pixel to 60000 pixels, with one wide and flat picture. One encoder serves them
    // all, so anything it kept from an earlier picture would spoil a later one.
    for (const Picture p : {Picture{1, 1, 1}, Picture{5, 3, 2}, Picture{64, 64, 3},
                            Picture{300, 200, 4}, Picture{1024, 3, 5}}) {
        std::mt19937 rng(p.nSeed);
        std::vector<BYTE> px(static_cast<std::size_t>(p.w) * p.h);
        for (std::size_t i = 0; i < px.size(); ++i) {
            // Stretches of changed and unchanged pixels, some plain and some noisy.
            const bool bNoisy = (i / 37) % 3 == 0;
            const BYTE v = static_cast<BYTE>(bNoisy ? rng() & 1 : (i / 11) & 1);
            px[i] = static_cast<BYTE>(v | ((i / 23) % 2 ? kGifUnchangedPixel : 0));
        }
        for (GifUnchanged how :
             {GifUnchanged::Transparent, GifUnchanged::Either, GifUnchanged::Runs,
              GifUnchanged::Detail, GifUnchanged::LongDetail}) {
            std::vector<BYTE> codes;
            encoder.Encode(px.data(), px.size(), how, codes);
            GifBuilder g;
            // Four table entries make index 2 a valid colour, and the entries after white are
            // filler. The image descriptor covers the whole screen and has no local table, so
            // RasterBits lines up with px.
            g.Header(p.w, p.h, {kBlack, kWhite, kBlack, kBlack})
                .Raw({0x2C})
                .Word(0)
                .Word(0)
                .Word(p.w)
                .Word(p.h)
                .Raw({0})
                .Data(2, codes)
                .Trailer();
            giftest::MemoryReader reader{&g.bytes, 0};
            int nErr = 0;
            GifFileType* gif = DGifOpen(&reader, ReadGifFromMemory, &nErr);
            // An assertion that stops the test, since the lines below use the pointer.
            ASSERT_NE(gif, nullptr);
            ASSERT_EQ(DGifSlurp(gif), GIF_OK) << p.w << " x " << p.h;
            const GifByteType* got = gif->SavedImages[0].RasterBits;
            for (std::size_t i = 0; i < px.size(); ++i) {
                // The low bit is the colour; the unchanged flag lies above it.
                const int own = px[i] & 1;
                if (px[i] & kGifUnchangedPixel) {
                    ASSERT_TRUE(got[i] == own || got[i] == 2) << p.w << " x " << p.h << " " << i;
                    // This way must use index 2 for each unchanged pixel, while the others may
                    // choose between it and the pixel's own colour.
                    if (how == GifUnchanged::Transparent) {
                        ASSERT_EQ(got[i], 2);
                    }
                } else {
                    ASSERT_EQ(got[i], own) << p.w << " x " << p.h << " at " << i;
                }
            }
            DGifCloseFile(gif, &nErr);
        }
    }
}

#endif  // KALVETTO_HAVE_GIFLIB

}  // namespace
