// The panel's shape, place and fit: the window's size, origin and region per dock side, the scale and
// place on a screen, and the conversions between panel and client coordinates.
#include "render/geometry.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <numeric>

#include "layout/keytable.h"

// This is the placement state shared by the functions below. resetPlacement returns each value to
// its start.
int32_t clientOffset = CLIENT_OFFSET_AT_START;
Size windowSize = {0, 0};
Point windowOrigin = {0, 0};
Scale panelScale = UNIT_SCALE;
Point panelPosition = {0, 0};
// The part of the design shown: FULL_PANEL_AREA, or a box cut to the keys by computePanelArea.
PanelArea panelArea = FULL_PANEL_AREA;

void resetPlacement()
{
    clientOffset = CLIENT_OFFSET_AT_START;
    windowSize = {0, 0};
    windowOrigin = {0, 0};
    panelScale = UNIT_SCALE;
    panelPosition = {0, 0};
    panelArea = FULL_PANEL_AREA;
    // fitPanelToScreen requests each key's fitted quad again through fittedKeyQuad after a new
    // fit.
    std::free(fittedQuads);
    fittedQuads = nullptr;
}

namespace {

// A vertex from sums formed in 64 bits.
Point vertex(int64_t x, int64_t y)
{
    // Each coordinate is summed in 64 bits, so int32 parts cannot overflow on the way, and is
    // passed through wrap32 once at the end.
    return {wrap32(x), wrap32(y)};
}

template <size_t N>
void setVertices(PanelShape& shape, const Point (&points)[N])
{
    shape.vertexCount = static_cast<int>(N);
    std::copy(std::begin(points), std::end(points), shape.vertices);
}

} // namespace

Size scaledPanelSize(Scale scale, const PanelArea& area)
{
    // The rect's sides are subtracted in 64 bits before scaling.
    return {scaleValue(int64_t{area.rect.right} - area.rect.left, scale),
            scaleValue(int64_t{area.rect.bottom} - area.rect.top, scale)};
}

PanelLayout scaledPanelLayout(const PanelLayout& layout, Scale scale)
{
    return {layout.dockSide, scaleValue(layout.tabOffset, scale), scaleValue(layout.tabWidth, scale),
            scaleValue(layout.tabHeight, scale)};
}

namespace {

// Whether the tab runs along x (docked at the top or bottom) or along y (at a side); false without a tab.
bool tabRunsAlongX(DockSide side)
{
    return side == DockSide::Top || side == DockSide::Bottom;
}

bool tabRunsAlongY(DockSide side)
{
    return side == DockSide::Right || side == DockSide::Left;
}

// The interval [*start, *end) grown evenly to `length` and moved, if it must, to lie within [0, limit).
void widenWithin(int32_t* start, int32_t* end, int64_t length, int32_t limit)
{
    // The length is capped at limit so the result can lie within [0, limit). For [400, 500) with
    // length 300 and limit 1024, from = 400 - 100 = 300, giving [300, 600). For [0, 100), from =
    // -100 is clamped to 0, giving [0, 300).
    length = std::min<int64_t>(length, limit);
    if (*end - *start >= length)
        return;
    int64_t from = *start - (length - (*end - *start)) / 2;
    from = std::clamp<int64_t>(from, 0, limit - length);
    *start = static_cast<int32_t>(from);
    *end = static_cast<int32_t>(from + length);
}

} // namespace

PanelArea computePanelArea(const KeyTable* table, const PanelLayout& layout, PanelCut cut)
{
    // Anything but a key cut with at least one key shows the whole design.
    if (cut != PanelCut::Keys || !table || table->count == 0)
        return FULL_PANEL_AREA;
    // Keys are 16-bit numbers, so their corners and the margin stay far inside 32 bits.
    Rect box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    // The box grows to the union of every key's rotated quad bounds.
    for (int i = 0; i < table->count; ++i) {
        const KeyRecord& key = table->keys[i];
        const Rect corners = quadBounds(computeKeyQuad(key.centerX, key.centerY, key.width, key.height, key.angle));
        box = {std::min(box.left, corners.left), std::min(box.top, corners.top), std::max(box.right, corners.right),
               std::max(box.bottom, corners.bottom)};
    }
    PanelArea area = {PanelCut::Keys,
                      {std::max(box.left - PANEL_KEY_MARGIN, 0), std::max(box.top - PANEL_KEY_MARGIN, 0),
                       std::min(box.right + PANEL_KEY_MARGIN, PANEL_WIDTH),
                       std::min(box.bottom + PANEL_KEY_MARGIN, PANEL_HEIGHT)}};
    // Keys wholly off the design leave nothing of it to show.
    if (area.rect.right <= area.rect.left || area.rect.bottom <= area.rect.top)
        return FULL_PANEL_AREA;
    // Along the docked edge, the box is widened so the tab's full length fits inside the area.
    if (tabRunsAlongX(layout.dockSide))
        widenWithin(&area.rect.left, &area.rect.right, layout.tabWidth, PANEL_WIDTH);
    else if (tabRunsAlongY(layout.dockSide))
        widenWithin(&area.rect.top, &area.rect.bottom, layout.tabHeight, PANEL_HEIGHT);
    return area;
}

