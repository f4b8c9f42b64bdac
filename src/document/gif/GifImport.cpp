// CKalvettoDoc::ImportGif: a GIF's images as frames, replacing the animation or inserted in it.

#include "document/gif/GifImport.h"

#include <memory>
#include <vector>

#include "document/io/Archive.h"
#include "document/gif/GifImportReader.h"
#include "document/KalvettoDoc.h"

int CKalvettoDoc::ImportGif(CArchive& ar, BOOL bReplace, int nInsertPos,
                            const TaskProgress& progress) {
    const CSize sizeCanvas = bReplace ? CSize(0, 0) : m_sizeFrame;
    const std::uint64_t nBefore = bReplace ? 0 : m_frameList.size();
    GifAnimation anim = ReadGifAnimation(ar, sizeCanvas, nBefore, progress);
    if (anim.bTooManyColours) {
        throw CGifImportRefusal();
    }
    if (nBefore + anim.frames.size() > static_cast<std::uint64_t>(kMaxFrameCount))
        throw CFrameLimitException(nBefore + anim.frames.size());

    // Every frame is built before the animation changes, so a failure changes nothing.
    std::vector<std::unique_ptr<CFrame>>& frames = anim.frames;
    const int nTaken = static_cast<int>(frames.size());
    if (bReplace) {
        DeleteContents();
        m_sizeFrame = anim.size;
        for (auto& pFrame : frames) {
            AppendFrame(std::move(pFrame));
        }
        SetDocumentFormat(DocumentFormat::Gif);
    } else {
        // No frame at the position: the front, and the frames keep their order there.
        if (nInsertPos < 0 || nInsertPos >= GetFrameCount()) {
            nInsertPos = 0;
        }
        for (auto& pFrame : frames) {
            InsertImportedFrame(nInsertPos++, std::move(pFrame));
        }
        // Frames taken are a change to save.
        if (nTaken > 0) {
            SetModifiedFlag();
        }
    }
    return nTaken;
}
