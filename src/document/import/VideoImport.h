#pragma once
// A video's pictures as frames of the animation's size: a stretch of it, every picture or a
// frame rate of its own, converted to 1-bit as pictures are (optionally steady from frame to
// frame), each frame shown for as long as its picture was.

#include <cstdint>
#include <functional>
#include <string>

#include "document/import/ImageSequence.h"
#include "document/import/VideoReader.h"

struct CVideoImportSettings {
    CPictureConversion conversion;
    int nSteady = 0;          // 0, or the grey change below which a pixel keeps its bit
    double dStart = 0;        // seconds from the video's start
    double dEnd = 0;          // seconds; 0: to the end
    double dFrameRate = 0;    // frames a second; 0: the video's own pictures
    int nStep = 1;            // of the video's own pictures, every nStep-th
};

// What the settings make of the video, as far as the container tells before decoding: frames
// (0 when it does not say how long it is) and seconds.
struct CVideoImportEstimate {
    std::uint64_t nFrames = 0;
    double dSeconds = 0;
};
CVideoImportEstimate EstimateVideoImport(const CVideoInfo& info,
                                         const CVideoImportSettings& settings);

// Frame times in hundredths for pictures shown from starts[i] (seconds, rising) until the next
// one's start, the last until dEnd: each boundary rounded to the nearest hundredth from the
// first, so that the times add up to the whole stretch. A picture that would show for no
// hundredth at all gets time 0 and is left out by the import.
std::vector<int> VideoFrameTimes(const std::vector<double>& starts, double dEnd);

// Decodes the stretch of the video into frames appended to into (a document of the animation's
// frame size that holds no frames yet). nExistingFrames frames of the animation count against
// the frame limit and the memory budget, checked against the estimate before decoding and
// again as frames come. progress(nDone, nTotal) is told as pictures come (nTotal the estimate,
// or 0) and returning false cancels. On anything but Imported, into holds no frames.
CImageImportResult ImportVideo(CKalvettoDoc& into, int nExistingFrames, CVideoReader& reader,
                               const CVideoImportSettings& settings,
                               const std::function<bool(int, int)>& progress);

// The largest picture the reader may decode beside an animation of nExistingFrames frames of
// sizeFrame and one frame more: what the memory budget leaves for its planes, the decoder's
// references and the grey copy.
std::uint64_t GetVideoPixelLimit(int nExistingFrames, CSize sizeFrame);

// The first picture shown at settings.dStart, for a preview.
CGreyPicture ReadVideoPreview(CVideoReader& reader, const CVideoImportSettings& settings);
