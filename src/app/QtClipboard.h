// The system clipboard and the "Insert bitmap" file dialog, with Qt. Pictures go out as
// image/bmp (a BMP file around the CF_DIB block) and image/png; they come in as image/bmp when
// offered, else as any image converted to a 24-bit CF_DIB block.
#pragma once

#include <QImage>

#include "view/ports/ClipboardPort.h"

class QWidget;

class CQtClipboard : public IClipboardPort {
  public:
    bool OpenClipboard() override;
    void CloseClipboard() override {}
    bool SetDib(const std::vector<BYTE>& dib) override;
    CClipboardPicture GetPicture() override;
};

// The 24-bit picture of a CF_DIB block as an image; a null image when the block is not one.
QImage DibToImage(const std::vector<BYTE>& dib);
// A CF_DIB block of the image converted to 24 bits, rows bottom-up. An image whose rows would
// pass the readers' limit gives the header alone, which the reader refuses.
std::vector<BYTE> ImageToDib(const QImage& image);

class CQtPictureFile : public IPictureFilePort {
  public:
    explicit CQtPictureFile(QWidget* pParent) : m_pParent(pParent) {}
    std::optional<std::string> AskBitmapToInsert() override;

  private:
    QWidget* m_pParent;
};
