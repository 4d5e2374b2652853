// The picture box model code draws on: a scale of user coordinates, the drawing methods of the
// original (Cls, Line, boxes, PSet, Circle, Print at CurrentX/CurrentY) and the pixel calls the
// maps use. Drawing persists in a backing image; unbound, that image is our own raster, so
// maps, graphs and bar curves draw headless and tests sample pixels.
#pragma once
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_control.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

enum ScaleModes : int { vbUser = 0, vbTwips = 1, vbPixels = 3 };
enum DrawStyles : int {
    vbSolid = 0,
    vbDash = 1,
    vbDot = 2,
    vbDashDot = 3,
    vbDashDotDot = 4,
    vbInvisible = 5,
    vbInsideSolid = 6
};
enum FillStyles : int { vbFSSolid = 0, vbFSTransparent = 1 };
enum MouseButtons : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

struct PointPx {
    int x = 0, y = 0;
    bool operator==(const PointPx&) const = default;
};

struct Pen {
    Color color = 0;
    int width = 1;
    int style = vbSolid;
};

// The pixel image behind a picture. Coordinates are pixels from the top-left corner; a shape
// partly outside the image is clipped.
class Surface {
public:
    virtual ~Surface() = default;
    virtual int widthPx() const = 0;
    virtual int heightPx() const = 0;
    // New size; what was drawn stays where it fits, new area takes `back`.
    virtual void resize(int w, int h, Color back) = 0;
    virtual void clear(Color back) = 0;
    virtual void line(PointPx a, PointPx b, const Pen& pen) = 0;
    virtual void fillRect(PointPx a, PointPx b, Color c) = 0; // both corners included
    virtual void polyline(const std::vector<PointPx>& pts, const Pen& pen) = 0;
    virtual void polygon(const std::vector<PointPx>& pts, const Pen& pen, bool fill,
                         Color fillColor) = 0;
    virtual void ellipse(double cx, double cy, double rx, double ry, const Pen& pen, bool fill,
                         Color fillColor) = 0;
    virtual void setPixel(int x, int y, Color c) = 0;
    virtual Color pixel(int x, int y) const = 0; // -1 outside the image
    // Text with its top-left corner at (x, y).
    virtual void text(int x, int y, const std::string& s, Color c, bool transparent,
                      Color back) = 0;
    virtual int textWidthPx(const std::string& s) const = 0;
    virtual int textHeightPx() const = 0;
    // The size of the texts that follow, relative to the picture's font (1: the font itself).
    void setTextScale(double scale) { textScale_ = scale > 0 ? scale : 1; }
    double textScale() const { return textScale_; }
    // Shows the image on the screen (nothing headless).
    virtual void update() {}

private:
    double textScale_ = 1;
};

// Our own raster: what a picture draws into while no window shows it. Texts are recorded (their
// glyphs are not rasterised); a text cell is 7 x 13 pixels.
class RasterSurface : public Surface {
public:
    struct TextItem {
        int x, y;
        std::string text;
        Color color;
        double scale = 1;
    };
    RasterSurface(int w = 0, int h = 0, Color back = RGB(255, 255, 255));

    int widthPx() const override { return w_; }
    int heightPx() const override { return h_; }
    void resize(int w, int h, Color back) override;
    void clear(Color back) override;
    void line(PointPx a, PointPx b, const Pen& pen) override;
    void fillRect(PointPx a, PointPx b, Color c) override;
    void polyline(const std::vector<PointPx>& pts, const Pen& pen) override;
    void polygon(const std::vector<PointPx>& pts, const Pen& pen, bool fill,
                 Color fillColor) override;
    void ellipse(double cx, double cy, double rx, double ry, const Pen& pen, bool fill,
                 Color fillColor) override;
    void setPixel(int x, int y, Color c) override;
    Color pixel(int x, int y) const override;
    void text(int x, int y, const std::string& s, Color c, bool transparent, Color back) override;
    int textWidthPx(const std::string& s) const override {
        return int(std::lround(7 * textScale() * double(s.size())));
    }
    int textHeightPx() const override { return int(std::lround(13 * textScale())); }