PanelLayout tabAlongArea(const PanelLayout& layout, const PanelArea& area)
{
    const bool alongX = tabRunsAlongX(layout.dockSide);
    if (area.cut != PanelCut::Keys || (!alongX && !tabRunsAlongY(layout.dockSide)))
        return layout;
    // The tab offset is rewritten relative to the area's start and clamped so the tab stays inside
    // it, never below 0. For offset 400, start 300, length 200 and tab 150, the result is
    // max(min(100, 50), 0) = 50.
    const int64_t start = alongX ? area.rect.left : area.rect.top;
    const int64_t length =
        alongX ? int64_t{area.rect.right} - area.rect.left : int64_t{area.rect.bottom} - area.rect.top;
    const int64_t tabLength = std::max(alongX ? layout.tabWidth : layout.tabHeight, 0);
    PanelLayout along = layout;
    along.tabOffset =
        static_cast<int32_t>(std::max<int64_t>(std::min(layout.tabOffset - start, length - tabLength), 0));
    return along;
}

PanelShape computePanelShape(const PanelLayout& layout, int32_t offset, Scale scale, const PanelArea& area)
{
    const Size panel = scaledPanelSize(scale, area);
    const PanelLayout tab = scaledPanelLayout(tabAlongArea(layout, area), scale);
    // ch moves everything down by the client offset. b is the tab's corner bevel, at least 1 at
    // any scale.
    const int64_t ch = offset;
    const int64_t pw = panel.width;
    const int64_t ph = panel.height;
    const int64_t o = tab.tabOffset;
    const int64_t tw = tab.tabWidth;
    const int64_t th = tab.tabHeight;
    const int64_t b = scaleAtLeastOne(TAB_BEVEL, scale);

    PanelShape shape{};
    shape.valid = true;
    // Each outline is listed from the panel's top-left corner and closes by repeating its first
    // vertex. The tab, with bevelled corners, is drawn on the edge away from the docked side:
    // below for Top, above for Bottom, left of the panel for Right, right for Left. The origin is
    // where the panel starts inside the window.
    switch (layout.dockSide) {
    case DockSide::None:
        shape.size = {wrap32(pw), wrap32(ph)};
        shape.origin = {0, 0};
        setVertices(shape, {vertex(0, 0), vertex(0, ph), vertex(pw, ph), vertex(pw, 0)});
        break;
    case DockSide::Top:
        shape.size = {wrap32(pw), wrap32(ch + ph + th)};
        shape.origin = vertex(0, ch);
        setVertices(shape,
                    {vertex(0, ch), vertex(pw, ch), vertex(pw, ch + ph), vertex(o + tw, ch + ph),
                     vertex(o + tw, ch + ph + th - b), vertex(o + tw - b, ch + ph + th), vertex(o + b, ch + ph + th),
                     vertex(o, ch + ph + th - b), vertex(o, ch + ph), vertex(0, ch + ph), vertex(0, ch)});
        break;
    case DockSide::Bottom:
        shape.size = {wrap32(pw), wrap32(ch + th + ph)};
        shape.origin = vertex(0, ch + th);
        setVertices(shape,
                    {vertex(0, ch + th), vertex(o, ch + th), vertex(o, ch + b), vertex(o + b, ch),
                     vertex(o + tw - b, ch), vertex(o + tw, ch + b), vertex(o + tw, ch + th), vertex(pw, ch + th),
                     vertex(pw, ch + th + ph), vertex(0, ch + th + ph), vertex(0, ch + th)});
        break;
    case DockSide::Right:
        shape.size = {wrap32(tw + pw), wrap32(ch + ph)};
        shape.origin = vertex(tw, ch);
        setVertices(shape, {vertex(tw, ch), vertex(tw + pw, ch), vertex(tw + pw, ch + ph), vertex(tw, ch + ph),
                            vertex(tw, ch + o + th), vertex(b, ch + o + th), vertex(0, ch + o + th - b),
                            vertex(0, ch + o + b), vertex(b, ch + o), vertex(tw, ch + o), vertex(tw, ch)});
        break;
    case DockSide::Left:
        shape.size = {wrap32(tw + pw), wrap32(ch + ph)};
        shape.origin = vertex(0, ch);
        setVertices(shape,
                    {vertex(0, ch), vertex(pw, ch), vertex(pw, ch + o), vertex(tw + pw - b, ch + o),
                     vertex(tw + pw, ch + o + b), vertex(tw + pw, ch + o + th - b), vertex(tw + pw - b, ch + o + th),
                     vertex(pw, ch + o + th), vertex(pw, ch + ph), vertex(0, ch + ph), vertex(0, ch)});
        break;
    // An unknown side gives an invalid shape, and callers then keep the earlier window size and
    // origin.
    default: shape.valid = false; break;
    }
    return shape;
}

