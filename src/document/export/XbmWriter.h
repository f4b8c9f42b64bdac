#pragma once
// The animation as X11 bitmap C source: "#define name_width", "#define name_height", then one
// array a frame, "static unsigned char name_0_bits[]", name_1_bits, ...; rows top to bottom,
// each padded to a byte, leftmost pixel in the least significant bit, a set bit black.
// Readers that take one picture from the file (ImageMagick, Pillow) read frame 0: the later
// arrays are declared with their size, "name_1_bits[sizeof name_0_bits]", because Pillow takes
// the last "_bits[]" of the file's first 512 bytes for the start of the picture.

#include <memory>
#include <string>

#include "document/io/AtomicFileSeries.h"
#include "document/export/ExportFrames.h"

class CArchive;
class CKalvettoDoc;

void WriteXbm(CArchive& ar, const CExportFrames& frames, const std::string& strName,
              const ExportProgress& progress = {});

// strName is GetCIdentifier(strPath). Throws CFileException naming the file, CExportCancelled.
void ExportXbm(const CKalvettoDoc& doc, const std::string& strPath,
               const ExportProgress& progress = {}, BackdropUse backdrop = BackdropUse::Include);
// The same, with the file left under its temporary name until the caller commits it.
std::unique_ptr<CAtomicFileSeries> PrepareXbm(const CKalvettoDoc& doc, const std::string& strPath,
                                              const ExportProgress& progress = {},
                                              BackdropUse backdrop = BackdropUse::Include);
