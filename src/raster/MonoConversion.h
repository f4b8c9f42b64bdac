#pragma once
// Grey pictures to 1-bit frames: the one conversion behind every picture that comes in, whether
// imported as a sequence, pasted or read by the command line.

#include <vector>

#include "raster/GreyPicture.h"
#include "raster/Types.h"

enum class DitherMethod {
    Threshold,       // black below the level, white from it on
    Ordered,         // the 8 × 8 Bayer cells of the tones: a flat grey gives its tone's pattern
    FloydSteinberg,  // error diffusion, 7/16 right, 3/16, 5/16, 1/16 on the row below
    Atkinson,        // error diffusion of 3/4 of the error, 1/8 to each of six neighbours
};

constexpr int kDefaultThresholdLevel = 128;

// The grey picture as frame bits (the frame pixel layout: rows top to bottom, stride
// 2 × ceil(width / 16) bytes, most significant bit leftmost, 1 = white; padding bits white).
//
// The error diffusions scan each row left to right. A pixel's value is its grey plus the error
// its neighbours passed on, rounded to a whole level and kept within 0 … 255; it becomes white
// from 128 on, and passes on its value minus 255 (white) or minus 0 (black). Error that would
// leave the picture is dropped. nLevel is the threshold of Threshold only.
std::vector<BYTE> GreyToMono(const CGreyPicture& grey, DitherMethod method,
                             int nLevel = kDefaultThresholdLevel);

// Every choice of a picture's way into a frame.
struct CPictureConversion {
    Placement placement = Placement::Fit;
    DitherMethod method = DitherMethod::Threshold;
    int nLevel = kDefaultThresholdLevel;  // 0 … 255
    CToneAdjust tones;
};

// The picture adjusted, placed in a frame of sizeFrame and converted: the frame's bits.
std::vector<BYTE> ConvertPicture(CGreyPicture picture, CSize sizeFrame,
                                 const CPictureConversion& conversion);

// The pictures of a video, converted one after the other. With a steady amount above 0, a pixel
// whose grey (placed and adjusted) changed by less than it since the picture before keeps the
// bit it had, so that still parts of a moving picture do not flicker: error diffusion carries on
// with the error of the kept value; a threshold just keeps it; ordered dithering is steady by
// nature and converts every picture alone.
class CSteadyConversion {
  public:
    CSteadyConversion(CSize sizeFrame, const CPictureConversion& conversion, int nSteady)
        : m_sizeFrame(sizeFrame), m_conversion(conversion), m_nSteady(nSteady) {}
    // The next picture's frame bits, as ConvertPicture gives them when nothing is kept.
    std::vector<BYTE> Convert(CGreyPicture picture);

  private:
    CSize m_sizeFrame;
    CPictureConversion m_conversion;
    int m_nSteady;
    CGreyPicture m_prevGrey;
    std::vector<BYTE> m_prevBits;
};

constexpr int kMaxSteady = 255;
