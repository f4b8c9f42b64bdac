// kalvetto-cli: batch work on animation files with the editor's own readers and writers.
//   info FILE                        facts of an animation, one per line
//   export-gif IN OUT.gif            looping animated GIF
//   export-bmp IN OUT.bmp            numbered 24-bit BMP files, one per frame
//   convert IN OUT.klv               native file, version 001
//   insert BASE AT FILE OUT.klv      FILE's frames before frame AT of BASE, saved as OUT
// Inputs are told apart by content, as File Open does. Success is silent and exits 0; a failure
// prints one line on stderr and exits 1 (2 for a wrong command line). Outputs are replaced
// only by complete files.

#include <charconv>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "document/AnimationImport.h"
#include "document/Archive.h"
#include "document/ArchiveFile.h"
#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"

namespace {

constexpr char kUsage[] =
    "usage: kalvetto-cli info FILE | export-gif IN OUT.gif | export-bmp IN OUT.bmp | "
    "convert IN OUT.klv | insert BASE AT FILE OUT.klv";

// A failure whose message is complete as it stands.
class CCliError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

const char* FormatName(DocumentFormat format) {
    switch (format) {
        case DocumentFormat::Klv000:
            return "klv 000";
        case DocumentFormat::Klv001:
            return "klv 001";
        case DocumentFormat::Klv002:
            return "klv 002";
        case DocumentFormat::Gif:
            return "gif";
        case DocumentFormat::None:
            break;
    }
    return "none";
}

// Opens a file; reader failures that do not name the file get its name in front.
DocumentFormat Open(CKalvettoDoc& doc, const std::string& strPath) {
    try {
        return OpenDocumentFile(doc, strPath);
    } catch (const CFileException&) {
        throw;
    } catch (const std::exception& e) {
        throw CCliError(strPath + ": " + e.what());
    }
}

int ParseIndex(const std::string& str) {
    int n = 0;
    const auto [p, ec] = std::from_chars(str.data(), str.data() + str.size(), n);
    if (ec != std::errc() || p != str.data() + str.size()) {
        throw CCliError("AT must be a frame index, not \"" + str + "\"");
    }
    return n;
}

int Info(const std::string& strPath) {
    CKalvettoDoc doc;
    const DocumentFormat format = Open(doc, strPath);
    // Built first so that a failure prints nothing on stdout.
    std::string out;
    out += std::string("format: ") + FormatName(format) + "\n";
    out += "frames: " + std::to_string(doc.GetFrameCount()) + "\n";
    out += "size: " + std::to_string(doc.GetFrameSize().cx) + "x" +
           std::to_string(doc.GetFrameSize().cy) + "\n";
    out += "default time: " + std::to_string(doc.GetDefaultFrameTime()) + "\n";
    for (int i = 0; i < doc.GetFrameCount(); ++i) {
        out +=
            "frame " + std::to_string(i) + ": time " + std::to_string(doc.GetFrameTime(i)) + "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int Insert(const std::string& strBase, const std::string& strAt, const std::string& strFile,
           const std::string& strOut) {
    const int nAt = ParseIndex(strAt);
    CKalvettoDoc doc;
    Open(doc, strBase);
    CFile file(strFile, CFile::OpenMode::Read);
    CArchive ar(file, CArchive::Mode::Load);
    if (IsGifSignature(ar.Peek(6))) {
        try {
            doc.ImportGif(ar, FALSE, nAt);
        } catch (const CFileException&) {
            throw;
        } catch (const std::exception& e) {
            throw CCliError(strFile + ": " + e.what());
        }
    } else {
        const AnimationImportResult result = doc.ImportAnimation(strFile, nAt);
        if (result.outcome != AnimationImportResult::Outcome::Imported) {
            throw CCliError(result.strMessage);
        }
    }
    SaveDocumentFile(doc, strOut);
    return 0;
}

int Run(const std::vector<std::string>& args) {
    const std::string_view cmd = args.empty() ? std::string_view() : std::string_view(args[0]);
    if (cmd == "info" && args.size() == 2)
        return Info(args[1]);
    if (cmd == "export-gif" && args.size() == 3) {
        CKalvettoDoc doc;
        Open(doc, args[1]);
        doc.ExportGif(args[2]);
        return 0;
    }
    if (cmd == "export-bmp" && args.size() == 3) {
        CKalvettoDoc doc;
        Open(doc, args[1]);
        doc.ExportBmpSeries(args[2]);
        return 0;
    }
    if (cmd == "convert" && args.size() == 3) {
        CKalvettoDoc doc;
        Open(doc, args[1]);
        SaveDocumentFile(doc, args[2]);
        return 0;
    }
    if (cmd == "insert" && args.size() == 5)
        return Insert(args[1], args[2], args[3], args[4]);
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const std::exception& e) {
        std::string strMessage = e.what();
        for (char& ch : strMessage) {
            if (ch == '\n')
                ch = ' ';
        }
        std::fprintf(stderr, "kalvetto-cli: %s\n", strMessage.c_str());
        return 1;
    }
}
