// The rows of switch scanning: which keys the switch can reach, grouped into the rows the eye reads, in reading order.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <tuple>

#include "input/scan.h"
#include "layout/vkeynames.h"
#include "render/geometry.h"

namespace {

constexpr uint8_t VK_SHIFT_ANY = 0x10;
constexpr uint8_t VK_CONTROL_ANY = 0x11;
constexpr uint8_t VK_MENU_ANY = 0x12;
constexpr uint8_t VK_LSHIFT_CODE = 0xA0;

// A key the switch can reach: its centre is on the shown part of the design, and the key is the one a
// tap on that centre presses.
bool reachable(int index)
{
    const KeyRecord& key = keyTable->keys[index];
    const Rect& area = panelArea.rect;
    if (key.centerX < area.left || key.centerX >= area.right || key.centerY < area.top || key.centerY >= area.bottom)
        return false;
    const Point centre = panelToClient({key.centerX, key.centerY});
    const int hit = fittedKeyAt(centre.x, centre.y);
    return hit < 0 || hit >= index;
}

// Keys left to right by their centres, then top to bottom; the table's order breaks ties.
bool leftOf(int a, int b)
{
    const KeyRecord& ka = keyTable->keys[a];
    const KeyRecord& kb = keyTable->keys[b];
    return std::tuple{ka.centerX, ka.centerY, a} < std::tuple{kb.centerX, kb.centerY, b};
}

int32_t medianHeight(const int* keys, int count)
{
    int32_t heights[MAX_KEYS];
    for (int i = 0; i < count; ++i)
        heights[i] = std::abs(int32_t{keyTable->keys[keys[i]].height});
    std::sort(heights, heights + count);
    return heights[count / 2];
}

// How far key b's centre lies from the line key a's legends stand on (through a's centre, turned with
// a), in design units.
double offBaseline(int a, int b)
{
    const KeyRecord& ka = keyTable->keys[a];
    const KeyRecord& kb = keyTable->keys[b];
    const double angle = ka.angle * std::numbers::pi / 1800.0;
    return (kb.centerX - ka.centerX) * std::sin(angle) + (kb.centerY - ka.centerY) * std::cos(angle);
}

// Groups of keys joined as one row, each named by the smallest index of the reachable order in it.
struct Groups {
    int of[MAX_KEYS];

    int find(int i)
    {
        while (of[i] != i)
            i = of[i] = of[of[i]];
        return i;
    }
    void join(int a, int b)
    {
        a = find(a);
        b = find(b);
        of[std::max(a, b)] = std::min(a, b);
    }
};

// Each group's keys at its two ends, left and right, by their centres, and its highest centre; indices
// into the reachable order, by the group's name.
struct Ends {
    int left, right;
    int32_t top;
};

void measure(const ScanRows& rows, Groups& groups, Ends* ends)
{
    for (int i = 0; i < rows.keyCount; ++i)
        ends[i] = {-1, -1, INT32_MAX};
    for (int i = 0; i < rows.keyCount; ++i) {
        Ends& e = ends[groups.find(i)];
        const int key = rows.order[i];
        if (e.left < 0 || leftOf(key, rows.order[e.left]))
            e.left = i;
        if (e.right < 0 || leftOf(rows.order[e.right], key))
            e.right = i;
        e.top = std::min<int32_t>(e.top, keyTable->keys[key].centerY);
    }
}

// A key that ends the keyboard in either layer.
bool exits(int key)
{
    return keyTable->keys[key].vk == VK_EXIT || keyTable->keys[key].fnVk == VK_EXIT;
}

// Keys stand in one line when each lies within half the median key height of the line the other's
// legends stand on: the keys of a turned half climb along their own line as a row of upright keys runs
// level.
void joinLines(const ScanRows& rows, double half, Groups& groups)
{
    for (int i = 0; i < rows.keyCount; ++i) {
        for (int j = i + 1; j < rows.keyCount; ++j) {
            const int a = rows.order[i];
            const int b = rows.order[j];
            if (std::abs(offBaseline(a, b)) < half && std::abs(offBaseline(b, a)) < half)
                groups.join(i, j);
        }
    }
}

// A key alone, turned otherwise than its neighbours, stands in the line whose legends' line passes
// nearest its centre, within half the median height.
void joinSingleKeys(const ScanRows& rows, double half, Groups& groups)
{
    const int n = rows.keyCount;
    int lineOf[MAX_KEYS];
    int lineSize[MAX_KEYS] = {};
    for (int i = 0; i < n; ++i)
        ++lineSize[lineOf[i] = groups.find(i)];
    for (int i = 0; i < n; ++i) {
        if (lineSize[lineOf[i]] != 1)
            continue;
        int nearest = -1;
        double distance = half;
        for (int j = 0; j < n; ++j) {
            const double off = std::abs(offBaseline(rows.order[j], rows.order[i]));
            if (lineSize[lineOf[j]] > 1 && off < distance) {
                nearest = j;
                distance = off;
            }
        }
        if (nearest >= 0)
            groups.join(i, nearest);
    }
}

// Lines side by side read as one row where they meet at one height, as the two halves of a split
// keyboard do: the right end of one, left of the other's left end and level with it.
void joinSideBySide(const ScanRows& rows, double half, Groups& groups)
{
    Ends ends[MAX_KEYS];
    measure(rows, groups, ends);
    bool line[MAX_KEYS];
    for (int i = 0; i < rows.keyCount; ++i)
        line[i] = groups.find(i) == i;
    for (int i = 0; i < rows.keyCount; ++i) {
        for (int j = 0; j < rows.keyCount; ++j) {
            if (!line[i] || !line[j] || i == j)
                continue;
            const KeyRecord& right = keyTable->keys[rows.order[ends[i].right]];
            const KeyRecord& left = keyTable->keys[rows.order[ends[j].left]];
            if (right.centerX < left.centerX && std::abs(right.centerY - left.centerY) < half)
                groups.join(i, j);
        }
    }
}

} // namespace

