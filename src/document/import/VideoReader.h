#pragma once
// Video files read through FFmpeg's libraries (libavformat, libavcodec, libswscale): every
// container and codec they know, the first video stream's pictures as grey levels with their
// times. Only local files are read: no network, no devices, no other files named inside one.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "document/import/PictureReader.h"

// What the container says before anything is decoded.
struct CVideoInfo {
    int nWidth = 0;
    int nHeight = 0;
    double dDuration = 0;   // seconds; 0 when the container does not say
    double dFrameRate = 0;  // pictures a second; 0 when the container does not say
};

// A decoded picture and the time it is shown from, in seconds from the start of the video.
struct CVideoPicture {
    CGreyPicture grey;
    double dTime = 0;
    double dDuration = 0;  // as the stream says, 0 when it does not
};

// What decoding one pixel may cost at most: the decoder's planes and the pictures it keeps for
// reference, and the grey copy.
constexpr std::uint64_t kVideoBytesPerPixel = 16;

// Failures are CPictureReadError naming the file: not a video, no video stream, a picture size
// of 0 or above nMaxPixels (checked before the decoder allocates it), a stream that breaks off
// before its first picture.
class CVideoReader {
  public:
    CVideoReader(const std::string& strPath, std::uint64_t nMaxPixels);
    // A video held in memory (which outlives the reader); strName names it in messages.
    CVideoReader(std::span<const BYTE> data, const std::string& strName, std::uint64_t nMaxPixels);
    ~CVideoReader();
    CVideoReader(const CVideoReader&) = delete;
    CVideoReader& operator=(const CVideoReader&) = delete;

    const CVideoInfo& GetInfo() const { return m_info; }
    const std::string& GetName() const { return m_strName; }

    // Hands every picture from about dStart on (the one shown at dStart first) to take, in order,
    // until take returns false or the stream ends. A stream that breaks off later ends there.
    void Decode(double dStart, const std::function<bool(CVideoPicture&&)>& take);

  private:
    struct CState;
    void Open(const std::string& strUrl);
    [[noreturn]] void Fail(const std::string& strWhy) const;

    std::string m_strName;
    std::uint64_t m_nMaxPixels;
    CVideoInfo m_info;
    std::unique_ptr<CState> m_pState;
};
