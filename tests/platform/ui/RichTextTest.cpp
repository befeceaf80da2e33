/*
 * Checks how markup in a string becomes styled text runs, first by feeding ParseRichText a table
 * of inputs with the runs they should give, then through Text::Runs with the richText flag on and
 * off. Results are compared as whole vectors, so the number and order of runs count as well as
 * their content.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include "platform/ui/Text.h"

namespace platform {

// For failure messages.
void PrintTo(const TextRun& run, std::ostream* out) {
    *out << "{\"" << run.text << "\" " << run.color.r << ',' << run.color.g << ',' << run.color.b
         << ',' << run.color.a << (run.italic ? " italic}" : "}");
}

namespace {

// The channels differ from one another and from the tag colours, so a run that fell back to the
// base colour cannot be mistaken for a tagged one.
constexpr Color kBase{0.1f, 0.2f, 0.3f, 1.0f};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST(RichText, TagsBecomeStyledRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Neighbouring runs of equal style merge, so two italic tags in a row give the single run
    // "ab". Closing an inner colour returns to the outer one, not to the base. Eight hex digits
    // carry alpha in the last two: 80 is 128, hence 128 / 255.
    const Case cases[] = {
        {"plain", {{"plain", kBase, false}}},
        {"", {}},
        {"a <i>b</i> c", {{"a ", kBase, false}, {"b", kBase, true}, {" c", kBase, false}}},
        {"<color=#ff0000>red</color>!", {{"red", kRed, false}, {"!", kBase, false}}},
        {"<color=#0000FF>x</color>", {{"x", kBlue, false}}},
        {"<color=#ff000080>x</color>", {{"x", {1, 0, 0, 128 / 255.0f}, false}}},
        {"<color=red>x</color>", {{"x", kRed, false}}},
        {"<color=\"blue\">x</color>", {{"x", kBlue, false}}},
        {"<i><color=red>a</color>b</i>", {{"a", kRed, true}, {"b", kBase, true}}},
        {"<color=red>a<color=blue>b</color>c</color>",
         {{"a", kRed, false}, {"b", kBlue, false}, {"c", kRed, false}}},
        {"<i>a</i><i>b</i>", {{"ab", kBase, true}}},
        {"<i></i>", {}},
        {"<i>open to the end", {{"open to the end", kBase, true}}},
        // Kept as typed: unknown tags, bad values, closers without an opener, lone brackets.
        {"<b>bold</b>", {{"<b>bold</b>", kBase, false}}},
        {"<color=nosuch>x</color>", {{"<color=nosuch>x</color>", kBase, false}}},
        {"<color=#12345>x", {{"<color=#12345>x", kBase, false}}},
        {"<color=#gg0000>x", {{"<color=#gg0000>x", kBase, false}}},
        {"</i>oops", {{"</i>oops", kBase, false}}},
        {"a < b > c", {{"a < b > c", kBase, false}}},
        {"x<", {{"x<", kBase, false}}},
        {"<I>x</I>", {{"<I>x</I>", kBase, false}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRichText(c.text, kBase), c.runs) << c.text;
    }
}

TEST(RichText, ATextWithoutRichTextShowsTagsAsTyped) {
    Text text;
    text.color = kBase;
    text.text = "<i>x</i>";
    EXPECT_EQ(text.Runs(), (std::vector<TextRun>{{"x", kBase, true}}));
    text.richText = false;
    EXPECT_EQ(text.Runs(), (std::vector<TextRun>{{"<i>x</i>", kBase, false}}));
}

}  // namespace
}  // namespace platform
