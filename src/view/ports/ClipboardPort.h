#pragma once
// The system clipboard and the file dialog of picture insertion, as the view uses them. The shell
// implements them with Qt; tests with fakes that record what they were given.

#include <optional>
#include <string>
#include <vector>

#include "raster/Types.h"

// What the clipboard holds, as far as pictures go.
struct CClipboardPicture {
    enum class Form {
        None,     // no picture at all (text only, or empty)
        BmpFile,  // image/bmp: a BMP file, file header first
        Dib,      // a CF_DIB block: another picture format converted to 24 bits by the shell
    };
    Form form = Form::None;
    std::vector<BYTE> data;
};

class IClipboardPort {
  public:
    virtual ~IClipboardPort() = default;
    // Takes the clipboard for this window; false when it cannot be had.
    virtual bool OpenClipboard() = 0;
    virtual void CloseClipboard() = 0;
    // Replaces the clipboard's contents by one 24-bit picture, given as its CF_DIB block; the
    // shell offers it as image/bmp (the block behind a BMP file header) and as image/png.
    // False when the clipboard refused it.
    virtual bool SetDib(const std::vector<BYTE>& dib) = 0;
    // The picture on the clipboard: image/bmp as it stands; otherwise any image the clipboard
    // offers, converted to a 24-bit CF_DIB block; otherwise Form::None.
    virtual CClipboardPicture GetPicture() = 0;
};

class IPictureFilePort {
  public:
    virtual ~IPictureFilePort() = default;
    // The file-open dialog of "Insert bitmap": default extension "bmp", the BMP and all-files
    // filters. Returns the chosen path (UTF-8), or nothing when the user did not press OK.
    virtual std::optional<std::string> AskBitmapToInsert() = 0;
};
