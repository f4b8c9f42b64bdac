#include "app/KalvettoApp.h"

int main(int argc, char** argv) {
    CKalvettoApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    return app.exec();
}
