// info, the BMP export and convert: open one input, write one output.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliSeries.h"
#include "document/export/BmpSeries.h"
#include "document/gif/GifLoopInfo.h"
#include "document/KalvettoDoc.h"

namespace {

const char* FormatName(DocumentFormat format) {
    switch (format) {
        case DocumentFormat::Klv000:
            return "klv 000";
        case DocumentFormat::Klv001:
            return "klv 001";
        case DocumentFormat::Klv002:
            return "klv 002";
        case DocumentFormat::Klv003:
            return "klv 003";
        case DocumentFormat::Gif:
            return "gif";
        case DocumentFormat::None:
            break;
    }
    return "none";
}

// "forever", or the plays in total as export-gif --loop takes them.
std::string GifPlaysText(const std::string& strPath) {
    // One read of the whole file: a stream iterator would take it a character at a time.
    std::ifstream in(strPath, std::ios::binary | std::ios::ate);
    std::vector<BYTE> data(in ? static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0))
                              : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    const int nPlays = ReadGifPlays(data);
    return nPlays == 0 ? "forever" : std::to_string(nPlays);
}

}  // namespace

int InfoCommand(const CliArgs& args) {
    CKalvettoDoc doc;
    const DocumentFormat format = OpenCliInput(doc, args[0]);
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
    if (format == DocumentFormat::Gif) {
        out += "loop: " + GifPlaysText(args[0]) + "\n";
    }
    out += std::string("backdrop: ") + (doc.HasBackdrop() ? "yes" : "no") + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int ExportBmpCommand(const CliArgs& args) {
    return RunSeriesCommand(args, "export-bmp", ".bmp", PrepareBmpSeries);
}

int ConvertCommand(const CliArgs& args) {
    CKalvettoDoc doc;
    OpenCliInput(doc, args[0]);
    SaveDocumentFile(doc, args[1]);
    return 0;
}
