#pragma once
// The independent programs the interop tests compare with (ImageMagick's convert, gifsicle,
// Python with Pillow), found on the PATH. scripts/test installs every one and sets
// KALVETTO_REQUIRE_REFERENCES=1, so there a missing one fails its test instead of skipping it: a
// skip would still end with every test passed. A plain ctest skips with the reason.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace reftools {

// The first executable file called name in the PATH's folders; empty when there is none.
inline std::string FindOnPath(std::string_view name) {
    const char* pszPath = std::getenv("PATH");
    std::string_view path = pszPath ? pszPath : "/usr/local/bin:/usr/bin:/bin";
    while (!path.empty()) {
        const auto nColon = path.find(':');
        std::string_view dir = path.substr(0, nColon);
        path = nColon == std::string_view::npos ? std::string_view() : path.substr(nColon + 1);
        std::string candidate = std::string(dir.empty() ? "." : dir) + "/" + std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// A Python that imports PIL: the PATH's python3 first, then the system's, whose Debian package
// is what scripts/setup installs.
inline std::string FindPythonWithPillow() {
    for (std::string python : {FindOnPath("python3"), std::string("/usr/bin/python3")}) {
        if (!python.empty() && ::access(python.c_str(), X_OK) == 0 &&
            std::system((python + " -c 'import PIL' >/dev/null 2>&1").c_str()) == 0)
            return python;
    }
    return {};
}

inline bool ReferencesRequired() {
    const char* psz = std::getenv("KALVETTO_REQUIRE_REFERENCES");
    return psz != nullptr && *psz != '\0' && std::string_view(psz) != "0";
}

}  // namespace reftools

// In a test body: stops the test when the reference program is missing, failing it when
// references are required.
#define REQUIRE_REFERENCE(found, what)                                                     \
    do {                                                                                   \
        if ((found))                                                                       \
            break;                                                                         \
        if (reftools::ReferencesRequired())                                                \
            FAIL() << what << " is not installed, and KALVETTO_REQUIRE_REFERENCES is set"; \
        GTEST_SKIP() << what << " is not installed";                                       \
    } while (false)
