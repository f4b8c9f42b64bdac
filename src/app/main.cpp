#include <csignal>

#include "app/KalvettoApp.h"

int main(int argc, char** argv) {
    // Past a file size limit a save must fail with EFBIG, as on a full disk, and not end the run.
    std::signal(SIGXFSZ, SIG_IGN);
    CKalvettoApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    return app.exec();
}