    const std::vector<TextItem>& texts() const { return texts_; }

private:
    void stamp(int x, int y, const Pen& pen, int step);
    int w_, h_;
    std::vector<Color> px_;
    std::vector<TextItem> texts_;
};

class Picture : public Control, public Container {
public:
    Picture();
    ~Picture() override;

    // The image drawn into: our raster unless a widget lends its own (nullptr gives it back).
    void setSurface(Surface* surface);
    Surface& surface() { return *surface_; }
    const Surface& surface() const { return *surface_; }
    int widthPx() const { return surface_->widthPx(); }
    int heightPx() const { return surface_->heightPx(); }

    // Scale. User coordinates run from (ScaleLeft, ScaleTop) at the top-left corner over
    // ScaleWidth and ScaleHeight (either may be negative, e.g. y growing upwards).
    void SetScaleMode(int mode);
    void Scale(double x1, double y1, double x2, double y2);
    void ScaleReset(); // back to twips
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    // Between user coordinates and pixels of the image.
    double toPxX(double x) const;
    double toPxY(double y) const;
    double fromPxX(double px) const;
    double fromPxY(double py) const;

    // Drawing state.
    Color ForeColor = RGB(0, 0, 0);
    Color BackColor = RGB(255, 255, 255);
    Color FillColor = RGB(0, 0, 0);
    int FillStyle = vbFSTransparent;
    int DrawWidth = 1;
    int DrawStyle = vbSolid;
    bool FontTransparent = true;
    // The size of printed texts relative to the picture's font (1: the font itself).
    double FontScale = 1;
    bool AutoRedraw = true; // drawing always persists; kept for the forms that set it
    // Shown while the pointer rests on the picture (a title drawn shortened, given whole).
    std::string ToolTipText;
    double CurrentX = 0;
    double CurrentY = 0;

    // Drawing in user coordinates; a colour of -1 takes ForeColor.
    void Cls();
    void Line(double x1, double y1, double x2, double y2, Color color = -1);
    void LineTo(double x2, double y2, Color color = -1); // from CurrentX, CurrentY
    // Outline in the colour, filled with FillColor when FillStyle is solid.
    void Box(double x1, double y1, double x2, double y2, Color color = -1);
    // Filled with the colour itself.
    void BoxFilled(double x1, double y1, double x2, double y2, Color color = -1);
    void PSet(double x, double y, Color color = -1);
    // Radius in horizontal units; round in pixels; filled as Box is.
    void Circle(double x, double y, double radius, Color color = -1);
    // Text at CurrentX, CurrentY (its top-left corner). With a line end CurrentX goes back to
    // ScaleLeft and CurrentY down one text height; without, CurrentX moves past the text.
    void Print(const std::string& text, bool lineEnd = true);
    double TextWidth(const std::string& text) const;  // user units, never negative
    double TextHeight(const std::string& text) const; // user units, never negative
    Color Point(double x, double y) const;            // -1 outside the picture
    void Refresh();

    // The pixel calls on the picture's device: pen ForeColor and DrawWidth, brush FillColor
    // when FillStyle is solid (else hollow).
    void PolylinePx(const std::vector<PointPx>& pts);
    void PolygonPx(const std::vector<PointPx>& pts);
    void RectanglePx(int left, int top, int right, int bottom);
    void TextOutPx(int x, int y, const std::string& text);

    // Events, in user coordinates. Widgets raise them through the *Px helpers below.
    std::function<void(int button, int shift, double x, double y)> MouseDown, MouseMove, MouseUp;
    std::function<void()> Click, DblClick, LostFocus, Resize;
    void mouseDownPx(int button, int shift, double px, double py);
    void mouseMovePx(int button, int shift, double px, double py);
    void mouseUpPx(int button, int shift, double px, double py);

protected:
    void geometryChanged() override;

private:
    struct Placing;
    Placing placing() const;
    PointPx px(double x, double y) const;
    Pen pen(Color color) const;
    Color lineColor(Color color) const { return color == -1 ? ForeColor : color; }

    std::unique_ptr<RasterSurface> own_;
    Surface* surface_;
    int scaleMode_ = vbTwips;
    double userLeft_ = 0, userTop_ = 0, userWidth_ = 1, userHeight_ = 1;
};

} // namespace ui
