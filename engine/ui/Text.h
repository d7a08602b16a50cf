#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class Font;

// A line or block of text in its rectangle: UTF-8, '\n' breaks lines and long lines wrap at spaces
// when `wrap` is set. Glyphs are rasterised at the size they appear on screen, so text stays sharp
// at every canvas scale.
class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    static void Describe(TypeBuilder<Text>& type);

    std::string text;
    std::shared_ptr<Font> font;  // DejaVu Sans when not set
    int fontSize = 14;           // interface units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    // Steps the size down (to half at most) until the text fits its rectangle: translations run longer.
    bool shrinkToFit = false;

    // A caret bar before the code point at `index` (an input field's), or none.
    void ShowCaret(int index) { caretIndex_ = index; }
    void HideCaret() { caretIndex_ = -1; }
    [[nodiscard]] int caretIndex() const { return caretIndex_; }

    [[nodiscard]] Font* ActiveFont() const;
    // Whether the text, at the size it is drawn on a canvas of `canvasScale`, lies wholly inside its
    // rectangle (a word too long for a wrapped line, or lines too many, spill out).
    [[nodiscard]] bool Fits(float canvasScale) const;
    // The pixel size the glyphs are drawn at on a canvas of `canvasScale`, once shrunk to fit; the
    // element's own scale comes on top.
    [[nodiscard]] int DrawnPixelSize(float canvasScale) const;

protected:
    void Populate(UiMesh& mesh, const Color& vertexColor, float canvasScale) override;

private:
    struct Line {
        std::size_t begin, end;  // code point range
        float width;             // pixels
    };
    // The pixel size of fontSize on a canvas of `canvasScale`, before any shrinking.
    [[nodiscard]] int ScaledPixelSize(float canvasScale) const;
    // The pixel size at which the broken lines fit `area`, and those lines.
    [[nodiscard]] int FitPixelSize(const std::u32string& codepoints, Font& face, int pixelSize,
                                   const Rect& area, float canvasScale, std::vector<Line>& lines) const;
    [[nodiscard]] bool LinesFit(const std::vector<Line>& lines, Font& face, int pixelSize, const Rect& area,
                                float canvasScale) const;
    [[nodiscard]] std::vector<Line> BreakLines(const std::u32string& codepoints, Font& face, int pixelSize,
                                               float maxWidth) const;

    int caretIndex_ = -1;
};

}  // namespace Engine
