#pragma once
// Pictures of other programs decoded by Qt's image readers (PNG, JPEG, BMP, GIF and whatever
// else the installed plugins read), every frame of an animated one.

#include "document/import/PictureReader.h"

class CQtPictureReader : public IPictureReader {
  public:
    // Reads on any thread: QImageReader and QImage do not need the user-interface thread.
    void ReadPictures(const std::string& strPath, std::uint64_t nMaxPixels,
                      const std::function<bool(CGreyPicture&&)>& take) override;
};
