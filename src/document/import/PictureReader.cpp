/*
 * Opens picture files and words the refusals, so that a file that cannot be opened and a picture
 * that is too large both reach the importers as a CPictureReadError naming the file.
 */
#include "document/import/PictureReader.h"

CFile OpenPictureFile(const std::string& strPath) {
    try {
        return CFile(strPath, CFile::OpenMode::Read);
    } catch (const CFileException& e) {
        // "Cannot open "p": why" becomes the picture's own wording.
        const std::string strWhat = e.what();
        // The reason starts three characters after the path's closing quote: "Cannot open "a.png":
        // no access" gives "no access". Without that mark the whole text is kept.
        const std::size_t nWhy = strWhat.find("\": ");
        const std::string strWhy =
            nWhy == std::string::npos ? strWhat : strWhat.substr(nWhy + 3);
        throw CPictureReadError("Cannot open the picture \"" + strPath + "\": " + strWhy + ".");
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
