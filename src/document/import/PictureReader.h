#pragma once
// The decoders that bring other programs' pictures in: the shell's (Qt's image readers) and the
// command line's (the PNG library). Each hands its pictures over as grey levels.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "document/io/ArchiveFile.h"
#include "raster/GreyPicture.h"

// A picture that cannot be read or would not fit: the message names the file and says why.
class CPictureReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A picture refused for its size before it was decoded.
class CPictureTooLargeError : public CPictureReadError {
  public:
    CPictureTooLargeError(const std::string& strPath, std::uint64_t nWidth, std::uint64_t nHeight);
    std::uint64_t GetPixels() const { return m_nPixels; }

  private:
    std::uint64_t m_nPixels;
};

class IPictureReader {
  public:
    virtual ~IPictureReader() = default;
    // Hands each picture of the file to take, in order (an animated picture has several); stops
    // early when take returns false. Every picture's declared size is checked before it is
    // decoded: one of more than nMaxPixels pixels is refused (CPictureTooLargeError). Throws
    // CPictureReadError.
    virtual void ReadPictures(const std::string& strPath, std::uint64_t nMaxPixels,
                              const std::function<bool(CGreyPicture&&)>& take) = 0;
};

// "the picture "name" ..." messages of the readers.
std::string PictureTooLargeMessage(const std::string& strPath, std::uint64_t nWidth,
                                   std::uint64_t nHeight);

// Opens a picture for reading; anything but a regular file (a named pipe, which would block,
// a folder, a device) is refused before it is opened. Throws CPictureReadError ("Cannot open
// the picture "p": it is a named pipe, not a regular file.").
CFile OpenPictureFile(const std::string& strPath);