PanelShape updateWindowPlacement()
{
    // The area is recomputed from the current keys, layout and panel option before the shape,
    // since the shape's size depends on it.
    panelArea = computePanelArea(keyTable, panelLayout, keymapOptions.panel);
    PanelShape shape = computePanelShape(panelLayout, clientOffset, panelScale, panelArea);
    if (shape.valid) {
        windowSize = shape.size;
        windowOrigin = shape.origin;
    }
    return shape;
}

// Example: for 1920x1080, 1920 * 600 exceeds 1080 * 1024, so the height decides: 1080/600, reduced
// by their gcd of 120, is 9/5.
Scale fitScale(Size screen)
{
    // Whichever side of the screen is the tighter fit sets the scale: W / 1024 when W * 600 <= H * 1024.
    const bool byWidth = int64_t{screen.width} * PANEL_HEIGHT <= int64_t{screen.height} * PANEL_WIDTH;
    const Scale scale = byWidth ? Scale{screen.width, PANEL_WIDTH} : Scale{screen.height, PANEL_HEIGHT};
    const int32_t common = std::gcd(scale.numerator, scale.denominator);
    return {scale.numerator / common, scale.denominator / common};
}

namespace {

// The scale of a panel cut to its keys on a screen: as long as the docked edge allows, at most 45% of
// the other side deep, at most 3. A dock side without an edge takes the full panel's.
Scale cutFitScale(Size screen, const PanelArea& area, DockSide side)
{
    // The smallest of the three candidates wins. For a Bottom dock, area 1024x300 and screen
    // 1920x1080, the candidates are 1.875, 48600/30000 and 3. The middle one is smallest and
    // reduces by a gcd of 600 to 81/50.
    const bool alongX = tabRunsAlongX(side);
    if (!alongX && !tabRunsAlongY(side))
        return fitScale(screen);
    const int32_t width = area.rect.right - area.rect.left;
    const int32_t height = area.rect.bottom - area.rect.top;
    const Scale candidates[] = {
        alongX ? Scale{screen.width, width} : Scale{screen.height, height},
        alongX ? Scale{45 * screen.height, 100 * height} : Scale{45 * screen.width, 100 * width}, Scale{3, 1}};
    Scale scale = candidates[0];
    for (const Scale& candidate : candidates) {
        // Cross-multiplying in 64 bits compares the fractions exactly. On a tie the earlier
        // candidate stays.
        if (int64_t{candidate.numerator} * scale.denominator < int64_t{scale.numerator} * candidate.denominator)
            scale = candidate;
    }
    const int32_t common = std::gcd(scale.numerator, scale.denominator);
    return {scale.numerator / common, scale.denominator / common};
}

} // namespace

