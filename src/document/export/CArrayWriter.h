#pragma once
// The animation as a C header for small displays:
//   #define name_width, name_height, name_count
//   static const uint32_t name_durations_ms[name_count]
//   static const uint8_t name_frames[name_count][bytes]
// Rows: row-major, leftmost pixel in the most significant bit, each row padded to a byte (what
// the common drawBitmap routines read). Pages: 8 vertical pixels a byte, the top one in the
// least significant bit, pages of 8 rows top to bottom, columns left to right within a page
// (the SSD1306 display buffer). Padding bits are 0.

#include <memory>
#include <string>

#include "document/export/CArrayCompression.h"
#include "document/export/ExportFrames.h"
#include "document/io/AtomicFileSeries.h"

class CArchive;
class CKalvettoDoc;

enum class CArrayLayout { Rows, Pages };
// Black pixels set (a drawing on paper), or white pixels set (lit pixels of a dark display).
enum class CArraySetBits { Black, White };

struct CArrayOptions {
    CArrayLayout layout = CArrayLayout::Rows;
    CArraySetBits setBits = CArraySetBits::Black;
    // Compressed frames come with a decoder (CArrayDecoderSource.h) in place of name_frames.
    CArrayCompression compression = CArrayCompression::None;
    BackdropUse backdrop = BackdropUse::Include;
};

// Bytes of one frame in the layout.
std::size_t GetCArrayFrameBytes(CSize size, CArrayLayout layout);

void WriteCArray(CArchive& ar, const CExportFrames& frames, const std::string& strName,
                 const CArrayOptions& options, const ExportProgress& progress = {});

// strName is GetCIdentifier(strPath). Throws CFileException naming the file, CExportCancelled.
void ExportCArray(const CKalvettoDoc& doc, const std::string& strPath,
                  const CArrayOptions& options, const ExportProgress& progress = {});
// The same, with the file left under its temporary name until the caller commits it.
std::unique_ptr<CAtomicFileSeries> PrepareCArray(const CKalvettoDoc& doc, const std::string& strPath,
                                      const CArrayOptions& options, const ExportProgress& progress = {});
