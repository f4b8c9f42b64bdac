/*
 * Captures the document as a snapshot of shared frame bits, writes that snapshot as a native file,
 * and converts the sidecar, a small text of key=value lines, to and from a struct. The capture
 * copies the plain values and starts the lease before any bits are shared under it. Storing then
 * works from the snapshot alone and does not read the document, so it can run later and on another
 * thread. The sidecar's two directions must agree on key names, format names and path escaping.
 */
#include "document/recovery/RecoverySnapshot.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "document/NativeFileWriter.h"

namespace {

constexpr char kSidecarMagic[] = "kalvetto-recovery 1";

const char* FormatName(DocumentFormat format) {
    switch (format) {
        case DocumentFormat::Gif:
            return "gif";
        case DocumentFormat::None:
            return "none";
        // Every format but the two above is written as klv, so one added to the enum would read
        // back as Klv001.
        default:
            return "klv";
    }
}

DocumentFormat FormatFromName(const std::string& str) {
    if (str == "gif")
        return DocumentFormat::Gif;
    if (str == "klv")
        return DocumentFormat::Klv001;
    return DocumentFormat::None;
}

// A path may hold any byte but NUL: newlines and backslashes are escaped.
std::string Escape(const std::string& str) {
    std::string out;
    for (const char ch : str) {
        if (ch == '\\')
            out += "\\\\";
        else if (ch == '\n')
            out += "\\n";
        else
            out += ch;
    }
    return out;
}

std::string Unescape(const std::string& str) {
    std::string out;
    for (std::size_t i = 0; i < str.size(); ++i) {
        // A stored backslash and n make a newline, and any other escaped character stands for
        // itself. Pairs are read left to right, so a real backslash before an n, stored as two
        // backslashes and the n, comes back unchanged. A lone backslash at the very end is kept.
        if (str[i] == '\\' && i + 1 < str.size()) {
            ++i;
            out += str[i] == 'n' ? '\n' : str[i];
        } else {
            out += str[i];
        }
    }
    return out;
}

template <typename T>
bool ParseNumber(const std::string& str, T& value) {
    // from_chars stops at the first character it cannot use, so the end is checked too: for an
    // int, 12 passes, while 12x, an empty string and a value out of range fail.
    const auto [p, ec] = std::from_chars(str.data(), str.data() + str.size(), value);
    return ec == std::errc() && p == str.data() + str.size();
}

}  // namespace

CSnapshotLease& CSnapshotLease::operator=(CSnapshotLease&& other) noexcept {
    if (this != &other) {
        Release();
        m_pLease = std::move(other.m_pLease);
    }
    return *this;
}

RecoverySnapshot TakeRecoverySnapshot(const CKalvettoDoc& doc) {
    RecoverySnapshot snapshot;
    const std::size_t nFrames = static_cast<std::size_t>(doc.GetFrameCount());
    snapshot.sizeFrame = doc.GetFrameSize();
    snapshot.nDefaultFrameTime = doc.GetDefaultFrameTime();
    snapshot.strOriginalPath = doc.GetPathName();
    snapshot.format = doc.GetDocumentFormat();
    snapshot.nChange = doc.GetChangeCount();
    snapshot.lease.Start();
    snapshot.frameTimes.reserve(nFrames);
    snapshot.frames.reserve(nFrames);
    // Each frame adds one entry to both vectors, which must stay in step: storing pairs them by
    // index.
    for (const auto& pFrame : doc.GetFrames()) {
        snapshot.frameTimes.push_back(pFrame->m_nFrameTime);
        snapshot.frames.push_back(pFrame->ShareBits(snapshot.lease.Get()));
    }
    if (const CFrame* pBackdrop = doc.GetBackdrop())
        snapshot.backdrop = pBackdrop->ShareBits(snapshot.lease.Get());
    return snapshot;
}

void StoreRecoverySnapshot(CArchive& ar, const RecoverySnapshot& snapshot) {
    const std::size_t nFrameBytes = static_cast<std::size_t>(GetFrameByteSize(snapshot.sizeFrame));
    std::vector<BYTE> padded;
    // A backdrop is passed on only when its byte size equals that of a frame; otherwise a null
    // pointer is passed in its place.
    StoreNativeFile(ar, snapshot.sizeFrame, snapshot.nDefaultFrameTime,
                    snapshot.frames.size(), [&](std::size_t i) -> FrameBits {
                        return {GetFrameBitsAtSize(*snapshot.frames[i], nFrameBytes, padded),
                                snapshot.frameTimes[i]};
                    },
                    snapshot.backdrop && snapshot.backdrop->ByteSize() == nFrameBytes
                        ? snapshot.backdrop->mono.data()
                        : nullptr);
}

std::string FormatRecoverySidecar(const RecoverySidecar& s) {
    std::string str = std::string(kSidecarMagic) + "\n";
    str += "pid=" + std::to_string(s.nPid) + "\n";
    str += "boot=" + s.strBootId + "\n";
    str += "time=" + std::to_string(s.nTime) + "\n";
    str += "frames=" + std::to_string(s.nFrames) + "\n";
    str += "size=" + std::to_string(s.sizeFrame.cx) + "x" + std::to_string(s.sizeFrame.cy) + "\n";
    str += std::string("format=") + FormatName(s.format) + "\n";
    // Unescaped, a newline in the path would end the line early, and the rest would fail to parse
    // or be taken for another key.
    str += "path=" + Escape(s.strOriginalPath) + "\n";
    return str;
}

bool ParseRecoverySidecar(const std::string& strText, RecoverySidecar& s) {
    std::size_t nPos = 0;
    const auto nextLine = [&](std::string& strLine) {
        if (nPos >= strText.size())
            return false;
        const std::size_t nEnd = strText.find('\n', nPos);
        strLine = strText.substr(nPos, nEnd == std::string::npos ? std::string::npos : nEnd - nPos);
        nPos = nEnd == std::string::npos ? strText.size() : nEnd + 1;
        return true;
    };
    std::string strLine;
    if (!nextLine(strLine) || strLine != kSidecarMagic)
        return false;
    RecoverySidecar out;
    bool bPid = false;
    while (nextLine(strLine)) {
        // Splits at the first equals sign, so a path may contain more of them.
        const std::size_t nEq = strLine.find('=');
        if (nEq == std::string::npos)
            return false;
        const std::string strKey = strLine.substr(0, nEq);
        const std::string strValue = strLine.substr(nEq + 1);
        if (strKey == "pid") {
            if (!ParseNumber(strValue, out.nPid))
                return false;
            bPid = true;
        } else if (strKey == "boot") {
            out.strBootId = strValue;
        } else if (strKey == "time") {
            if (!ParseNumber(strValue, out.nTime))
                return false;
        } else if (strKey == "frames") {
            if (!ParseNumber(strValue, out.nFrames))
                return false;
        } else if (strKey == "size") {
            const std::size_t nX = strValue.find('x');
            int cx = 0, cy = 0;
            if (nX == std::string::npos || !ParseNumber(strValue.substr(0, nX), cx) ||
                !ParseNumber(strValue.substr(nX + 1), cy))
                return false;
            out.sizeFrame = CSize(cx, cy);
        } else if (strKey == "format") {
            out.format = FormatFromName(strValue);
        } else if (strKey == "path") {
            out.strOriginalPath = Unescape(strValue);
        }
    }
    // Only the pid is required: other keys left out keep the struct's defaults, and unknown keys
    // were passed over.
    if (!bPid)
        return false;
    // Assigned only now, so a failed parse leaves the caller's struct as it was.
    s = out;
    return true;
}
