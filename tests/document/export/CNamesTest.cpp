// The names of the C sources we write, made from file names that are the C library's own: each
// header still compiles beside every standard header, and no name is reserved.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>

#include "document/export/CArrayWriter.h"
#include "document/export/CSourceText.h"
#include "document/export/ExportTestSupport.h"
#include "document/export/XbmWriter.h"
#include "document/gif/GifTestSupport.h"

namespace {

using namespace exporttest;

constexpr const char* kCc = "/usr/bin/cc";

// File names that spell guards, macros, types, functions and keywords of the C library and
// the system, and the reserved shapes (a leading underscore, a capital after it, doubled ones).
const char* const kNames[] = {
    "_stdint",  "stdint",   "_STDINT_H", "STDINT_H", "_Bool",    "__x",     "a__b",
    "errno",    "EINVAL",   "stdout",    "printf",   "FILE",     "size_t",  "int8_t",
    "NULL",     "EOF",      "assert",    "SIG_ERR",  "INT8_WIDTH", "UINT8_MAX", "bool",
    "true",     "and",      "static",    "int",      "main",     "LC_ALL",  "PRIu8",
    "isalpha",  "strlen",   "HUGE_VAL",  "va_list",  "offsetof", "linux",   "unix",
    "_GNU_SOURCE", "__STDC__", "errno.h", "9lives",  "_",
};

const char* const kStandardHeaders[] = {
    "assert.h", "ctype.h",  "errno.h",   "float.h",  "limits.h", "locale.h",  "math.h",
    "setjmp.h", "signal.h", "stdarg.h",  "stddef.h", "stdint.h", "stdio.h",   "stdlib.h",
    "string.h", "time.h",   "inttypes.h", "stdbool.h", "wchar.h", "wctype.h", "iso646.h",
    "fenv.h",   "complex.h", "unistd.h",  "fcntl.h",  "sys/types.h", "sys/stat.h",
};

class CNames : public ScratchFolder {};

TEST_F(CNames, HeadersOfLibraryNamesCompileBesideEveryStandardHeader) {
    if (::access(kCc, X_OK) != 0)
        GTEST_SKIP() << "no C compiler";
    CKalvettoDoc doc;
    giftest::MakeDoc(doc, 9, 5, 2);
    std::string strMain, strUses;
    int nFile = 0;
    const std::regex reserved("(^|[^A-Za-z0-9_])(_[A-Z_]|[A-Za-z0-9]*__)");
    for (const char* pszName : kNames) {
        // Each in a folder of its own, so that file names may repeat across the two kinds.
        const std::string strFolder = Path(std::to_string(nFile++));
        fs::create_directory(strFolder);
        const std::string strC = strFolder + "/" + pszName + ".h";
        const std::string strXbm = strFolder + "/" + pszName + ".xbm";
        ExportCArray(doc, strC, {});
        ExportXbm(doc, strXbm);
        for (const std::string& strFile : {strC, strXbm}) {
            const std::vector<BYTE> bytes = ReadAll(strFile);
            const std::string strText(bytes.begin(), bytes.end());
            std::smatch m;
            // Comments may say what they like; the code holds no reserved name.
            const std::string strCode = std::regex_replace(strText, std::regex("/\\*[^]*?\\*/"), "");
            EXPECT_FALSE(std::regex_search(strCode, m, reserved))
                << strFile << " names \"" << m.str(0) << "\"";
        }
        // The C header twice (its guard holds), the XBM once.
        strMain += "#include \"" + strC + "\"\n#include \"" + strC + "\"\n#include \"" + strXbm +
                   "\"\n";
        // What each header declares is there: a guard taken by the system would hide it.
        const std::string strId = GetCIdentifier(strC);
        strUses += "    n += " + strId + "_count + " + strId + "_width + (int)sizeof " + strId +
                   "_frames + (int)sizeof " + strId + "_0_bits;\n";
    }
    strMain += "int main(void) {\n    int n = 0;\n" + strUses + "    return n == 0;\n}\n";
    std::ofstream(Path("main.c")) << strMain;
    std::string strCmd = std::string(kCc) + " -std=c99 -pedantic -Wall -Wextra -Werror " +
                         "-Wno-unused-variable -Wno-unused-const-variable";
    for (const char* pszHeader : kStandardHeaders)
        strCmd += std::string(" -include ") + pszHeader;
    // The compiler's messages are wanted: RunCommand drops the standard error.
    std::string strOut;
    RunCommand("{ " + strCmd + " -o '" + Path("main") + "' '" + Path("main.c") +
                   "' 2>&1; echo \"exit $?\"; }",
               &strOut);
    EXPECT_TRUE(strOut.ends_with("exit 0\n")) << strOut;
}

}  // namespace
