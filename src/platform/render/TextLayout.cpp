/*
 * Turns styled runs into positioned pieces of text. LayOutText splits the runs into atoms, fills
 * lines with whole words, cuts the lines to the height, then merges, trims and places what is left
 * on each line. All measuring goes through the rasterizer passed in, and atoms name their run by
 * index to find its style.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A piece of one run between break opportunities; a word is the atoms up to one that ends
// in a space.
struct Atom {
    size_t run = 0;
    std::string text;
    bool endsWord = false;  // a line may break after it
    bool lineFeed = false;  // a forced break (text is empty)
};

// The run "ab  cd\nef" becomes "ab  ", "cd", a line feed and "ef". The end of a run also ends an
// atom but does not set endsWord, so a word whose style changes midway stays one word for
// wrapping.
std::vector<Atom> SplitIntoAtoms(const std::vector<TextRun>& runs) {
    std::vector<Atom> atoms;
    for (size_t r = 0; r < runs.size(); ++r) {
        Atom current{r, {}, false, false};
        for (char ch : runs[r].text) {
            if (ch == '\n') {
                if (!current.text.empty()) {
                    atoms.push_back(current);
                }
                atoms.push_back({r, {}, true, true});
                current = {r, {}, false, false};
            } else if (ch == ' ') {
                current.text += ch;
                current.endsWord = true;
            } else {
                if (current.endsWord) {
                    atoms.push_back(current);
                    current = {r, {}, false, false};
                }
                current.text += ch;
            }
        }
        if (!current.text.empty()) {
            atoms.push_back(current);
        }
    }
    return atoms;
}

std::string_view WithoutTrailingSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

int HorizontalOffset(TextAnchor alignment, float width, int lineWidth) {
    switch (alignment) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return int(std::floor((width - float(lineWidth)) * 0.5f));
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return int(std::floor(width - float(lineWidth)));
        default:
            return 0;
    }
}

// The result is negative just when the one line that is kept regardless is taller than the
// rectangle.
int VerticalOffset(TextAnchor alignment, float height, int textHeight) {
    switch (alignment) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return int(std::floor((height - float(textHeight)) * 0.5f));
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return int(std::floor(height - float(textHeight)));
        default:
            return 0;
    }
}

}  // namespace

std::vector<PlacedText> LayOutText(const std::vector<TextRun>& runs, int pixelSize,
                                   TextAnchor alignment, glm::vec2 size, TextWrap wrap,
                                   TextRasterizer& fonts) {
    if (pixelSize <= 0 || runs.empty()) {
        return {};
    }
    auto faceOf = [&](size_t run) { return FontFace{pixelSize, runs[run].italic}; };
    const std::vector<Atom> atoms = SplitIntoAtoms(runs);

    // Greedy line filling, a word at a time; trailing spaces do not count for the fit.
    std::vector<std::vector<Atom>> lines(1);
    int lineWidth = 0;
    // Each pass consumes one line feed or one whole word.
    for (size_t i = 0; i < atoms.size();) {
        if (atoms[i].lineFeed) {
            lines.emplace_back();
            lineWidth = 0;
            ++i;
            continue;
        }
        size_t end = i;
        // A word can span several atoms. The scan stops at its last atom, at a line feed or at the
        // end of the text; end always passes i, so the loop advances.
        while (end < atoms.size() && !atoms[end].lineFeed && !atoms[end].endsWord) {
            ++end;
        }
        if (end < atoms.size() && !atoms[end].lineFeed) {
            ++end;  // the atom with the word's trailing space
        }
        int wordWidth = 0;
        int trimmedWidth = 0;
        for (size_t k = i; k < end; ++k) {
            const int w = fonts.MeasureWidth(atoms[k].text, faceOf(atoms[k].run));
            // The last atom alone is measured without its trailing spaces. If characters are 10
            // wide, "ab " has wordWidth 30 and trimmedWidth 20: after 50 pixels it still fits a
            // width of 70, yet lineWidth then becomes 80 and the next word wraps.
            trimmedWidth =
                wordWidth + (k + 1 == end ? fonts.MeasureWidth(WithoutTrailingSpaces(atoms[k].text),
                                                               faceOf(atoms[k].run))
                                          : w);
            wordWidth += w;
        }
        // An empty line takes any word, so an overlong one does not leave a blank line before it.
        if (wrap == TextWrap::Words && !lines.back().empty() &&
            float(lineWidth + trimmedWidth) > size.x) {
            lines.emplace_back();
            lineWidth = 0;
        }
        lines.back().insert(lines.back().end(), atoms.begin() + long(i), atoms.begin() + long(end));
        lineWidth += wordWidth;
        i = end;
    }

    // The upright face sets the line grid and the baseline, even for lines wholly in italics.
    const FontMetrics base = fonts.Metrics({pixelSize, false});
    // The minimum of 1 also keeps the division below from dividing by zero.
    const int lineHeight = std::max(1, base.lineHeight);
    // A height of 50 with lines of 16 fits 3, so 5 lines are cut to 3; lower alignment then starts
    // them at 50 - 48 = 2. A negative height is clamped before the conversion to an unsigned type.
    const size_t fitting = std::max<size_t>(1, size_t(std::max(0.0f, size.y) / float(lineHeight)));
    if (lines.size() > fitting) {
        lines.resize(fitting);
    }
    const int textHeight = int(lines.size()) * lineHeight;
    const int top = VerticalOffset(alignment, size.y, textHeight);

    std::vector<PlacedText> placed;
    for (size_t l = 0; l < lines.size(); ++l) {
        // Adjacent atoms of one run become one piece; a line's trailing spaces are dropped.
        std::vector<PlacedText> pieces;
        for (const Atom& atom : lines[l]) {
            // Style decides, not the run, so neighbouring runs of equal face and colour merge too.
            if (!pieces.empty() && pieces.back().face == faceOf(atom.run) &&
                pieces.back().colour == runs[atom.run].color) {
                pieces.back().text += atom.text;
            } else {
                pieces.push_back({atom.text, faceOf(atom.run), runs[atom.run].color, 0, 0});
            }
        }
        // A piece of nothing but spaces is removed and trimming goes on with the one before it. A
        // blank line ends up with no pieces but still takes its height, since lineTop counts
        // lines.
        while (!pieces.empty()) {
            pieces.back().text = std::string(WithoutTrailingSpaces(pieces.back().text));
            if (!pieces.back().text.empty()) {
                break;
            }
            pieces.pop_back();
        }
        // First sums the widths, which alignment needs, then serves as the pen position.
        int x = 0;
        std::vector<int> widths;
        for (const PlacedText& piece : pieces) {
            widths.push_back(fonts.MeasureWidth(piece.text, piece.face));
            x += widths.back();
        }
        const int left = HorizontalOffset(alignment, size.x, x);
        x = left;
        const int lineTop = top + int(l) * lineHeight;
        for (size_t p = 0; p < pieces.size(); ++p) {
            PlacedText& piece = pieces[p];
            piece.x = x;
            // Faces of one size may differ in ascent: keep one baseline for the line.
            piece.y = lineTop + base.ascent - fonts.Metrics(piece.face).ascent;
            x += widths[p];
            placed.push_back(std::move(piece));
        }
    }
    return placed;
}

}  // namespace platform
