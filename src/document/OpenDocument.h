#pragma once
// Opening and saving a whole animation. Files are told apart by their content, not their
// name: "GIF87a" or "GIF89a" at the start goes to the GIF reader, anything else to the native
// reader. A failed open leaves the document as it was; a failed save leaves the previous file
// byte for byte and the document modified.

#include <span>
#include <string>

#include "document/KalvettoDoc.h"
#include "raster/Types.h"

class CArchive;

// True when the first bytes are a GIF signature.
bool IsGifSignature(std::span<const BYTE> header);

// Loads the animation held by a loading archive into doc, routed by content. On success the
// document holds it (one blank frame at least), is unmodified, and the format is returned; on
// failure it throws (CArchiveException "Unexpected file format." for bad or empty data,
// CMemoryBudgetException, CFileException) and doc is unchanged.
DocumentFormat LoadDocument(CKalvettoDoc& doc, CArchive& ar);

// Opens a file as File Open does: LoadDocument, then the path is recorded.
DocumentFormat OpenDocumentFile(CKalvettoDoc& doc, const std::string& strPath);

// Writes the native file atomically. On success the path is recorded, the format becomes
// version 001 (003 with a backdrop) and the modified flag is cleared; on failure it throws (CFileException naming
// the file) and nothing of the document changes.
void SaveDocumentFile(CKalvettoDoc& doc, const std::string& strPath);
