#pragma once
// What "Import image sequence..." asks of the shell: the dialog that picks the pictures and the
// conversion, and the decoder that reads them. Tests implement it with fakes.

#include <optional>
#include <string>
#include <vector>

#include "document/import/ImageSequence.h"
#include "raster/Types.h"

class IPictureReader;

struct CImageImportChoice {
    std::vector<std::string> files;  // in frame order; a numbered series already spelled out
    CImageImportSettings settings;
    bool bNewAnimation = false;  // the frames replace the animation instead of joining it
    CSize sizeFrame;             // of the new animation; unused otherwise
};

class IImageImportPort {
  public:
    virtual ~IImageImportPort() = default;
    // The file dialog, then the options with a preview of the first picture as a frame of
    // sizeFrame; the new frames go before frame nInsertBefore. Nothing on Cancel.
    virtual std::optional<CImageImportChoice> AskImageImport(CSize sizeFrame,
                                                             int nInsertBefore) = 0;
    // Decodes the chosen files; it may be used on another thread than the dialog's.
    virtual IPictureReader& GetPictureReader() = 0;
};
