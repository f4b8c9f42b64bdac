#pragma once
// What a recovery copy is made of: a snapshot of the animation taken on the UI thread (plain
// bytes, nothing shared with the document, so that a worker thread can write it while the user
// draws on), and the sidecar that describes the copy.

#include <cstdint>
#include <string>
#include <vector>

#include "document/KalvettoDoc.h"
#include "raster/Types.h"

class CArchive;

struct RecoverySnapshot {
    CSize sizeFrame;
    int nDefaultFrameTime = 10;
    std::vector<int> frameTimes;
    std::vector<BYTE> bits;  // every frame in order, each of the frame byte size
    std::string strOriginalPath;
    DocumentFormat format = DocumentFormat::None;
    std::uint64_t nChange = 0;  // the document's change count it holds
};

// Copies the animation into snapshot, reusing its buffer.
void TakeRecoverySnapshot(const CKalvettoDoc& doc, RecoverySnapshot& snapshot);
// Writes the snapshot as a native file (version 001), as Save would write the animation.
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
