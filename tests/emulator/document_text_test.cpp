// What the phone's viewer makes of a document: the text of an HTML page, and lines broken to fit
// the screen.
#include <gtest/gtest.h>

#include "emulator/stock/html_text.h"
#include "emulator/stock/text_lines.h"

namespace tsstock {
namespace {

using Lines = std::vector<std::u16string>;

// Leaves out the heading flags, so that whole pages can be compared as plain lists; the flags are
// checked on their own.
Lines TextsOf(const HtmlText& text) {
  Lines lines;
  for (const HtmlLine& line : text.lines) lines.push_back(line.text);
  return lines;
}

// The page holds traps for a simple search for brackets: a tag inside a script's string, a
// paragraph inside a comment, and a > inside a quoted attribute. Runs of blanks and line breaks
// shrink to one blank.
TEST(HtmlToText, TakesOutTheMarkupAndKeepsTheTextOfEachBlockOnItsOwnLine) {
  const HtmlText text = HtmlToText(
      u"<html><head><title> The  Title </title><style>p { color: red }</style></head>"
      u"<body><h2>Keys</h2><p>Up and\n   <b>Down</b> move.</p><!-- <p>hidden</p> -->"
      u"<ul><li>Left</li><li>Right<br>and back</li></ul>"
      u"<script>var a = '<p>';</script><p>Last <a href=\"x>y\">link</a></p></body></html>");
  EXPECT_EQ(text.title, u"The Title");
  EXPECT_EQ(TextsOf(text), (Lines{u"Keys", u"", u"Up and Down move.", u"", u"\u2022 Left",
                                  u"\u2022 Right", u"and back", u"", u"Last link"}));
  EXPECT_TRUE(text.lines[0].heading);
  // Index 2 is the first paragraph, as the empty line that parts it from the heading takes index
  // 1.
  EXPECT_FALSE(text.lines[2].heading) << "the heading ends with its element";
}

TEST(HtmlToText, PutsInCharacterReferences) {
  // The decimal and the hexadecimal form give the same letter, and 1F600 needs two UTF-16 units.
  // An unknown name and a lone & stay as written.
  const HtmlText text =
      HtmlToText(u"<p>a &amp; b &lt;c&gt; &quot;d&quot; &#233; &#xE9; &#x1F600; &bogus; & e</p>");
  EXPECT_EQ(TextsOf(text), (Lines{u"a & b <c> \"d\" \u00E9 \u00E9 \U0001F600 &bogus; & e"}));
}

TEST(HtmlToText, AnEmptyOrCutShortPageGivesWhatItHas) {
  EXPECT_TRUE(HtmlToText(u"").lines.empty());
  // A tag cut off before its > is dropped, along with the blank before it.
  EXPECT_EQ(TextsOf(HtmlToText(u"<p>open <b")), Lines{u"open"});
  EXPECT_EQ(TextsOf(HtmlToText(u"text <!-- never closed")), Lines{u"text"});
}

// Every character one pixel wide.
int Width(std::u16string_view text) { return static_cast<int>(text.size()); }

TEST(WrapLines, BreaksAtTheLastBlankThatFitsAndInsideAWordOnlyWhenItMust) {
  // With " three" the line would be 13 wide, over the limit of 9, so it breaks after the 7 of "one
  // two" and the blank there is dropped.
  EXPECT_EQ(WrapLines({u"one two three"}, 9, Width), (Lines{u"one two", u"three"}));
  EXPECT_EQ(WrapLines({u"one two three"}, 13, Width), (Lines{u"one two three"}));
  // Ten letters at width 4 split into 4, 4 and 2; "ij xy" would be 5 wide, so xy moves down.
  EXPECT_EQ(WrapLines({u"abcdefghij xy"}, 4, Width), (Lines{u"abcd", u"efgh", u"ij", u"xy"}));
  EXPECT_EQ(WrapLines({u"a", u"", u"b"}, 4, Width), (Lines{u"a", u"", u"b"}));
  EXPECT_EQ(WrapLines({u"wide"}, 0, Width), (Lines{u"w", u"i", u"d", u"e"}))
      << "a character wider than the width still gets a line";
}

}  // namespace
}  // namespace tsstock
