// Character facts answered from the generated Unicode tables, by binary search.
#include "layout/characters.h"

#include <cstdint>

namespace {

#include "layout/unicode_tables.inc"

constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Index of the last row whose `first` is at most c, or -1 when c lies before every row.
template <class Row, int N>
int lastRowStartingAtOrBefore(const Row (&rows)[N], char32_t c)
{
    int low = 0;
    int high = N;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (rows[middle].first <= c)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

int hexDigitValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    return -1;
}

} // namespace

bool isAssignedCharacter(char32_t c)
{
    // The table lists surrogates (category Cs) as assigned; they never stand for a character alone.
    if (c > LAST_CODE_POINT || isSurrogate(c))
        return false;
    const int row = lastRowStartingAtOrBefore(AssignedRanges, c);
    return row >= 0 && c <= AssignedRanges[row].last;
}

char32_t upperCaseCharacter(char32_t c)
{
    const int row = lastRowStartingAtOrBefore(UpperRuns, c);
    if (row < 0)
        return c;
    const UpperRun& run = UpperRuns[row];
    if (c > run.last || (c - run.first) % run.stride != 0)
        return c;
    return static_cast<char32_t>(static_cast<int32_t>(c) + run.delta);
}

int encodeUtf16(char32_t c, char16_t* out)
{
    if (c > LAST_CODE_POINT || isSurrogate(c))
        return 0;
    if (c < 0x10000) {
        out[0] = static_cast<char16_t>(c);
        return 1;
    }
    const char32_t offset = c - 0x10000;
    out[0] = static_cast<char16_t>(0xD800 + (offset >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    return 2;
}

bool parseCharacterCode(const char16_t* text, char32_t* c)
{
    if (text[0] != u'U' || text[1] != u'+')
        return false;
    char32_t value = 0;
    int digits = 0;
    for (const char16_t* unit = text + 2; *unit != 0; ++unit) {
        const int digit = hexDigitValue(*unit);
        // Stopping at the seventh digit keeps the value within 24 bits and never reads far past a long field.
        if (digit < 0 || ++digits > 6)
            return false;
        value = value * 16 + static_cast<char32_t>(digit);
    }
    if (digits < 4)
        return false;
    *c = value;
    return true;
}
