#pragma once
// The animation: frames of one size in playing order, the default frame time exposure and the
// two onion-skin depths. The frame-list operations below are how the other layers reach frames;
// they keep indices, never frame pointers, across commands.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/Frame.h"
#include "document/ParallelTasks.h"
#include "document/gif/GifExportOptions.h"
#include "raster/Types.h"

class CArchive;
struct AnimationImportResult;
class INewDocumentPort;

// The native file counts frames in 16 bits: no animation grows past this many frames. Every
// command that adds frames asks CanAddFrames first and, when it may not, shows
// FrameLimitMessage and changes nothing.
inline constexpr int kMaxFrameCount = 65535;

// "An animation holds at most 65535 frames; this would make nWouldHave."
std::string FrameLimitMessage(std::uint64_t nWouldHave);

// A reader's refusal of frames past kMaxFrameCount; what() is FrameLimitMessage.
class CFrameLimitException : public std::length_error {
  public:
    explicit CFrameLimitException(std::uint64_t nWouldHave)
        : std::length_error(FrameLimitMessage(nWouldHave)) {}
};

// What a document was loaded from, by content.
// Klv003 is version 001 with a backdrop: only animations that have one are written in it.
enum class DocumentFormat { None, Klv000, Klv001, Klv002, Gif, Klv003 };

class CKalvettoDoc {
  public:
    CKalvettoDoc();
    CKalvettoDoc(const CKalvettoDoc&) = delete;
    CKalvettoDoc& operator=(const CKalvettoDoc&) = delete;
    virtual ~CKalvettoDoc();

    // Storing writes the native file (version 001, or 003 with a backdrop); loading reads
    // versions 000 to 003,
    // and hands data that starts with "GIF87a" or "GIF89a" to ImportGif (replace mode).
    // A load changes the document only when it succeeds: on a failure (CArchiveException,
    // CMemoryBudgetException, CFileException) the animation is as it was.
    virtual void Serialize(CArchive& ar);
    // A load told before each frame and at the end how many are read (of how many); when
    // progress returns false it throws CImportCancelled (document/ImportCancelled.h) and
    // changes nothing.
    void Load(CArchive& ar, const TaskProgress& progress);
    // Destroys every frame and the backdrop; size, default time and overlay counts stay.
    virtual void DeleteContents();
    // The new-animation steps: one white frame, default time 10, the "New" dialog unless this
    // is the application's first new animation.
    virtual BOOL OnNewDocument();

    int GetFrameCount() const { return static_cast<int>(m_frameList.size()); }
    // The frames in order, for the readers and writers that go through all of them.
    const std::vector<std::unique_ptr<CFrame>>& GetFrames() const { return m_frameList; }
    CSize GetFrameSize() const { return m_sizeFrame; }
    int GetDefaultFrameTime() const { return m_nDefaultFrameTime; }
    void SetDefaultFrameTime(int nTime);
    // 0 when no frame has that index.
    int GetFrameTime(int nIndex) const;
    // No effect when no frame has that index; marks the animation modified only on a change.
    void SetFrameTime(int nIndex, int nTime);
    // Borrowed until that frame is deleted; null when no frame has that index.
    CDC* GetFrameDC(int nIndex);
    CBitmap* GetFrameBitmap(int nIndex);
    // Appends a white frame of the animation's size; returns its index.
    int AddFrame();
    // Inserts a white frame before nIndex, or at the front when no frame has that index.
    void InsertFrame(int nIndex);
    // Throws std::out_of_range, before anything changes, when no frame has that index.
    void DeleteFrame(int nIndex);
    // The frame's run-unique id (CFrame::m_nId); 0 when no frame has that index.
    std::uint64_t GetFrameId(int nIndex) const;
    // The index of the frame with that id, trying nHint first; -1 when no frame has it.
    int FindFrameIndex(std::uint64_t nId, int nHint = -1) const;
    // The whole frame list, taken out and put back in a new order: the timeline's moves keep
    // each frame's pixels and time by moving the frames themselves. PutFrames marks the
    // animation modified. The frames an import read aside are taken out the same way.
    std::vector<std::unique_ptr<CFrame>> TakeFrames();
    void PutFrames(std::vector<std::unique_ptr<CFrame>> frames);
    int GetPrevOverlayCount() const { return m_nPrevOverlayCount; }
    void SetPrevOverlayCount(int nCount) { m_nPrevOverlayCount = nCount; }
    int GetNextOverlayCount() const { return m_nNextOverlayCount; }
    void SetNextOverlayCount(int nCount) { m_nNextOverlayCount = nCount; }

    // The backdrop under every frame (document/Backdrop.h), of the animation's size; null when
    // the animation has none. SetBackdrop (null removes it) marks the animation modified;
    // TakeBackdrop and PutBackdrop, for the history, do not. The picture must have the
    // animation's size: std::invalid_argument otherwise, before anything changes.
    const CFrame* GetBackdrop() const { return m_pBackdrop.get(); }
    // For writing: a recovery copy being written may still share the backdrop's bits.
    CFrame* GetBackdrop() {
        if (m_pBackdrop)
            m_pBackdrop->PrepareToWrite();
        return m_pBackdrop.get();
    }
    bool HasBackdrop() const { return m_pBackdrop != nullptr; }
    void SetBackdrop(std::unique_ptr<CFrame> pBackdrop);
    std::unique_ptr<CFrame> TakeBackdrop() { return std::move(m_pBackdrop); }
    void PutBackdrop(std::unique_ptr<CFrame> pBackdrop);

