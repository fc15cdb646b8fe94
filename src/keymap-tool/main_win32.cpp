// Entry point of plumtide-keymap.exe: wide-character arguments, binary standard input and output.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "keymap-tool/keymap_tool.h"

int wmain(int argc, wchar_t** argv)
{
    // The output is UTF-8 with LF line ends on every platform; suggest reads its input the same way.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        std::u16string path(reinterpret_cast<const char16_t*>(self), length);
        setKeymapToolDirectory(path.substr(0, path.find_last_of(u"\\/")));
    }
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    return runKeymapTool(args, stdout, stderr);
}
