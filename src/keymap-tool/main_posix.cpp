// Entry point of plumtide-keymap on POSIX systems: arguments arrive as UTF-8.
#include <climits>
#include <unistd.h>

#include "keymap-tool/keymap_tool.h"

int main(int argc, char** argv)
{
    char self[PATH_MAX];
    // readlink writes no terminating NUL and returns -1 on failure; any failure leaves the
    // directory unset, so english.words is then looked for in the current directory.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string path(self, static_cast<size_t>(length));
        // The directory is everything before the last slash, so "/opt/pt/plumtide-keymap" gives
        // "/opt/pt".
        setKeymapToolDirectory(utf8ToUtf16(path.substr(0, path.find_last_of('/'))));
    }
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(utf8ToUtf16(argv[i]));
    return runKeymapTool(args, stdout, stderr);
}