    // Whether nMore frames can be added without passing kMaxFrameCount.
    bool CanAddFrames(std::uint64_t nMore) const {
        return m_frameList.size() + nMore <= static_cast<std::uint64_t>(kMaxFrameCount);
    }

    // Pictures of the frame size the animation holds, as the memory budget counts them: the
    // frames and the backdrop.
    std::uint64_t GetPictureCount() const { return m_frameList.size() + (m_pBackdrop ? 1 : 0); }

    // Bytes of one frame of the animation's size in the frame pixel layout.
    std::uint64_t GetFrameByteSize() const { return ::GetFrameByteSize(m_sizeFrame); }

    // For readers that build frames themselves. The frame must have the animation's size.
    // InsertFrame with a frame goes to the front when no frame has that index. Neither marks
    // the animation modified.
    void AppendFrame(std::unique_ptr<CFrame> pFrame);
    void InsertFrame(int nIndex, std::unique_ptr<CFrame> pFrame);
    // As InsertFrame, except that the index just past the last frame appends: the imports insert
    // frame after frame from their position and must keep the file's order.
    void InsertImportedFrame(int nIndex, std::unique_ptr<CFrame> pFrame);
    void SetFrameSize(CSize sizeFrame) { m_sizeFrame = sizeFrame; }
    // Takes the frames, backdrop, size and default time of other (overlay counts, path and
    // flags stay);
    // other is left empty.
    void TakeContents(CKalvettoDoc& other);

    // The document's modified flag ("Save changes to %1?").
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) {
        m_bModified = bModified;
        if (bModified)
            ++m_nChangeCount;
    }
    // Grows with every change marked by SetModifiedFlag(true): the autosave tells by it whether
    // its last copy is still the animation.
    std::uint64_t GetChangeCount() const { return m_nChangeCount; }
    // A change of the frames that leaves the modified flag as it is (Undo, Redo).
    void NoteChange() { ++m_nChangeCount; }

    // The file the animation was opened from or last saved to; empty for a new animation.
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& strPathName) { m_strPathName = strPathName; }
    DocumentFormat GetDocumentFormat() const { return m_format; }
    void SetDocumentFormat(DocumentFormat format) { m_format = format; }
    // True when Save may write the native file to GetPathName(). An animation opened from a GIF
    // has no native path: saving it under the GIF's name would lose the GIF, so Save must act
    // as Save As and propose GetProposedSaveName().
    bool HasNativePath() const { return !m_strPathName.empty() && m_format != DocumentFormat::Gif; }
    // The path name with the extension of its last component replaced by ".klv" (or added).
    std::string GetProposedSaveName() const;

    // The application's side of OnNewDocument; without one no dialog is ever shown.
    void SetNewDocumentPort(INewDocumentPort* pPort) { m_pNewDocumentPort = pPort; }

    // Exports and imports. The exports write each file atomically (a failure leaves the previous
    // file as it was) and throw CFileException naming the file that could not be written.
    void ExportGif(const std::string& strPath, const GifExportOptions& options = {}) const;
    // Files <base>0000.bmp, <base>0001.bmp, ... with <base> the path less the extension of its
    // last component; all of them or none replace the earlier files.
    void ExportBmpSeries(const std::string& strPath,
                         BackdropUse backdrop = BackdropUse::Include) const;
    // What the GIF export writes, through a storing archive, telling progress as it encodes;
    // false when progress asked to stop, the archive then holding a partial file. Every export
    // shows the frames over the backdrop unless told to leave it out.
    bool WriteGif(CArchive& ar, const GifExportOptions& options = {},
                  const TaskProgress& progress = {}) const;
    // Reads a GIF from a loading archive. Replace: the animation becomes the GIF's frames at its
    // screen's size (the default time stays). Insert: the frames, drawn at the animation's size,
    // go before nInsertPos (the front when no frame has that index) and mark the animation
    // modified. Returns the number of frames taken. The animation changes only on success;
    // throws CGifImportRefusal (document/GifImport.h) when the pictures use more than two
    // colours, CArchiveException for damaged data, CMemoryBudgetException, and CImportCancelled
    // when progress (told before each image and at the end) returns false.
    int ImportGif(CArchive& ar, BOOL bReplace, int nInsertPos,
                  const TaskProgress& progress = {});
    // Inserts the frames of a native file of the animation's frame size before nInsertPos (the
    // front when no frame has that index) and marks the animation modified; otherwise takes
    // nothing and says why (document/AnimationImport.h). Never throws for a bad file. Progress
    // is told before each frame read and at the end; when it returns false, nothing is taken
    // (Cancelled).
    AnimationImportResult ImportAnimation(const std::string& strPath, int nInsertPos,
                                          const TaskProgress& progress = {});

    // The animation's data, in the order of the document's members (the frames are private).
    int m_nDefaultFrameTime = 10;
    CSize m_sizeFrame{160, 120};
    int m_nPrevOverlayCount = 1;
    int m_nNextOverlayCount = 1;

  private:
    std::vector<std::unique_ptr<CFrame>> m_frameList;
    std::unique_ptr<CFrame> m_pBackdrop;

    CFrame* FindFrame(int nIndex) const;

    bool m_bModified = false;
    std::uint64_t m_nChangeCount = 0;
    std::string m_strPathName;
    DocumentFormat m_format = DocumentFormat::None;
    INewDocumentPort* m_pNewDocumentPort = nullptr;
};
