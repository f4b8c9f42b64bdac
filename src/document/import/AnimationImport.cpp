// CKalvettoDoc::ImportAnimation: the frames of another native file, inserted before a frame.

#include "document/import/AnimationImport.h"

#include <exception>
#include <memory>
#include <vector>

#include "document/Backdrop.h"
#include "document/io/Archive.h"
#include "document/io/ArchiveFile.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/ImportCancelled.h"

namespace {

using Outcome = AnimationImportResult::Outcome;

AnimationImportResult Refuse(Outcome outcome, std::string strMessage) {
    return {outcome, 0, std::move(strMessage)};
}

std::string Quoted(const std::string& strPath) {
    return "\"" + strPath + "\"";
}

}  // namespace

AnimationImportResult CKalvettoDoc::ImportAnimation(const std::string& strPath, int nInsertPos,
                                                    const TaskProgress& progress) {
    // The header first: magic, count, width, height, default time.
    WORD wCount = 0, wWidth = 0, wHeight = 0;
    try {
        CFile file(strPath, CFile::OpenMode::Read);
        CArchive ar(file, CArchive::Mode::Load);
        try {
            const std::string strMagic = ar.ReadString();
            if (strMagic != "KALVETTO000" && strMagic != "KALVETTO001" &&
                strMagic != "KALVETTO002" && strMagic != "KALVETTO003") {
                throw CArchiveException(CArchiveException::Cause::BadFormat);
            }
            wCount = ar.ReadWord();
            wWidth = ar.ReadWord();
            wHeight = ar.ReadWord();
        } catch (const CArchiveException&) {
            return Refuse(Outcome::Unrecognised,
                          Quoted(strPath) + " is not an animation file. Nothing was imported.");
        }
    } catch (const std::exception& e) {
        return Refuse(Outcome::Unreadable, "Cannot read " + Quoted(strPath) + ": " + e.what() +
                                               " Nothing was imported.");
    }
    if (wWidth != m_sizeFrame.cx || wHeight != m_sizeFrame.cy) {
        return Refuse(Outcome::OtherFrameSize,
                      "The frames of " + Quoted(strPath) + " are " + std::to_string(wWidth) +
                          " x " + std::to_string(wHeight) + " pixels, the animation's are " +
                          std::to_string(m_sizeFrame.cx) + " x " + std::to_string(m_sizeFrame.cy) +
                          ". Nothing was imported.");
    }
    if (wCount == 0) {
        return {Outcome::Imported, 0, {}};
    }
    if (!CanAddFrames(wCount)) {
        return Refuse(Outcome::TooManyFrames, "Cannot import " + Quoted(strPath) + ": " +
                                                  FrameLimitMessage(m_frameList.size() + wCount) +
                                                  " Nothing was imported.");
    }

    // The whole file is read by the native reader before anything is inserted, so a damaged
    // file leaves the animation as it was.
    CKalvettoDoc other;
    try {
        CheckMemoryBudget(GetPictureCount() + wCount, m_sizeFrame);
        CFile file(strPath, CFile::OpenMode::Read);
        CArchive ar(file, CArchive::Mode::Load);
        other.Load(ar, progress);
    } catch (const CImportCancelled&) {
        return Refuse(Outcome::Cancelled, "The import was cancelled. Nothing was imported.");
    } catch (const std::exception& e) {
        return Refuse(Outcome::Unreadable, "Cannot import " + Quoted(strPath) + ": " + e.what() +
                                               " Nothing was imported.");
    }
    // The header was read apart from the frames: frames of any other size would be read later
    // with the animation's stride.
    if (other.m_sizeFrame != m_sizeFrame) {
        return Refuse(Outcome::Unreadable,
                      "Cannot import " + Quoted(strPath) + ": its frames are not " +
                          std::to_string(m_sizeFrame.cx) + " x " + std::to_string(m_sizeFrame.cy) +
                          " pixels as its header says. Nothing was imported.");
    }
    const int nTaken = static_cast<int>(other.m_frameList.size());
    // The frames come in as they look in their file: over its backdrop, which this animation
    // does not share.
    if (const CFrame* pBackdrop = other.GetBackdrop()) {
        for (auto& pFrame : other.m_frameList) {
            CompositeBackdrop(pFrame->m_bitmap.GetBits(), pBackdrop->m_bitmap.GetBits(),
                              pFrame->m_bitmap.GetBits(), pFrame->m_bitmap.GetByteSize());
        }
    }
    // No frame at the position: the front, and the frames keep their order there.
    if (nInsertPos < 0 || nInsertPos >= GetFrameCount()) {
        nInsertPos = 0;
    }
    for (auto& pFrame : other.m_frameList) {
        InsertImportedFrame(nInsertPos++, std::move(pFrame));
    }
    other.m_frameList.clear();
    SetModifiedFlag();
    return {Outcome::Imported, nTaken, {}};
}
