/*
 * Loads and saves a whole animation so that a failure part way leaves the caller's document as it
 * was. Loading parses into a scratch document and hands its contents over only once parsing has
 * succeeded. Saving changes the path, format and modified flag only after the atomic write has
 * returned.
 */
#include "document/OpenDocument.h"

#include <algorithm>
#include <cstring>

#include "document/io/Archive.h"
#include "document/io/ArchiveFile.h"
#include "document/io/AtomicFile.h"

bool IsGifSignature(std::span<const BYTE> header) {
    // The length is tested first, so memcmp never reads past a header shorter than six bytes.
    return header.size() >= 6 && (std::memcmp(header.data(), "GIF87a", 6) == 0 ||
                                  std::memcmp(header.data(), "GIF89a", 6) == 0);
}

DocumentFormat LoadDocument(CKalvettoDoc& doc, CArchive& ar) {
    // An empty file is not an empty animation: a later Save would overwrite it with nothing.
    if (ar.GetBytesLeft() == 0)
        throw CArchiveException(CArchiveException::Cause::BadFormat);

    // Read into a scratch document so that any failure leaves doc untouched.
    CKalvettoDoc loaded;
    // Set before Serialize, so that whatever the archive leaves unset keeps the caller's values.
    loaded.m_sizeFrame = doc.m_sizeFrame;
    loaded.m_nDefaultFrameTime = doc.m_nDefaultFrameTime;
    loaded.Serialize(ar);
    if (loaded.GetFrameCount() == 0)
        loaded.AddFrame();

    doc.TakeContents(loaded);
    doc.SetDocumentFormat(loaded.GetDocumentFormat());
    // Cleared last, after the calls that change doc.
    doc.SetModifiedFlag(false);
    return doc.GetDocumentFormat();
}

DocumentFormat OpenDocumentFile(CKalvettoDoc& doc, const std::string& strPath) {
    CFile file(strPath, CFile::OpenMode::Read);
    CArchive ar(file, CArchive::Mode::Load);
    const DocumentFormat format = LoadDocument(doc, ar);
    doc.SetPathName(strPath);
    return format;
}

void SaveDocumentFile(CKalvettoDoc& doc, const std::string& strPath) {
    WriteFileAtomically(strPath, [&doc](CArchive& ar) { doc.Serialize(ar); });
    doc.SetPathName(strPath);
    doc.SetDocumentFormat(doc.HasBackdrop() ? DocumentFormat::Klv003 : DocumentFormat::Klv001);
    doc.SetModifiedFlag(false);
}
