// kalvetto-cli: batch work on animation files with the editor's own readers and writers.
// Inputs are told apart by content, as File Open does. Success is silent and exits 0; a failure
// prints one line on stderr and exits 1; a wrong command line prints the usage on stderr and
// exits 2. Outputs are replaced only by complete files.

#include <csignal>
#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "cli/CliCommands.h"

namespace {

// One row of the command table: Run matches the name, checks the argument count and calls the
// function, and Usage prints the two texts, so a command is known to both through its row alone.
struct CliCommand {
    std::string_view name;
    std::string_view synopsis;  // the words after the name, for the usage
    std::string_view summary;
    // Both bounds count every word after the command name, options and their values included.
    // export-gif takes --loop N, --optimize, --scale N and --no-backdrop, 6 words, and two files,
    // which makes its maximum 8; a new option must raise it.
    std::size_t nMinArgs;
    std::size_t nMaxArgs;
    int (*run)(const CliArgs&);
};

// The largest size_t, marking a command that takes a list of any length.
constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

// New commands are appended, so that the usage keeps its order.
constexpr CliCommand kCommands[] = {
    {"info", "FILE", "facts of an animation, one per line", 1, 1, InfoCommand},
    {"export-gif", "[--loop forever|N] [--optimize] [--scale N] [--no-backdrop] IN OUT.gif",
     "animated GIF, looping unless --loop says", 2, 8, ExportGifCommand},
    {"export-bmp", "[--replace-series] [--no-backdrop] IN OUT.bmp",
     "numbered 24-bit BMP files, one per frame", 2, 4, ExportBmpCommand},
    {"convert", "IN OUT.klv", "native file, version 001", 2, 2, ConvertCommand},
    {"insert", "BASE AT FILE OUT.klv", "FILE's frames before frame AT of BASE, saved as OUT", 4,
     4, InsertCommand},
    {"export-png", "[--replace-series] [--compress best] [--no-backdrop] IN OUT.png",
     "numbered 1-bit PNG files, one per frame", 2, 6, ExportPngCommand},
    {"export-sheet", "[--columns N] [--padding N] [--compress best] [--no-backdrop] IN OUT.png",
     "the frames in a grid in one PNG, and OUT.json", 2, 9, ExportSheetCommand},
    {"export-xbm", "[--no-backdrop] IN OUT.xbm", "X11 bitmap source, one array per frame", 2, 3,
     ExportXbmCommand},
    {"export-c", "[--layout rows|pages] [--invert] [--compress rle|delta] [--no-backdrop] IN OUT.h",
     "C header for small displays", 2, 8, ExportCCommand},
    {"import-images",
     "[--placement fit|fill|stretch] [--method threshold|ordered|floyd-steinberg|atkinson] "
     "[--level N] [--gamma G] [--contrast C] [--time T] [--series] BASE AT OUT.klv FILE...",
     "PNG pictures as 1-bit frames before frame AT of BASE", 4, kAnyCount, ImportImagesCommand},
    {"backdrop", "IN PICTURE OUT.klv | --remove IN OUT.klv",
     "the PNG PICTURE as the backdrop under every frame, or none", 3, 3, BackdropCommand},
    {"import-video",
     "[--start S] [--end S] [--fps F] [--step N] [--placement fit|fill|stretch] "
     "[--method threshold|ordered|floyd-steinberg|atkinson] [--level N] [--gamma G] "
     "[--contrast C] [--steady N] BASE AT OUT.klv VIDEO",
     "a stretch of a video as 1-bit frames before frame AT of BASE", 4, kAnyCount,
     ImportVideoCommand},
    {"new", "[--frames N] [--time T] WIDTHxHEIGHT OUT.klv", "a blank animation of white frames", 2,
     6, NewCommand},
};

// Builds the text from kCommands on each call, two lines a command, in table order.
std::string Usage() {
    std::string str = "usage: kalvetto-cli COMMAND ARGS...\n"
                      "       kalvetto-cli --help | --version\n"
                      "commands:\n";
    for (const CliCommand& c : kCommands) {
        str += "  " + std::string(c.name) + " " + std::string(c.synopsis) + "\n";
        str += "      " + std::string(c.summary) + "\n";
    }
    return str;
}

// Returns the exit status 2, so that callers can return the call itself. An empty reason leaves
// out the first line and prints the usage alone.
int PrintUsageError(const std::string& strWhy) {
    if (!strWhy.empty())
        std::fprintf(stderr, "kalvetto-cli: %s\n", strWhy.c_str());
    std::fputs(Usage().c_str(), stderr);
    return 2;
}

// Takes the words after the program's name and returns the exit status. Exceptions of a command
// pass through to main, which turns them into messages.
int Run(std::span<char*> argv) {
    if (argv.empty())
        return PrintUsageError("");
    const std::string_view first = argv[0];
    if (first == "--help" || first == "-h") {
        std::fputs(Usage().c_str(), stdout);
        // Output to stdout is buffered, so a full disk or a closed descriptor may show only at the
        // flush; its result decides the exit status.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (first == "--version") {
        std::fputs("kalvetto-cli " KALVETTO_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // With the command alone, begin() + 1 is already the end and args is empty; the count check
    // below then rejects it if the command needs more.
    const CliArgs args(argv.begin() + 1, argv.end());
    // Runs before the command is looked up, so the rule holds for every command. Only the bare
    // word is refused: "-h" or "--loop" does not match.
    for (const std::string& strArg : args) {
        if (strArg == "-")
            return PrintUsageError("\"-\" is not a file name here: give the file's path");
    }
    for (const CliCommand& c : kCommands) {
        if (c.name != first)
            continue;
        // Checks the number of words only, not what they are: "info a b" stops here with 2 above
        // its maximum of 1, while "export-gif" with any 2 to 8 words reaches its function.
        if (args.size() < c.nMinArgs || (c.nMaxArgs != kAnyCount && args.size() > c.nMaxArgs))
            return PrintUsageError("wrong number of arguments for " + std::string(c.name));
        return c.run(args);
    }
    return PrintUsageError("unknown command \"" + std::string(first) + "\"");
}

}  // namespace

// Maps each outcome to an exit status: what Run returns, 2 with the usage for a CCliUsageError,
// and 1 with the message alone for other standard exceptions.
int main(int argc, char** argv) {
    // Past a file size limit a write must fail with EFBIG and a message, not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        // Drops the program's name. An argc of 0 must give a length of 0, since -1 cast to size_t
        // would make a huge span.
        return Run(std::span<char*>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
    } catch (const CCliUsageError& e) {
        return PrintUsageError(e.what());
    } catch (const std::exception& e) {
        std::string strMessage = e.what();
        // An exception's text may span lines; the breaks become spaces so that a failure stays one
        // line on stderr.
        for (char& ch : strMessage) {
            if (ch == '\n')
                ch = ' ';
        }
        std::fprintf(stderr, "kalvetto-cli: %s\n", strMessage.c_str());
        return 1;
    }
}
