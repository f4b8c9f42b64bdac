#include "document/import/PictureReader.h"

CFile OpenPictureFile(const std::string& strPath) {
    try {
        return CFile(strPath, CFile::OpenMode::Read);
    } catch (const CFileException& e) {
        throw CPictureReadError("Cannot open the picture \"" + strPath +
                                "\": " + FileFailureReason(e) + ".");
    }
}

std::string PictureTooLargeMessage(const std::string& strPath, std::uint64_t nWidth,
                                   std::uint64_t nHeight) {
    return "The picture \"" + strPath + "\" (" + std::to_string(nWidth) + " x " +
           std::to_string(nHeight) + " pixels) is too large to import within the memory budget.";
}

CPictureTooLargeError::CPictureTooLargeError(const std::string& strPath, std::uint64_t nWidth,
                                             std::uint64_t nHeight)
    : CPictureReadError(PictureTooLargeMessage(strPath, nWidth, nHeight)),
      m_nPixels(nWidth * nHeight) {}
