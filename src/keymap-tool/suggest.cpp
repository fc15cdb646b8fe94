// The suggest command: feeds each line's text to the prediction core as the keyboard types it, and prints what it
// suggests.
#include "keymap-tool/suggest.h"

#include <chrono>
#include <cstdlib>

#include "layout/u16text.h"
#include "predict/predict.h"

namespace {

const char usage[] = "usage: plumtide-keymap suggest [-n N] [--words FILE]\n";

// The text of one input line: `\n`, `\t` and `\\` stand for a new line, a tab and a backslash; any
// other backslash stands for itself.
std::u16string unescape(const std::string& line)
{
    // Escapes are decoded on the UTF-8 bytes, left to right, so "a\\n" gives a, a backslash and n
    // rather than a line break, and a lone backslash at the end stays.
    std::string plain;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                plain.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : '\\');
                ++i;
                continue;
            }
        }
        plain.push_back(line[i]);
    }
    return utf8ToUtf16(plain);
}

// Returns false only at end of input with nothing read, so a final line without a line feed still
// counts, and an empty line mid-stream yields an empty text; a CRLF line loses its carriage
// return.
bool readLine(std::FILE* in, std::string* line)
{
    line->clear();
    int c;
    while ((c = std::fgetc(in)) != EOF && c != '\n')
        line->push_back(static_cast<char>(c));
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return c != EOF || !line->empty();
}

} // namespace

int suggestCommand(const std::vector<std::u16string>& args, const std::u16string& programDirectory, std::FILE* in,
                   std::FILE* out, std::FILE* err)
{
    int count = 3;
    std::u16string path;
    bool named = false;
    for (size_t i = 1; i < args.size(); ++i) {
        // A repeated -n takes the last value; a second --words, or either option without a value,
        // falls through to the usage error.
        if (args[i] == u"-n" && i + 1 < args.size()) {
            const std::string number = utf16ToUtf8(args[++i]);
            char* end = nullptr;
            // Rejects "", "3x", "0" and anything above MAX_SUGGESTIONS, which keeps count within
            // the rows of `words`.
            const long n = std::strtol(number.c_str(), &end, 10);
            if (number.empty() || *end != 0 || n < 1 || n > MAX_SUGGESTIONS) {
                std::fputs(usage, err);
                return 2;
            }
            count = static_cast<int>(n);
        } else if (args[i] == u"--words" && i + 1 < args.size() && !named) {
            path = args[++i];
            named = true;
        } else {
            std::fputs(usage, err);
            return 2;
        }
    }
    if (!named)
        path = programDirectory.empty() ? DEFAULT_WORDS_FILE : programDirectory + u"/" + DEFAULT_WORDS_FILE;

    // Reset before the load and again on the way out; the loop below never resets, so each line's
    // text follows on from the lines before it.
    resetPrediction();
    const auto loadStarted = std::chrono::steady_clock::now();
    const WordModelStatus status = loadWordModelFile(path.c_str());
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStarted).count();
    if (status != WordModelStatus::Loaded) {
        std::fprintf(err, "plumtide-keymap: %s: %s\n", utf16ToUtf8(path).c_str(), wordModelProblem(status));
        return 2;
    }
    // For tools/bench: how long the load and each suggestion took, on the standard error at the end.
    const bool timed = std::getenv("PLUMTIDE_SUGGEST_TIMES") != nullptr;
    std::vector<double> times;

    std::string line;
    // One extra unit per row leaves room for the terminating NUL that utf16ToUtf8 reads up to.
    char16_t words[MAX_SUGGESTIONS][MAX_WORD_UNITS + 1];
    while (readLine(in, &line)) {
        for (char16_t unit : unescape(line))
            noteTyped(unit);
        // Only the suggestWords call is timed, not the noteTyped calls for the line.
        const auto started = std::chrono::steady_clock::now();
        const int given = suggestWords(words, count, false);
        if (timed)
            times.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
        // Suggestions are separated by tabs; when none are given the output line is empty, so
        // output lines stay paired with input lines.
        for (int i = 0; i < given; ++i) {
            if (i > 0)
                std::fputc('\t', out);
            std::fputs(utf16ToUtf8(words[i]).c_str(), out);
        }
        std::fputc('\n', out);
        // Flushing after each line lets a piped reader see each answer before sending the next
        // line; a failed flush stops reading input.
        if (std::fflush(out) != 0)
            break;
    }
    if (timed) {
        std::fprintf(err, "load_ms %.3f\n", loadMs);
        for (double t : times)
            std::fprintf(err, "suggest_us %.3f\n", t);
    }
    resetPrediction();
    return 0;
}
