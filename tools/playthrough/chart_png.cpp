/*
 * Turns a playthrough result into a fixed-size pacing chart and writes it as a PNG. Drawing goes
 * through a canvas whose shapes and glyphs all end in one bounds-checked pixel write, so later
 * calls paint over earlier ones and the order of drawing is the stacking order. The chart first
 * derives village order and axis scales from the level records, then paints grid, bars, labels,
 * axes, legend and footer with the same mapping functions. Saving only draws the image and hands
 * it to the PNG writer.
 */
#include "chart_png.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bitmap_font.h"
#include "engine/render/screenshot.h"
#include "pacing_report.h"

namespace cv::playthrough {

namespace {

constexpr Rgba8 white{255, 255, 255, 255};
constexpr Rgba8 ink{40, 40, 48, 255};
constexpr Rgba8 grid{222, 222, 230, 255};
constexpr Rgba8 alarm{214, 39, 40, 255};
constexpr Rgba8 calm{120, 120, 130, 255};

// Indexed by a village's place in play order, modulo the table size, so a seventh village takes
// the first colour again.
constexpr Rgba8 villageColours[] = {
    {86, 180, 75, 255}, {31, 119, 180, 255},  {230, 160, 30, 255},
    {200, 82, 40, 255}, {120, 170, 220, 255}, {148, 103, 189, 255},
};

std::string Fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A round step for about `count` grid lines up to `top`.
double NiceStep(double top, int count) {
    // Splits the raw step into a power of ten and a factor, then rounds the factor up. For top 37
    // and count 8, raw is 4.625 and power 1, so the step is 5; for top 100, raw is 12.5 and power
    // 10, so it is 20. The tiny floor keeps the logarithm away from zero.
    const double raw = std::max(top, 1e-9) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (raw <= factor * power) return factor * power;
    }
    return 10.0 * power;
}

// Enough decimals for every multiple of a grid step (2.5 needs one).
int Decimals(double step) {
    // The tolerance absorbs floating-point error in the step: 5 gives 0 decimals, 2.5 gives 1 and
    // 0.25 gives 2.
    return std::fabs(step - std::round(step)) < 1e-9 ? 0
                                                     : (std::fabs(step * 10 - std::round(step * 10)) < 1e-9 ? 1 : 2);
}

// Lines of at most `width` characters, broken between words.
std::vector<std::string> WrapWords(const std::string& text, std::size_t width) {
    // Starting with one empty line keeps back() valid, and empty text yields that single empty
    // line.
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The extra 1 is the joining space. A word longer than the width is not split; it gets a
        // line of its own and exceeds the limit.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Pixels are stored row by row, top row first. The width is widened before multiplying so the
// product is computed in size_t.
Canvas::Canvas(int width, int height, Rgba8 background) {
    image.Width = width;
    image.Height = height;
    image.Pixels.assign(static_cast<std::size_t>(width) * height, background);
}

void Canvas::Put(int x, int y, Rgba8 colour) {
    // Shapes may run past the edges: pixels outside the image are dropped here, so callers need no
    // clipping of their own.
    if (image.Contains(x, y)) image.Pixels[static_cast<std::size_t>(y) * image.Width + x] = colour;
}

void Canvas::FillRect(int x, int y, int width, int height, Rgba8 colour) {
    for (int j = y; j < y + height; ++j) {
        for (int i = x; i < x + width; ++i) Put(i, j, colour);
    }
}

void Canvas::Line(int x0, int y0, int x1, int y1, Rgba8 colour, int thickness) {
    // One step per pixel along the longer axis leaves no gaps at any slope. Equal end points give
    // zero steps, which still draws one square and must skip the division.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s) {
        const double t = steps == 0 ? 0.0 : static_cast<double>(s) / steps;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        FillRect(x - thickness / 2, y - thickness / 2, thickness, thickness, colour);
    }
}

void Canvas::DashedHorizontal(int x0, int x1, int y, Rgba8 colour) {
    // Dashes of 7 pixels repeat every 12, leaving gaps of 5; the last is cut so it does not pass
    // x1. The line covers rows y - 1 and y.
    for (int x = x0; x <= x1; x += 12) FillRect(x, y - 1, std::min(7, x1 - x + 1), 2, colour);
}

void Canvas::Text(int x, int y, const std::string& text, Rgba8 colour, int scale) {
    int penX = x;
    for (char c : text) {
        const Glyph& glyph = GlyphFor(c);
        for (int row = 0; row < GlyphHeight; ++row) {
            for (int column = 0; column < GlyphWidth; ++column) {
                // The highest of the GlyphWidth bits is the leftmost column, so column 0 tests bit
                // GlyphWidth - 1.
                if (glyph.Rows[row] & (1u << (GlyphWidth - 1 - column))) {
                    FillRect(penX + column * scale, y + row * scale, scale, scale, colour);
                }
            }
        }
        penX += GlyphAdvance * scale;
    }
}

// Text turned a quarter counter-clockwise, reading upwards: glyph rows run to the right and
// columns run up. Here y is the bottom edge where the text starts, not its top.
void Canvas::TextUp(int x, int y, const std::string& text, Rgba8 colour, int scale) {
    int penY = y;
    for (char c : text) {
        const Glyph& glyph = GlyphFor(c);
        for (int row = 0; row < GlyphHeight; ++row) {
            for (int column = 0; column < GlyphWidth; ++column) {
                if (glyph.Rows[row] & (1u << (GlyphWidth - 1 - column))) {
                    // Rectangles grow downwards, so column + 1 puts the first column's cell just
                    // above penY rather than below it.
                    FillRect(x + row * scale, penY - (column + 1) * scale, scale, scale, colour);
                }
            }
        }
        penY -= GlyphAdvance * scale;
    }
}

void Canvas::Diamond(int cx, int cy, int radius, Rgba8 colour) {
    for (int dy = -radius; dy <= radius; ++dy) {
        // Each row narrows by one pixel per side away from the centre: radius 5 is 11 pixels wide
        // in the middle and 1 at the tips.
        const int half = radius - std::abs(dy);
        FillRect(cx - half, cy + dy, 2 * half + 1, 1, colour);
    }
}

PixelImage DrawPacingChart(const PlaythroughResult& result, double earlyWaitAimSeconds, unsigned long long seed) {
    const int width = 1400;
    const int height = 960;
    Canvas canvas(width, height, white);
    const int left = 120;
    const int right = width - 345;
    const int topY0 = 90;
    const int topY1 = 540;
    const int waitY0 = 620;
    const int waitY1 = 820;

    canvas.Text(left, 24, "CAT VILLAGE PACING (SEED " + std::to_string(seed) + "): ACTIVE PLAY PER LEVEL", ink, 3);

    // Villages in play order, each with its colour.
    std::vector<std::string> villages;
    // First appearance in the level records sets the order, which decides both the colour and the
    // village number in the bar labels.
    for (const auto& level : result.Levels) {
        if (std::find(villages.begin(), villages.end(), level.Village) == villages.end())
            villages.push_back(level.Village);
    }
    const auto colourOf = [&](const std::string& village) {
        const auto index = std::find(villages.begin(), villages.end(), village) - villages.begin();
        return villageColours[static_cast<std::size_t>(index) % std::size(villageColours)];
    };

    // At least 1, because the slot width divides by it and a result may hold no levels.
    const std::size_t count = std::max<std::size_t>(1, result.Levels.size());
    double topMinutes = 1.0;
    // Starting at one and a half times the aim keeps the dashed aim line inside the panel even
    // when all waits are short.
    double topWait = earlyWaitAimSeconds / 60.0 * 1.5;
    for (const auto& level : result.Levels) {
        topMinutes = std::max(topMinutes, (level.StartActive + level.ActiveSeconds) / 60.0);
        topWait = std::max(topWait, level.LongestWait / 60.0);
    }
    const double minuteStep = NiceStep(topMinutes, 8);
    // Rounding up to a whole number of steps puts the last grid line on the panel's top edge: 37
    // minutes with a step of 5 becomes 40.
    topMinutes = std::ceil(topMinutes / minuteStep) * minuteStep;
    const double waitStep = NiceStep(topWait, 4);
    topWait = std::ceil(topWait / waitStep) * waitStep;

    // Image rows count downwards, so larger values are subtracted from the panel's bottom edge.
    const auto yMinutes = [&](double minutes) {
        return topY1 - static_cast<int>(std::lround((topY1 - topY0) * minutes / topMinutes));
    };
    const auto yWait = [&](double minutes) {
        return waitY1 - static_cast<int>(std::lround((waitY1 - waitY0) * minutes / topWait));
    };
    const double slot = static_cast<double>(right - left) / count;
    const int barWidth = std::max(2, static_cast<int>(slot * 0.7));
    const auto xCentre = [&](std::size_t i) { return left + static_cast<int>(std::lround(slot * (i + 0.5))); };

    // Grid lines and axis numbers.
    for (double m = 0.0; m <= topMinutes + 1e-9; m += minuteStep) {
        const int y = yMinutes(m);
        canvas.FillRect(left, y, right - left, 1, grid);
        const std::string label = Fixed(m, Decimals(minuteStep));
        canvas.Text(left - 12 - TextWidth(label) * 2, y - 7, label, ink, 2);
    }
    for (double m = 0.0; m <= topWait + 1e-9; m += waitStep) {
        const int y = yWait(m);
        canvas.FillRect(left, y, right - left, 1, grid);
        const std::string label = Fixed(m, Decimals(waitStep));
        canvas.Text(left - 12 - TextWidth(label) * 2, y - 7, label, ink, 2);
    }

    // Bars of cumulative active play, and the waits under them.
    // Labels like "3.4" are wider than a crowded bar: they then alternate between two rows, and
    // only skip bars when even that is too tight.
    const double pitch = static_cast<double>(right - left) / static_cast<double>(count);
    const int labelWidth = TextWidth("0.0") * 2 + 14;
    const bool stagger = pitch < labelWidth;
    // Two rows give each label twice the room. With a pitch of 20 and a label width of 50, 50 / 40
    // rounds up to 2: every second bar is labelled, and labels in the same row sit 80 pixels
    // apart.
    const int labelEvery = std::max<int>(1, static_cast<int>(std::ceil(labelWidth / (2.0 * pitch))));
    for (std::size_t i = 0; i < result.Levels.size(); ++i) {
        const LevelRecord& level = result.Levels[i];
        const double minutes = (level.StartActive + level.ActiveSeconds) / 60.0;
        const int x = xCentre(i) - barWidth / 2;
        const int y = yMinutes(minutes);
        Rgba8 colour = colourOf(level.Village);
        // An unfinished level is mixed halfway with white. The sums are computed as int, so they
        // cannot wrap at 255 before the halving.
        if (!level.Completed)
            colour =
                Rgba8{static_cast<std::uint8_t>((colour.r + 255) / 2), static_cast<std::uint8_t>((colour.g + 255) / 2),
                      static_cast<std::uint8_t>((colour.b + 255) / 2), 255};
        canvas.FillRect(x, y, barWidth, topY1 - y, colour);

        const double wait = level.LongestWait / 60.0;
        // The comparison is strict, so a wait exactly equal to the aim still counts as within it.
        const bool tooLong = level.LongestWait > earlyWaitAimSeconds;
        const int wy = yWait(wait);
        canvas.FillRect(xCentre(i) - std::max(1, barWidth / 6), wy, std::max(2, barWidth / 3), waitY1 - wy,
                        tooLong ? alarm : calm);
        canvas.Diamond(xCentre(i), wy, 5, tooLong ? alarm : calm);
        if (tooLong) canvas.Diamond(xCentre(i), y - 10, 6, alarm);

        if (!stagger || static_cast<int>(i) % labelEvery == 0) {
            const auto index = std::find(villages.begin(), villages.end(), level.Village) - villages.begin();
            const std::string label = std::to_string(index + 1) + "." + std::to_string(level.Level);
            // Dividing by labelEvery alternates the rows by labelled bar; using i itself would put
            // every label in one row whenever labelEvery is even.
            const bool lower = stagger && (static_cast<int>(i) / labelEvery) % 2 == 1;
            // At scale 2 the text is twice TextWidth wide, so subtracting TextWidth once centres
            // it.
            canvas.Text(xCentre(i) - TextWidth(label), topY1 + (lower ? 26 : 8), label, ink, 2);
        }
    }

    // Axes and their titles.
    canvas.Line(left, topY0 - 10, left, topY1, ink, 2);
    canvas.Line(left, topY1, right, topY1, ink, 2);
    canvas.Line(left, waitY0 - 10, left, waitY1, ink, 2);
    canvas.Line(left, waitY1, right, waitY1, ink, 2);
    // Drawn after the wait bars so that it stays visible across them.
    canvas.DashedHorizontal(left, right, yWait(earlyWaitAimSeconds / 60.0), alarm);
    canvas.TextUp(24, topY1 - 20, "ACTIVE PLAY (MIN)", ink, 2);
    canvas.TextUp(24, waitY1, "LONGEST WAIT (MIN)", ink, 2);
    canvas.Text(left, topY1 + 48, "VILLAGE.LEVEL (VILLAGES IN PLAY ORDER)", ink, 2);
    canvas.Text(left, waitY1 + 12, "LONGEST WAIT WITH NOTHING USEFUL TO DO, PER LEVEL", ink, 2);

    // Legend: villages with their totals, then the wait marks.
    int ly = topY0;
    const int lx = right + 30;
    canvas.Text(lx, ly, "VILLAGES", ink, 2);
    ly += 26;
    for (const auto& total : VillageTotals(result)) {
        canvas.FillRect(lx, ly, 18, 18, colourOf(total.Village));
        canvas.Text(lx + 28, ly + 2, total.Village, ink, 2);
        canvas.Text(lx + 28, ly + 22, Minutes(total.ActiveSeconds) + " MIN, " + WallClock(total.WallSeconds), calm, 2);
        ly += 50;
    }
    ly += 10;
    canvas.Diamond(lx + 9, ly + 8, 6, alarm);
    canvas.Text(lx + 28, ly + 2, "WAIT OVER " + Fixed(earlyWaitAimSeconds / 60.0, 0) + " MIN", ink, 2);
    ly += 28;
    canvas.Diamond(lx + 9, ly + 8, 6, calm);
    canvas.Text(lx + 28, ly + 2, "WAIT WITHIN AIM", ink, 2);
    ly += 28;
    canvas.DashedHorizontal(lx, lx + 18, ly + 8, alarm);
    canvas.Text(lx + 28, ly + 2, "AIM " + Fixed(earlyWaitAimSeconds / 60.0, 0) + " MIN (V1-V2)", ink, 2);
    ly += 28;
    canvas.FillRect(lx, ly, 18, 18, Rgba8{200, 200, 200, 255});
    canvas.Text(lx + 28, ly + 2, "PALE: UNFINISHED", ink, 2);

    // A dead end takes precedence over having reached the end.
    const std::string footer = result.Dead         ? result.Dead->ToString()
                               : result.ReachedEnd ? "REACHED THE END: " + Minutes(result.ActiveSeconds) +
                                                         " MIN ACTIVE OVER " + WallClock(result.WallSeconds)
                                                   : "DID NOT REACH THE END";
    const auto lines = WrapWords(footer, 100);
    // Only the first three wrapped lines are drawn; a longer message is cut there.
    for (std::size_t i = 0; i < lines.size() && i < 3; ++i) {
        canvas.Text(left, height - 84 + static_cast<int>(i) * 24, lines[i], result.Dead ? alarm : ink, 2);
    }
    return canvas.Image();
}

bool SavePacingChart(const PlaythroughResult& result, double earlyWaitAimSeconds, unsigned long long seed,
                     const std::string& path, std::string* error) {
    return SavePng(DrawPacingChart(result, earlyWaitAimSeconds, seed), path, error);
}

}  // namespace cv::playthrough
