#pragma once
// PNG pictures of any colour type and depth read through libspng, as grey levels seen over
// white: what the command line imports.

#include <cstdint>
#include <span>
#include <string>

#include "document/import/PictureReader.h"

// Decodes a PNG held in memory. The declared size is checked against nMaxPixels before anything
// is decoded. Throws CPictureReadError whose message names strName.
CGreyPicture ReadPngPicture(std::span<const BYTE> data, std::uint64_t nMaxPixels,
                            const std::string& strName);

// Reads PNG files, one picture each.
class CPngPictureReader : public IPictureReader {
  public:
    void ReadPictures(const std::string& strPath, std::uint64_t nMaxPixels,
                      const std::function<bool(CGreyPicture&&)>& take) override;
};
