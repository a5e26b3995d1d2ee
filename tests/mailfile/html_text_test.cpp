/*
 * Holds HtmlToText to exact text for bodies shaped like those of common mail programs, and to
 * looser limits for broken or huge ones. Shapes() owns the inputs with their expected texts and
 * serves both the plain comparison and the four threads that convert at the same time. The hostile
 * cases fix only how the text begins, that it passes IsValidUtf8 and that it is at most three
 * times as long as the HTML.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "html_text.h"

using namespace std::string_literals;

namespace {

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // Where char is signed, a byte such as 0xE3 is negative and would pass for ASCII in the
        // test below without this cast.
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the character. C0, C1, F5 and above, and a
        // continuation byte without a lead, get 0 and make the text invalid.
        const std::size_t n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        // Tested before the inner loop so that s[i + k] stays inside the view: a text ending in E3
        // 81 wants three bytes, has two and is refused here.
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            // A continuation byte has 10 as its top two bits: 0x81 & 0xC0 is 0x80 and passes,
            // while 'a', 0x61, gives 0x40 and fails.
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

// The expected text is compared whole, so a stray space or line break at either end counts as a
// difference.
struct Shape {
    const char* name;
    std::string html;
    std::string text;
};

// The list is built on the first call. The language lets one thread build a local static while
// others wait, and afterwards it is only read, so threads may share it without a lock.
const std::vector<Shape>& Shapes() {
    // Several rules show in these texts. Four <br> in a row leave one blank line, while <pre>
    // keeps its blank lines. Each level of <blockquote> adds "> ". An <ol start=3> counts 3, 4,
    // then value=9 makes it 9 and the next item 10, and further lines of an item are indented to
    // the width of its mark.
    static const std::vector<Shape> shapes = {
        {"gmail",
         "<div dir=\"ltr\">Hi Bob,<div><br></div><div>See&nbsp; <a href=\"https://docs.example.com/d/1\">the doc</a>."
         "</div><div><br></div><div>Thanks</div></div><br><div class=\"gmail_quote\"><div dir=\"ltr\" "
         "class=\"gmail_attr\">On Mon, Jan 1, 2024 Alice &lt;<a href=\"mailto:alice@example.com\">alice@example.com</a>"
         "&gt; wrote:<br></div><blockquote class=\"gmail_quote\" style=\"margin:0px 0px 0px 0.8ex\"><div dir=\"ltr\">"
         "Original<br>text</div></blockquote></div>",
         "Hi Bob,\n\nSee  the doc <https://docs.example.com/d/1>.\n\nThanks\n\n"
         "On Mon, Jan 1, 2024 Alice <alice@example.com> wrote:\n\n> Original\n> text"},
        {"outlook",
         "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><head><style><!--\np.MsoNormal {margin:0cm;}\n"
         "--></style><!--[if gte mso 9]><xml><o:shapedefaults spidmax=\"1026\" /></xml><![endif]--></head>"
         "<body lang=JA><div class=WordSection1><p class=MsoNormal>田中様<o:p></o:p></p>"
         "<p class=MsoNormal><o:p>&nbsp;</o:p></p><p class=MsoNormal>お世話になっております。<o:p></o:p></p>"
         "<p class=MsoNormal>資料を送ります。<o:p></o:p></p><p class=MsoListParagraph style='mso-list:l0 level1 lfo1'>"
         "<![if !supportLists]><span>・<span style='font:7.0pt'>&nbsp; </span></span><![endif]>項目一<o:p></o:p></p>"
         "<p class=MsoNormal><o:p>&nbsp;</o:p></p><p class=MsoNormal>山田<o:p></o:p></p><ul><li class=MsoListParagraph>"
         "一<o:p></o:p></li><li class=MsoListParagraph>二<o:p></o:p></li></ul></div></body></html>",
         "田中様\n\nお世話になっております。\n資料を送ります。\n・  項目一\n\n山田\n\n・一\n・二"},
        {"apple mail",
         "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"></head><body dir=\"auto\">"
         "Sounds good.<br><br><div dir=\"ltr\">Sent from my iPhone</div><div dir=\"ltr\"><br><blockquote type=\"cite\">"
         "On Jan 1, at 10:00, Alice wrote:<br><br></blockquote></div><blockquote type=\"cite\"><div dir=\"ltr\">"
         "Line one<br>Line two<br><br>Para two<blockquote type=\"cite\">older</blockquote></div></blockquote></body></html>",
         "Sounds good.\n\nSent from my iPhone\n\n> On Jan 1, at 10:00, Alice wrote:\n>\n> Line one\n> Line two\n>\n"
         "> Para two\n>\n> > older"},
        {"table", "<table><tr><th>名前</th><th>値</th></tr><tr><td><p>a</p></td><td><div>b</div></td></tr></table>after",
         "名前  値\na  b\n\nafter"},
        {"layout table with empty cells and spacers",
         "<table><tr><td><img src=s.gif></td></tr></table><table><tr><td></td><td>only b</td></tr>"
         "<tr><td>x<br></td><td>z</td></tr></table>",
         "only b\nx  z"},
        {"lists",
         "<ul><li>りんご</li><li>みかん<ul><li>温州</li><li>伊予</li></ul>続き</li></ul>"
         "<ol start=3><li>c</li><li>d<br>more</li><li value=9>i<ol><li>inner</li></ol></li><li>j</li></ol>",
         "・りんご\n・みかん\n  ・温州\n  ・伊予\n  続き\n\n3. c\n4. d\n   more\n9. i\n  1. inner\n10. j"},
        {"pre", "<p>before</p><pre>\n  code  x\n\ttab\n\n\nend\n</pre><blockquote><pre>q1\r\nq2</pre></blockquote>",
         "before\n\n  code  x\n\ttab\n\n\nend\n\n> q1\n> q2"},
        {"entities", "<p>&amp; &lt;tag&gt; &quot;q&quot; &#x1F600; &#12354; &copy; &unknown;</p>",
         "& <tag> \"q\" 😀 あ © &unknown;"},
        {"japanese paragraph with source line breaks",
         "<p>これは日本語の\n文章です。English\nwords and\n漢字。</p>", "これは日本語の文章です。English words and 漢字。"},
        {"links",
         "<p><a href=\"https://x.example/\">Click here</a> <a href=\" https://x.example/ \">https://x.example</a> "
         "<a href=\"mailto:a@b.jp\">a@b.jp</a> <a href=\"#top\">top</a> <a href=\"javascript:go()\">go</a> "
         "<a name=\"n\">anchor</a> <a href=\"https://k.example/\">Yes&nbsp;</a></p><p><a href=\"https://i.example/\"><img src=x alt=\"logo\"></a> "
         "<a href=\"https://j.example/\"><img src=x></a> <img src=y alt=\"\"> <img alt=\"  pic  \"></p>",
         "Click here <https://x.example/> https://x.example a@b.jp top go anchor Yes <https://k.example/>\n\n"
         "[logo] <https://i.example/> <https://j.example/> [pic]"},
        {"white space and breaks",
         "<br>\n<p>  lead   and\ttrail  </p>a<br><br><br><br>b<div>c<br></div><div>d</div>"
         "<div>&nbsp;</div><div>&nbsp;</div><div>&nbsp; e</div><p>1<sup>st</sup> <span>a</span><span>b</span> c</p>"
         "<br>",
         "lead and trail\n\na\n\nb\nc\nd\n\n  e\n\n1st ab c"},
        {"headings and rules", "<h1>Title</h1><h2>Sub</h2>text<hr>after",
         "Title\n\nSub\n\ntext\n\n----------------------------------------\n\nafter"},
        {"nothing shown from these",
         "<head><title>T</title><script>var x;</script></head><body><script>alert(1)</script>"
         "<noscript>enable js</noscript><template><p>t</p></template><!-- c --><div style=\"DISPLAY: none\">preheader"
         "</div><p hidden>h</p><iframe>f</iframe>shown</body>",
         "shown"},
        {"a declared charset does not override UTF-8", "<meta charset=\"shift_jis\"><p>日本語</p>", "日本語"},
        {"bad UTF-8 and a NUL byte", "<p>ok \xFF bad \xED\xA0\x80 x</p><p>be\0fore</p>"s,
         "ok \xEF\xBF\xBD bad \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD x\n\nbefore"},
        {"empty", "  \n ", ""},
    };
    return shapes;
}

}  // namespace

TEST(HtmlText, MailShapes) {
    for (const Shape& shape : Shapes()) {
        EXPECT_EQ(HtmlToText(shape.html), shape.text) << shape.name;
    }
}

// Converters run on several reader threads at once.
TEST(HtmlText, SameTextFromManyThreads) {
    std::vector<std::thread> threads;
    // Sized before the threads start and not resized after, because each thread keeps a reference
    // to its own element. Separate elements can be written at once without a lock.
    std::vector<int> failures(4, 0);
    for (int& failed : failures) {
        // The capture refers to the vector's element, which outlives this pass of the loop, and
        // not to a variable that ends with it.
        threads.emplace_back([&failed] {
            for (int round = 0; round < 5; ++round) {
                // A mismatch adds 1, so a thread only counts and the one check is left to the main
                // thread.
                for (const Shape& shape : Shapes()) failed += HtmlToText(shape.html) != shape.text;
            }
        });
    }
    // The counts may be read only after the joins, which end the threads' writes; a thread still
    // joinable when destroyed would also end the program.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// Hostile bodies end with sane text and no crash; what was readable before
// the trouble starts is kept.
TEST(HtmlText, HostileInputEndsSanely) {
    // "top" comes before the divs and must survive; no div is closed, so "deep" lies 100,000
    // levels down.
    std::string deepDivs = "top";
    for (int i = 0; i < 100000; ++i) deepDivs += "<div>";
    deepDivs += "deep";
    // Each round of the loop below adds two tags in 6 bytes, so reaching 10,485,760 bytes takes
    // about 1.7 million rounds and opens twice as many elements, none of them closed.
    std::string manyTags = "start";
    while (manyTags.size() < 10 * 1024 * 1024) manyTags += "<b><i>";
    // The quote of the attribute is never closed, so the tag runs to the end of the input; the
    // paragraph ahead of it must still come out.
    const std::string endlessAttr = "<p>before</p><a href=\"" + std::string(100000, 'x');
    const struct {
        const char* name;
        std::string html;
        std::string_view begins;
    } cases[] = {
        {"100000 nested divs", deepDivs, "top"},
        {"10 MB of tags", manyTags, "start"},
        {"unclosed comment", "<p>before</p><!-- never closed <p>hidden", "before"},
        {"endless attribute", endlessAttr, "before"},
        {"NUL byte", "<p>before\0after</p>"s, "beforeafter"},
        {"bad bytes everywhere", "<p>text</p>\xC0\xC1\xF5\xFF<\xFE\x80>\xE3\x81", "text"},
    };
    for (const auto& c : cases) {
        const std::string text = HtmlToText(c.html);
        // Only the beginning is fixed, as the rest depends on how far the conversion gets. A text
        // shorter than begins doesn't throw in substr, it just compares unequal.
        EXPECT_EQ(text.substr(0, c.begins.size()), c.begins) << c.name;
        EXPECT_TRUE(IsValidUtf8(text)) << c.name;
        // U+FFFD takes three bytes, EF BF BD, so even an input of nothing but bad bytes would keep
        // to this limit.
        EXPECT_LE(text.size(), 3 * c.html.size()) << c.name;  // a bad byte becomes U+FFFD
    }
}
