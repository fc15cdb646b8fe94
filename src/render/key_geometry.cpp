// Key corners and hit testing: where each key lies at the panel's scale and which key a point falls in.
#include "render/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "layout/keytable.h"

FittedQuad* fittedQuads = nullptr;

namespace {

int32_t truncate(double value)
{
    return static_cast<int32_t>(value);
}

// A vertex from sums formed in 64 bits.
Point vertex(int64_t x, int64_t y)
{
    return {wrap32(x), wrap32(y)};
}

// Corners from a centre and half extents (negative for a negative size), upright or turned.
KeyQuad quadAround(int32_t cx, int32_t cy, double halfWidth, double halfHeight, int32_t angle)
{
    const double left = -halfWidth;
    const double top = -halfHeight;
    const double right = halfWidth;
    const double bottom = halfHeight;
    const double offsets[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};

    KeyQuad quad{};
    if (angle == 0) {
        for (int i = 0; i < 4; ++i)
            quad.corner[i] = vertex(int64_t{cx} + truncate(offsets[i][0]), int64_t{cy} + truncate(offsets[i][1]));
        return quad;
    }
    // Positive angles turn counter-clockwise on a screen whose y grows downwards. Every step is a
    // named double so that it is rounded where the corner rule says, on x87 builds as well.
    const double product = static_cast<double>(angle) * -std::numbers::pi;
    const double theta = product / 1800.0;
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    for (int i = 0; i < 4; ++i) {
        const double u = offsets[i][0];
        const double v = offsets[i][1];
        // Each product is rounded on its own (no fused multiply-add), and the offset is truncated
        // before the centre is added, pulling every corner toward the centre.
        const double su = cs * u;
        const double sv = sn * v;
        const double tu = sn * u;
        const double tv = cs * v;
        const double dx = su - sv;
        const double dy = tu + tv;
        quad.corner[i] = vertex(int64_t{cx} + truncate(dx), int64_t{cy} + truncate(dy));
    }
    return quad;
}

// A client point relative to the design's origin, in screen pixels.
Point clientToScreenPanel(int32_t clientX, int32_t clientY)
{
    const Point origin = designClientOrigin();
    return vertex(int64_t{clientX} - origin.x, int64_t{clientY} - origin.y);
}

// An upright key holds its left column and top row and not its right column and bottom row; a turned
// one is asked by the crossing count.
int quadHolds(const KeyQuad& quad, bool upright, Point p)
{
    if (!upright)
        return quadContainsPoint(p, quad);
    const Point& first = quad.corner[0];
    const Point& third = quad.corner[2];
    return first.x <= p.x && p.x < third.x && first.y <= p.y && p.y < third.y ? 1 : 0;
}

} // namespace

KeyQuad computeKeyQuad(int32_t cx, int32_t cy, int32_t width, int32_t height, int32_t angle)
{
    return quadAround(cx, cy, static_cast<double>(width) * 0.5, static_cast<double>(height) * 0.5, angle);
}

KeyQuad scaledKeyQuad(const KeyRecord& key, Scale scale)
{
    // w * n / (2 d): the product is exact in a double and the quotient rounded once, so at the unit
    // scale it is exactly half the size, as computeKeyQuad takes it.
    const double twiceDenominator = 2.0 * scale.denominator;
    const double halfWidth = static_cast<double>(int64_t{key.width} * scale.numerator) / twiceDenominator;
    const double halfHeight = static_cast<double>(int64_t{key.height} * scale.numerator) / twiceDenominator;
    return quadAround(scaleValue(key.centerX, scale), scaleValue(key.centerY, scale), halfWidth, halfHeight, key.angle);
}

KeyQuad fittedKeyQuad(int index)
{
    const KeyRecord& key = keyTable->keys[index];
    if (!fittedQuads)
        fittedQuads = static_cast<FittedQuad*>(std::calloc(MAX_KEYS, sizeof(FittedQuad)));
    if (!fittedQuads)
        return scaledKeyQuad(key, panelScale);
    FittedQuad& fitted = fittedQuads[index];
    // Made again only when the fit or the key has changed since: a key table filled or replaced after
    // the fit gets its corners at the first press or paint that asks.
    if (!fitted.made || !(fitted.scale == panelScale) || fitted.centerX != key.centerX ||
        fitted.centerY != key.centerY || fitted.width != key.width || fitted.height != key.height ||
        fitted.angle != key.angle)
        fitted = {true,      panelScale, key.centerX, key.centerY,
                  key.width, key.height, key.angle,   scaledKeyQuad(key, panelScale)};
    return fitted.quad;
}

Rect quadBounds(const KeyQuad& quad)
{
    Rect box = {quad.corner[0].x, quad.corner[0].y, quad.corner[0].x, quad.corner[0].y};
    for (const Point& c : quad.corner) {
        box.left = std::min(box.left, c.x);
        box.top = std::min(box.top, c.y);
        box.right = std::max(box.right, c.x);
        box.bottom = std::max(box.bottom, c.y);
    }
    return box;
}

int turnDirection(Point p, Point a, Point b)
{
    const int64_t ax = int64_t{a.x} - b.x;
    const int64_t ay = int64_t{a.y} - b.y;
    const int64_t px = int64_t{p.x} - a.x;
    const int64_t py = int64_t{p.y} - a.y;
    if (py * ax > px * ay)
        return 1;
    if (py * ax < px * ay)
        return -1;
    if (px * ax < 0 || py * ay < 0)
        return -1;
    if (ax * ax + ay * ay >= px * px + py * py)
        return 0;
    return -1;
}

int quadContainsPoint(Point point, const KeyQuad& quad)
{
    // The count is right only from a point outside the quad. A quad whose bounding box takes in
    // (-1000, -1000) counts from a point beyond that box instead, so that no key answers the wrong
    // way round. The step is not diagonal, so that a quad collapsed onto a 45-degree line through
    // its box's corner never has the far point on its own line.
    Point far = HIT_FAR_POINT;
    const Rect box = quadBounds(quad);
    if (far.x >= box.left && far.x <= box.right && far.y >= box.top && far.y <= box.bottom)
        far = vertex(int64_t{box.left} - 1000, int64_t{box.top} - 999);

    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const Point& prev = quad.corner[(i + 3) % 4];
        const Point& cur = quad.corner[i];
        if (turnDirection(point, cur, prev) * turnDirection(far, cur, prev) > 0)
            continue;
        if (turnDirection(prev, far, point) * turnDirection(cur, far, point) > 0)
            continue;
        ++count;
    }
    return count % 2;
}

int keyContainsPoint(const KeyRecord& key, int32_t clientX, int32_t clientY)
{
    return quadHolds(scaledKeyQuad(key, panelScale), key.angle == 0, clientToScreenPanel(clientX, clientY));
}

int fittedKeyContainsPoint(int index, int32_t clientX, int32_t clientY)
{
    return quadHolds(fittedKeyQuad(index), keyTable->keys[index].angle == 0, clientToScreenPanel(clientX, clientY));
}

int fittedKeyAt(int32_t clientX, int32_t clientY)
{
    for (int i = 0; keyTable && i < keyTable->count; ++i) {
        if (fittedKeyContainsPoint(i, clientX, clientY))
            return i;
    }
    return -1;
}
