#pragma once
// What "Video..." asks of the shell: the file dialog and the options dialog with its preview.
// The view decodes the chosen file itself. Tests implement it with fakes.

#include <optional>
#include <string>

#include "document/import/VideoImport.h"
#include "raster/Types.h"

struct CVideoImportChoice {
    std::string strPath;
    CVideoImportSettings settings;
    bool bNewAnimation = false;  // the frames replace the animation instead of joining it
    CSize sizeFrame;             // the frames' size: the animation's, or the new animation's
};

class IVideoImportPort {
  public:
    virtual ~IVideoImportPort() = default;
    // The file dialog, then the options with a preview of the first picture as a frame of
    // sizeFrame for an animation of nFrameCount frames; the new frames go before frame
    // nInsertBefore. Nothing on Cancel, or when the file cannot be read (after saying so).
    virtual std::optional<CVideoImportChoice> AskVideoImport(CSize sizeFrame, int nInsertBefore,
                                                             int nFrameCount) = 0;
};
