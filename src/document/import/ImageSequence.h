#pragma once
// Pictures of other programs imported as frames: every picture of every file becomes one frame
// of the animation's size, converted to 1-bit.

#include <functional>
#include <string>
#include <vector>

#include "raster/MonoConversion.h"

class CKalvettoDoc;
class IPictureReader;

// The files of a numbered series picked by its first file: the last run of digits in the name
// (before the extension) counts up, at the same width or wider, for as long as the files exist.
// A name without digits is a series of one.
std::vector<std::string> NumberedSeries(const std::string& strFirst);

struct CImageImportSettings {
    CPictureConversion conversion;
    int nFrameTime = 0;  // the new frames' own time (0: the animation's default)
};

struct CImageImportResult {
    enum class Outcome { Imported, Cancelled, Refused };
    Outcome outcome = Outcome::Imported;
    // For Refused: a sentence that names the file.
    std::string strMessage;
};

// Reads every picture of files into frames appended to into (a document of the animation's
// frame size that holds no frames yet), in the files' order; up to nThreads files are read at
// once (the reader must allow that). nExistingFrames frames of the animation count against the
// memory budget and the frame limit (kMaxFrameCount). progress(nDone, nTotal) is told after each
// file and asked before each picture, one call at a time; returning false cancels. On anything
// but Imported, into holds no frames.
CImageImportResult ImportImageSequence(CKalvettoDoc& into, int nExistingFrames,
                                       const std::vector<std::string>& files,
                                       const CImageImportSettings& settings, IPictureReader& reader,
                                       const std::function<bool(int, int)>& progress,
                                       int nThreads = 1);
