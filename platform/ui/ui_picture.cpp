/*
 * Turns shapes given in user coordinates into pixel operations on a surface, and supplies an
 * in-memory raster that carries those operations out when no other surface is lent. A drawing call
 * maps its corners through the current scale, drops those that are not finite, cuts or clamps the
 * rest to a band around the image, rounds them and hands them to the surface. The current position
 * is shared state: the user-coordinate shapes leave it at their last point even when nothing was
 * drawn, and the next line or text starts there. The text scale is held by the surface, so it is
 * set before text is measured or drawn.
 */
#include "platform/ui/ui_picture.h"

#include "platform/ui/ui_host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ui {

namespace {

// floor(v + 0.5) for the pixel range, without the library call a picture's every corner paid.
int roundPx(double v) {
    // Halves go up: 2.5 gives 3 and -2.5 gives -2. The cast alone would be wrong below zero: for
    // -1.2, u is -0.7 and the cast gives 0, which is above u, so the result is -1. The value must
    // be finite and within the int range, because the cast is undefined otherwise.
    const double u = v + 0.5;
    const int i = static_cast<int>(u); // towards zero
    return static_cast<double>(i) > u ? i - 1 : i;
}

// How far past its edges a shape keeps its own corners: beyond, it is cut to this band, so
// a wide pen's stamp still shows at the edge and no coordinate leaves the int range.
constexpr double ClipMargin = 64;

struct Band {
    double x0, y0, x1, y1;
};

// An image of 100 x 50 pixels gets the band -64 to 164 across and -64 to 114 down.
Band clipBand(double w, double h) { return {-ClipMargin, -ClipMargin, w + ClipMargin, h + ClipMargin}; }

Band clipBand(const Surface& s) { return clipBand(s.widthPx(), s.heightPx()); }

bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Cuts the segment to the band (parametric clipping); false when none of it lies inside.
bool clipSegment(const Band& band, double& x1, double& y1, double& x2, double& y2) {
    // The segment is the start plus t times (dx, dy), and each edge narrows the range t0 to t1.
    // With a band from -64 to 164, a level line from x = -164 to 236 has dx = 400, so t0 = 100/400
    // = 0.25 and t1 = 328/400 = 0.82, which puts the ends at exactly -64 and 164. The slope is
    // kept, and on false the arguments are unchanged.
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - band.x0, band.x1 - x1, y1 - band.y0, band.y1 - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so there is nothing to divide by: it is either
        // wholly outside or not limited here. A segment of no length takes this way for all four
        // edges and survives as a point.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line comes in across this edge, a positive one that it goes out.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The new start waits in ax and ay because the new end is still worked out from the old start.
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

// Each coordinate is moved on its own, which suits the corners of upright boxes; a slanted line
// would change its slope, so lines go through clipSegment instead.
PointPx clamped(const Band& band, double x, double y) {
    return {roundPx(std::clamp(x, band.x0, band.x1)), roundPx(std::clamp(y, band.y0, band.y1))};
}

// Whether step k along a line is drawn in a pen style; wide pens are always solid, as on the
// original's device.
bool styleOn(const Pen& pen, int k) {
    if (pen.width > 1)
        return pen.style != vbInvisible;
    switch (pen.style) {
    // The remainder is the place within one repeat: a dash is 6 steps on and 3 off, and dash-dot
    // adds a single step at place 9 of 12. Styles without a case are drawn solid.
    case vbDash: return k % 9 < 6;
    case vbDot: return k % 3 == 0;
    case vbDashDot: return k % 12 < 6 || k % 12 == 9;
    case vbDashDotDot: return k % 15 < 6 || k % 15 == 9 || k % 15 == 12;
    case vbInvisible: return false;
    default: return true;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Our own raster

RasterSurface::RasterSurface(int w, int h, Color back)
    : w_(std::max(0, w)), h_(std::max(0, h)), px_(size_t(w_) * size_t(h_), back) {}

void RasterSurface::resize(int w, int h, Color back) {
    w = std::max(0, w);
    h = std::max(0, h);
    // An unchanged size keeps the picture as it is; back is used only for area that is added.
    if (w == w_ && h == h_)
        return;
    std::vector<Color> next(size_t(w) * size_t(h), back);
    // Rows are copied one at a time because the row length, and so each pixel's index, changes
    // with the width. The recorded texts are left alone.
    for (int y = 0; y < std::min(h, h_); ++y)
        for (int x = 0; x < std::min(w, w_); ++x)
            next[size_t(y) * w + x] = px_[size_t(y) * w_ + x];
    px_.swap(next);
    w_ = w;
    h_ = h;
}

void RasterSurface::clear(Color back) {
    std::fill(px_.begin(), px_.end(), back);
    texts_.clear();
}

// Pixels outside are dropped silently, which lets stamp and ellipse run over the edges without
// tests of their own.
void RasterSurface::setPixel(int x, int y, Color c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_)
        px_[size_t(y) * w_ + x] = c;
}

Color RasterSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return -1;
    return px_[size_t(y) * w_ + x];
}

void RasterSurface::stamp(int x, int y, const Pen& pen, int step) {
    if (!styleOn(pen, step))
        return;
    const int w = std::max(1, pen.width);
    // The square is centred for odd widths and reaches one pixel further right and down for even
    // ones: width 3 covers -1 to 1, width 2 covers 0 to 1, width 4 covers -1 to 2.
    const int lo = -(w - 1) / 2;
    for (int dy = lo; dy < lo + w; ++dy)
        for (int dx = lo; dx < lo + w; ++dx)
            setPixel(x + dx, y + dy, pen.color);
}

// Integer error stepping with both ends drawn: (0,0) to (3,1) gives (0,0), (1,0), (2,1), (3,1).
// The step count k starts at 0 for each call, so a dash pattern begins anew at each corner of a
// polyline.
void RasterSurface::line(PointPx a, PointPx b, const Pen& pen) {
    int x = a.x, y = a.y;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (int k = 0;; ++k) {
        stamp(x, y, pen, k);
        if (x == b.x && y == b.y)
            break;
        // The error is doubled once before both tests, so a single step can move in x and in y and
        // make a diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void RasterSurface::fillRect(PointPx a, PointPx b, Color c) {
    // The corners may come in any order. Clipping here makes the direct writes below stay in the
    // image, and a rectangle wholly outside gives an empty range.
    const int x1 = std::max(0, std::min(a.x, b.x)), x2 = std::min(w_ - 1, std::max(a.x, b.x));
    const int y1 = std::max(0, std::min(a.y, b.y)), y2 = std::min(h_ - 1, std::max(a.y, b.y));
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            px_[size_t(y) * w_ + x] = c;
}

void RasterSurface::polyline(const std::vector<PointPx>& pts, const Pen& pen) {
    for (size_t i = 1; i < pts.size(); ++i)
        line(pts[i - 1], pts[i], pen);
    // A single point has no segment to draw, so it is stamped as a dot; an empty list draws
    // nothing.
    if (pts.size() == 1)
        stamp(pts[0].x, pts[0].y, pen, 0);
}

void RasterSurface::polygon(const std::vector<PointPx>& pts, const Pen& pen, bool fill,
                            Color fillColor) {
    if (pts.empty())
        return;
    if (fill && pts.size() >= 3) {
        // Even-odd scan of pixel centres.
        int ymin = pts[0].y, ymax = pts[0].y;
        for (const PointPx& p : pts) {
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
        // Only rows of the image are scanned, however far the corners reach.
        ymin = std::max(ymin, 0);
        ymax = std::min(ymax, h_ - 1);
        std::vector<double> xs;
        for (int y = ymin; y <= ymax; ++y) {
            const double cy = y + 0.5;
            xs.clear();
            for (size_t i = 0; i < pts.size(); ++i) {
                const PointPx& p = pts[i];
                const PointPx& q = pts[(i + 1) % pts.size()];
                // Corners are whole numbers and cy ends in .5, so a scan line never passes through
                // a corner. A level edge has both ends on one side and is skipped, which also
                // keeps the division below from meeting zero, and a closed ring gives an even
                // number of crossings.
                if ((p.y <= cy) != (q.y <= cy))
                    xs.push_back(p.x + (cy - p.y) * double(q.x - p.x) / double(q.y - p.y));
            }
            std::sort(xs.begin(), xs.end());
            // Each pair of crossings bounds a filled run of pixels whose centres lie between them.
            // For a square from 0 to 4 the crossings 0 and 4 fill x = 0 to 3; the outline drawn
            // afterwards adds column and row 4.
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = std::max(0, int(std::ceil(xs[i] - 0.5)));
                     x <= std::min(w_ - 1, int(std::floor(xs[i + 1] - 0.5))); ++x)
                    px_[size_t(y) * w_ + x] = fillColor;
        }
    }
    // The first corner is repeated at the end so that the outline closes, and it is drawn last so
    // that the fill does not cover it.
    std::vector<PointPx> ring = pts;
    ring.push_back(pts.front());
    polyline(ring, pen);
}

void RasterSurface::ellipse(double cx, double cy, double rx, double ry, const Pen& pen, bool fill,
                            Color fillColor) {
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (fill && rx > 0 && ry > 0) {
        for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y) {
            const double t = (y - cy) / ry;
            // Rounding the row range outwards can include rows beyond the curve, where the square
            // root below would be of a negative number.
            if (t * t > 1)
                continue;
            const double half = rx * std::sqrt(1 - t * t);
            for (int x = roundPx(cx - half); x <= roundPx(cx + half); ++x)
                setPixel(x, y, fillColor);
        }
    }
    // Eight steps per pixel of the larger radius set the stamps about 0.79 pixels apart at most (2
    // pi / 8), so a solid outline has no gaps. Radius 10 takes 80 steps for a circumference of
    // about 63 pixels. Dash patterns count these steps, not pixels.
    const int steps = std::max(8, int(8 * std::max(rx, ry)));
    for (int k = 0; k < steps; ++k) {
        const double a = 2 * M_PI * k / steps;
        stamp(roundPx(cx + rx * std::cos(a)), roundPx(cy - ry * std::sin(a)), pen, k);
    }
}

void RasterSurface::text(int x, int y, const std::string& s, Color c, bool transparent,
                         Color back) {
    // The background covers the text's cell at the current text scale: four characters at scale 1
    // fill 28 x 13 pixels. The scale is recorded with the text, so later changes do not affect it.
    if (!transparent)
        fillRect({x, y}, {x + textWidthPx(s) - 1, y + textHeightPx() - 1}, back);
    texts_.push_back({x, y, s, c, textScale()});
}

// ---------------------------------------------------------------------------------------------
// The picture

Picture::Picture() : own_(std::make_unique<RasterSurface>()), surface_(own_.get()) {}

Picture::~Picture() = default;

// The lent surface is not owned: it must stay alive until another one, or nullptr, is set here.
// Nothing drawn is carried from one surface to the other.
void Picture::setSurface(Surface* surface) {
    surface_ = surface ? surface : own_.get();
    geometryChanged();
}

void Picture::geometryChanged() {
    // Only our own raster follows the control's size; a lent surface keeps the size its lender
    // gives it. Size changes missed while a surface is lent are made up when setSurface calls this
    // on the way back.
    if (surface_ == own_.get())
        own_->resize(roundPx(TwipsToPixels(Width())), roundPx(TwipsToPixels(Height())),
                     BackColor);
}

void Picture::SetScaleMode(int mode) {
    if (mode == vbUser) {
        // All four values are read before the mode changes, since the getters depend on it. A 200
        // x 100 picture in pixel mode thus becomes a user scale of 200 by 100, which then stays
        // fixed when the image is resized.
        const double l = ScaleLeft(), t = ScaleTop(), w = ScaleWidth(), h = ScaleHeight();
        userLeft_ = l;
        userTop_ = t;
        userWidth_ = w;
        userHeight_ = h;
    }
    // Any mode other than pixels or user falls back to twips.
    scaleMode_ = mode == vbPixels || mode == vbUser ? mode : vbTwips;
}

void Picture::Scale(double x1, double y1, double x2, double y2) {
    scaleMode_ = vbUser;
    userLeft_ = x1;
    userTop_ = y1;
    // The extents keep their sign, which is what turns an axis round. With y1 = 10 and y2 = 0 the
    // height is -10, so y = 10 lands on pixel row 0 and y = 0 on the bottom edge.
    userWidth_ = x2 - x1;
    userHeight_ = y2 - y1;
}

void Picture::ScaleReset() { scaleMode_ = vbTwips; }

double Picture::ScaleLeft() const { return scaleMode_ == vbUser ? userLeft_ : 0; }
double Picture::ScaleTop() const { return scaleMode_ == vbUser ? userTop_ : 0; }

double Picture::ScaleWidth() const {
    if (scaleMode_ == vbUser)
        return userWidth_;
    return scaleMode_ == vbPixels ? widthPx() : PixelsToTwips(widthPx());
}

double Picture::ScaleHeight() const {
    if (scaleMode_ == vbUser)
        return userHeight_;
    return scaleMode_ == vbPixels ? heightPx() : PixelsToTwips(heightPx());
}

double Picture::fromPxX(double px) const {
    // An image without width has no pixels to measure by, so every position reads as the left
    // edge.
    return widthPx() == 0 ? ScaleLeft() : ScaleLeft() + px * ScaleWidth() / widthPx();
}
double Picture::fromPxY(double py) const {
    return heightPx() == 0 ? ScaleTop() : ScaleTop() + py * ScaleHeight() / heightPx();
}

// The scale and the image's size, read once for all the corners of a shape (a month's sediment
// panel places hundreds of boxes); toPxX and toPxY place single points the same way.
struct Picture::Placing {
    double left, top, sw, sh, w, h;
    // A scale of no extent would divide by zero; all points go to pixel 0 instead.
    double x(double v) const { return sw == 0 ? 0 : (v - left) * w / sw; }
    double y(double v) const { return sh == 0 ? 0 : (v - top) * h / sh; }
};

Picture::Placing Picture::placing() const {
    const double w = surface_->widthPx(), h = surface_->heightPx();
    if (scaleMode_ == vbUser)
        return {userLeft_, userTop_, userWidth_, userHeight_, w, h};
    // In twips and pixel modes the extents are derived from the image itself, so the mapping
    // follows its size; in pixel mode the factor is 1.
    return {0, 0, ScaleWidth(), ScaleHeight(), w, h};
}

double Picture::toPxX(double x) const { return placing().x(x); }
double Picture::toPxY(double y) const { return placing().y(y); }

PointPx Picture::px(double x, double y) const { return {roundPx(toPxX(x)), roundPx(toPxY(y))}; }

Pen Picture::pen(Color color) const { return {lineColor(color), DrawWidth, DrawStyle}; }

// The position goes to user coordinate 0, which under a scale set by Scale need not be the
// top-left corner.
void Picture::Cls() {
    surface_->clear(BackColor);
    CurrentX = 0;
    CurrentY = 0;
}

void Picture::Line(double x1, double y1, double x2, double y2, Color color) {
    const Placing at = placing();
    double ax = at.x(x1), ay = at.y(y1), bx = at.x(x2), by = at.y(y2);
    const Band band = clipBand(at.w, at.h);
    // A point that has no place (infinite or not a number) draws nothing; a line reaching far
    // outside is cut at the picture's edge band before it becomes pixels.
    if (finite(ax, ay) && finite(bx, by) && clipSegment(band, ax, ay, bx, by))
        surface_->line({roundPx(ax), roundPx(ay)}, {roundPx(bx), roundPx(by)}, pen(color));
    // The position takes the end as given, not the clipped one, so a chain of LineTo calls goes on
    // correctly after leaving the picture.
    CurrentX = x2;
    CurrentY = y2;
}

void Picture::LineTo(double x2, double y2, Color color) { Line(CurrentX, CurrentY, x2, y2, color); }

void Picture::Box(double x1, double y1, double x2, double y2, Color color) {
    const double ax = toPxX(x1), ay = toPxY(y1), bx = toPxX(x2), by = toPxY(y2);
    if (!finite(ax, ay) || !finite(bx, by)) {
        CurrentX = x2;
        CurrentY = y2;
        return;
    }
    const Band band = clipBand(*surface_);
    const PointPx a = clamped(band, ax, ay), b = clamped(band, bx, by);
    // The fill comes first so that the outline stays on top. It uses fillRect, which includes both
    // corners, and the polygon is therefore asked for the outline only.
    if (FillStyle == vbFSSolid)
        surface_->fillRect(a, b, FillColor);
    surface_->polygon({a, {b.x, a.y}, b, {a.x, b.y}}, pen(color), false, 0);
    CurrentX = x2;
    CurrentY = y2;
}

void Picture::BoxFilled(double x1, double y1, double x2, double y2, Color color) {
    const Placing at = placing();
    const double ax = at.x(x1), ay = at.y(y1), bx = at.x(x2), by = at.y(y2);
    if (finite(ax, ay) && finite(bx, by)) {
        const Band band = clipBand(at.w, at.h);
        // No outline is drawn, so the pen's width and style do not matter. Both corners are
        // included, so boxes sharing an edge overlap by one pixel line and the later one shows
        // there.
        surface_->fillRect(clamped(band, ax, ay), clamped(band, bx, by), lineColor(color));
    }
    CurrentX = x2;
    CurrentY = y2;
}

void Picture::PSet(double x, double y, Color color) {
    const double fx = toPxX(x), fy = toPxY(y);
    const Band band = clipBand(*surface_);
    // The test is against the band and not the image, because a wide dot centred just outside can
    // still reach in.
    if (!finite(fx, fy) || fx < band.x0 || fx > band.x1 || fy < band.y0 || fy > band.y1) {
        CurrentX = x;
        CurrentY = y;
        return;
    }
    const PointPx p{roundPx(fx), roundPx(fy)};
    // A wide pen makes a filled disc, so DrawWidth 4 gives a radius of 2 pixels. Its own rim is
    // solid and one pixel wide whatever DrawStyle says.
    if (DrawWidth <= 1)
        surface_->setPixel(p.x, p.y, lineColor(color));
    else
        surface_->ellipse(p.x, p.y, DrawWidth / 2.0, DrawWidth / 2.0, {lineColor(color), 1, 0},
                          true, lineColor(color));
    CurrentX = x;
    CurrentY = y;
}

void Picture::Circle(double x, double y, double radius, Color color) {
    // Adding ScaleLeft cancels the offset and leaves only the scaling: radius 5 on a ScaleWidth of
    // 50 over 200 pixels is 20 pixels. The absolute value serves scales that run right to left.
    const double r = std::abs(toPxX(ScaleLeft() + radius));
    const double cx = toPxX(x), cy = toPxY(y);
    // A circle without a place, or one far larger than the picture, draws nothing.
    const double reach = 4.0 * (surface_->widthPx() + surface_->heightPx()) + ClipMargin;
    // The ellipse's work grows with its radius even outside the image, so the limit bounds the
    // time as well as the int range. For a 200 x 100 image the largest radius is 4 * 300 + 64 =
    // 1264 pixels.
    if (!finite(cx, cy) || !std::isfinite(r) || r > reach || std::abs(cx) > reach + r ||
        std::abs(cy) > reach + r) {
        CurrentX = x;
        CurrentY = y;
        return;
    }
    surface_->ellipse(toPxX(x), toPxY(y), r, r, pen(color), FillStyle == vbFSSolid, FillColor);
    CurrentX = x;
    CurrentY = y;
}

void Picture::Print(const std::string& text, bool lineEnd) {
    // This must precede the measuring below, which depends on the surface's text scale.
    surface_->setTextScale(FontScale);
    const double fx = toPxX(CurrentX), fy = toPxY(CurrentY);
    if (finite(fx, fy)) {
        const Band band = clipBand(*surface_);
        // On the left the limit is widened by the text's own width, so a text that starts far
        // outside but ends in the picture is still drawn.
        if (fx >= band.x0 - surface_->textWidthPx(text) && fx <= band.x1 && fy >= band.y0 &&
            fy <= band.y1) {
            const PointPx p{roundPx(fx), roundPx(fy)};
            surface_->text(p.x, p.y, text, ForeColor, FontTransparent, BackColor);
        }
    }
    if (lineEnd) {
        CurrentX = ScaleLeft();
        // TextHeight is never negative, so the sign is put back here to move down the screen. With
        // a ScaleHeight of -10 over 130 pixels, a 13-pixel line lowers CurrentY by 1.
        CurrentY += (ScaleHeight() < 0 ? -1 : 1) * TextHeight(text);
    } else {
        CurrentX += (ScaleWidth() < 0 ? -1 : 1) * TextWidth(text);
    }
}

double Picture::TextWidth(const std::string& text) const {
    surface_->setTextScale(FontScale);
    return widthPx() == 0 ? 0
                          : std::abs(surface_->textWidthPx(text) * ScaleWidth() / widthPx());
}

// The text itself plays no part: the result is the height of one line, whatever the string holds.
double Picture::TextHeight(const std::string&) const {
    surface_->setTextScale(FontScale);
    return heightPx() == 0 ? 0
                           : std::abs(surface_->textHeightPx() * ScaleHeight() / heightPx());
}

Color Picture::Point(double x, double y) const {
    // Flooring picks the pixel a position falls in. A position of -0.3 becomes -1 and reads as
    // outside, where a plain cast would have read pixel 0.
    return surface_->pixel(int(std::floor(toPxX(x))), int(std::floor(toPxY(y))));
}

void Picture::Refresh() { surface_->update(); }

// The pixel calls bypass the scale and the band and leave CurrentX and CurrentY alone.
void Picture::PolylinePx(const std::vector<PointPx>& pts) {
    surface_->polyline(pts, pen(-1));
}

void Picture::PolygonPx(const std::vector<PointPx>& pts) {
    surface_->polygon(pts, pen(-1), FillStyle == vbFSSolid, FillColor);
}

// A rectangle of 0, 0, 10, 10 covers pixels 0 to 9 each way.
void Picture::RectanglePx(int left, int top, int right, int bottom) {
    // The device's rectangle leaves out its right and bottom edges.
    const PointPx a{left, top}, b{right - 1, bottom - 1};
    if (FillStyle == vbFSSolid)
        surface_->fillRect(a, b, FillColor);
    surface_->polygon({a, {b.x, a.y}, b, {a.x, b.y}}, pen(-1), false, 0);
}

void Picture::TextOutPx(int x, int y, const std::string& text) {
    surface_->setTextScale(FontScale);
    surface_->text(x, y, text, ForeColor, FontTransparent, BackColor);
}

void Picture::mouseDownPx(int button, int shift, double px, double py) {
    // Calling an empty std::function throws, so an event without a handler is skipped. The
    // position is converted without rounding, under the scale in force at that moment.
    if (MouseDown)
        MouseDown(button, shift, fromPxX(px), fromPxY(py));
}

void Picture::mouseMovePx(int button, int shift, double px, double py) {
    if (MouseMove)
        MouseMove(button, shift, fromPxX(px), fromPxY(py));
}

void Picture::mouseUpPx(int button, int shift, double px, double py) {
    if (MouseUp)
        MouseUp(button, shift, fromPxX(px), fromPxY(py));
}

} // namespace ui