void computeScanRows(ScanRows& rows)
{
    rows.count = 0;
    rows.keyCount = 0;
    rows.start[0] = 0;
    for (int i = 0; keyTable && i < keyTable->count; ++i) {
        if (reachable(i))
            rows.order[rows.keyCount++] = i;
    }
    const int n = rows.keyCount;
    if (n == 0)
        return;
    const double half = medianHeight(rows.order, n) / 2.0;
    Groups groups{};
    for (int i = 0; i < n; ++i)
        groups.of[i] = i;
    joinLines(rows, half, groups);
    joinSingleKeys(rows, half, groups);
    joinSideBySide(rows, half, groups);
    // Rows top to bottom by their highest centre, each left to right.
    Ends ends[MAX_KEYS];
    measure(rows, groups, ends);
    const auto rowOf = [&](int i) { return std::tuple{ends[groups.find(i)].top, groups.find(i)}; };
    int sorted[MAX_KEYS];
    for (int i = 0; i < n; ++i)
        sorted[i] = i;
    std::sort(sorted, sorted + n, [&](int a, int b) { return rowOf(a) < rowOf(b); });
    int order[MAX_KEYS];
    for (int i = 0; i < n; ++i)
        order[i] = rows.order[sorted[i]];
    for (int begin = 0; begin < n;) {
        int end = begin + 1;
        while (end < n && rowOf(sorted[end]) == rowOf(sorted[begin]))
            ++end;
        std::sort(order + begin, order + end, leftOf);
        // The Exit key comes last in its row: a switch pressed a moment early takes a row's first key.
        // (Moved by hand: the library's stable partition takes a buffer from the heap.)
        int exitKeys[MAX_KEYS];
        int exitCount = 0;
        int kept = begin;
        for (int i = begin; i < end; ++i) {
            if (exits(order[i]))
                exitKeys[exitCount++] = order[i];
            else
                order[kept++] = order[i];
        }
        std::copy(exitKeys, exitKeys + exitCount, order + kept);
        rows.start[++rows.count] = end;
        begin = end;
    }
    std::copy(order, order + n, rows.order);
}

bool isScanKey(uint8_t scanKey, uint32_t virtualKey)
{
    if (virtualKey == scanKey)
        return true;
    // VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU in pairs from 0xA0.
    const bool generic = scanKey == VK_SHIFT_ANY || scanKey == VK_CONTROL_ANY || scanKey == VK_MENU_ANY;
    const uint32_t left = VK_LSHIFT_CODE + 2u * (scanKey - VK_SHIFT_ANY);
    return generic && (virtualKey == left || virtualKey == left + 1);
}
