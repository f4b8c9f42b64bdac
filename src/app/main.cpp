#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/KalvettoApp.h"

namespace {

constexpr char kHelp[] =
    "usage: kalvetto [FILE]\n"
    "Draw short black-and-white frame-by-frame animations.\n"
    "  FILE         an animation (.klv) or a two-colour GIF to open; without it, a new animation\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "Qt's own options (-platform, -style, ...) are accepted as well.\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so that they work without a display.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("kalvetto " KALVETTO_VERSION "\n", stdout);
        return 0;
    }
    // Past a file size limit a save must fail with EFBIG, as on a full disk, and not end the run.
    std::signal(SIGXFSZ, SIG_IGN);
    CKalvettoApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    return app.exec();
}