bool computePanelFit(Rect screen, const PanelLayout& layout, int32_t offset, PanelFit* fit, const PanelArea& area)
{
    // Each screen side is capped at SCREEN_SIDE_LIMIT. An empty or inverted screen returns false
    // and leaves *fit untouched.
    const int64_t width = std::min<int64_t>(int64_t{screen.right} - screen.left, SCREEN_SIDE_LIMIT);
    const int64_t height = std::min<int64_t>(int64_t{screen.bottom} - screen.top, SCREEN_SIDE_LIMIT);
    if (width <= 0 || height <= 0)
        return false;
    const Size side = {static_cast<int32_t>(width), static_cast<int32_t>(height)};
    const bool cut = area.cut == PanelCut::Keys;
    PanelFit result{};
    result.scale = cut ? cutFitScale(side, area, layout.dockSide) : fitScale(side);
    result.panel = scaledPanelSize(result.scale, area);
    result.shape = computePanelShape(layout, offset, result.scale, area);
    result.tab = scaledPanelLayout(tabAlongArea(layout, area), result.scale);
    // The scale lets the panel fill the screen on one side at least, or less than that, so neither
    // spare is negative.
    const int64_t spareX = width - result.panel.width;
    const int64_t spareY = height - result.panel.height;
    // By default the panel is centred. A docked panel is pushed against its edge of the screen.
    int64_t x = spareX / 2;
    int64_t y = spareY / 2;
    switch (layout.dockSide) {
    case DockSide::None:
        if (cut) {
            // Where the full panel would show this part of the design.
            const Size full = scaledPanelSize(result.scale);
            // An undocked cut panel sits where the full panel, centred, would show this part of
            // the design, so the keys do not move when the cut is turned on.
            x = (width - full.width) / 2 + scaleValue(area.rect.left, result.scale);
            y = (height - full.height) / 2 + scaleValue(area.rect.top, result.scale);
        }
        break;
    case DockSide::Top: y = 0; break;
    case DockSide::Bottom: y = spareY; break;
    case DockSide::Right: x = spareX; break;
    case DockSide::Left: x = 0; break;
    default:
        x = 0;
        y = 0;
        break;
    }
    // Positions are made absolute by adding the screen's top-left corner.
    result.panelPosition = vertex(screen.left + x, screen.top + y);
    *fit = result;
    return true;
}

bool fitPanelToScreen(Rect screen)
{
    PanelFit fit{};
    const PanelArea area = computePanelArea(keyTable, panelLayout, keymapOptions.panel);
    // On failure nothing is stored, so the placement before the call stays.
    if (!computePanelFit(screen, panelLayout, clientOffset, &fit, area))
        return false;
    panelArea = area;
    panelScale = fit.scale;
    panelPosition = fit.panelPosition;
    if (fit.shape.valid) {
        windowSize = fit.shape.size;
        windowOrigin = fit.shape.origin;
    }
    // This runs after the new area, scale and position are stored, so each call sees the new fit.
    for (int i = 0; keyTable && i < keyTable->count; ++i)
        fittedKeyQuad(i);
    return true;
}

Point shownWindowPosition()
{
    // The window's screen position is the panel's position less the panel's place inside the
    // window.
    return vertex(int64_t{panelPosition.x} - windowOrigin.x, int64_t{panelPosition.y} - windowOrigin.y);
}

Point panelClientOrigin()
{
    // The panel's client origin is its window origin moved up by the client offset.
    return vertex(windowOrigin.x, int64_t{windowOrigin.y} - clientOffset);
}

Point designClientOrigin()
{
    const Point panel = panelClientOrigin();
    // Design point (0, 0) lies up and left of the panel's client origin by the scaled corner of
    // the area, so the cut-away part of the design falls outside the client area.
    return vertex(int64_t{panel.x} - scaleValue(panelArea.rect.left, panelScale),
                  int64_t{panel.y} - scaleValue(panelArea.rect.top, panelScale));
}

Point clientToPanel(Point client)
{
    // The inverse scale takes a client pixel to the nearest design point; exact at the unit scale.
    const Point origin = designClientOrigin();
    // Swapping numerator and denominator undoes the panel scale. panelToClient is its opposite,
    // going through the same design origin.
    const Scale inverse = {panelScale.denominator, panelScale.numerator};
    return {scaleValue(int64_t{client.x} - origin.x, inverse), scaleValue(int64_t{client.y} - origin.y, inverse)};
}

Point panelToClient(Point panel)
{
    const Point origin = designClientOrigin();
    return vertex(int64_t{origin.x} + scaleValue(panel.x, panelScale),
                  int64_t{origin.y} + scaleValue(panel.y, panelScale));
}
