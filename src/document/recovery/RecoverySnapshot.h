#pragma once
// What a recovery copy is made of: a snapshot of the animation taken on the UI thread (the
// frames' bits shared copy-on-write, so that a worker thread can write them while the user draws
// on), and the sidecar that describes the copy.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/KalvettoDoc.h"
#include "raster/Types.h"

class CArchive;

// Releases the frames' lease when the snapshot is done with their bits, however it ends.
class CSnapshotLease {
  public:
    CSnapshotLease() = default;  // none yet: making one allocates
    void Start() { m_pLease = std::make_shared<CFrameLease>(); }
    CSnapshotLease(CSnapshotLease&&) noexcept = default;
    CSnapshotLease& operator=(CSnapshotLease&& other) noexcept;
    ~CSnapshotLease() { Release(); }
    const std::shared_ptr<CFrameLease>& Get() const { return m_pLease; }
    void Release() {
        if (m_pLease)
            m_pLease->Release();
    }

  private:
    std::shared_ptr<CFrameLease> m_pLease;
};

struct RecoverySnapshot {
    CSize sizeFrame;
    int nDefaultFrameTime = 10;
    std::vector<int> frameTimes;
    // Every frame in order, shared with the document until the lease ends: a frame changed
    // meanwhile takes bits of its own (CFrame::PrepareToWrite), so this stays the animation as
    // it was when taken. A frame of another size than sizeFrame is padded when it is written.
    std::vector<std::shared_ptr<const BitmapData>> frames;
    std::shared_ptr<const BitmapData> backdrop;  // shared the same way; null for none
    CSnapshotLease lease;
    std::string strOriginalPath;
    DocumentFormat format = DocumentFormat::None;
    std::uint64_t nChange = 0;  // the document's change count it holds
};

// Takes the animation as it is now, without copying its pixels: a few microseconds a frame.
RecoverySnapshot TakeRecoverySnapshot(const CKalvettoDoc& doc);
// Writes the snapshot as a native file (version 001, 003 with a backdrop), as Save would write
// the animation.
void StoreRecoverySnapshot(CArchive& ar, const RecoverySnapshot& snapshot);

// The sidecar: a few lines of "key=value" beside each copy.
struct RecoverySidecar {
    std::string strOriginalPath;  // empty for an untitled animation
    DocumentFormat format = DocumentFormat::None;
    std::int64_t nTime = 0;  // seconds since 1970, when the copy was written
    long nPid = 0;           // the process that wrote it
    std::string strBootId;   // of the system it ran on: a pid names a process only within one
    int nFrames = 0;
    CSize sizeFrame;
};

std::string FormatRecoverySidecar(const RecoverySidecar& sidecar);
// False when the text is not a sidecar; unknown keys are skipped.
bool ParseRecoverySidecar(const std::string& strText, RecoverySidecar& sidecar);
