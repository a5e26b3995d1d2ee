// libxml2's HTML parser builds the tree; one walk over it lays the text out in
// lines the way a browser collapses white space and a mail reader shows blocks.
#include "html_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ascii_case.h"
#include "uni2sj.h"

namespace {

// ---- UTF-8

// The parser gets well-formed UTF-8 without NUL bytes, so a bad byte costs one
// U+FFFD and never the rest of the mail. Returns html itself when it is clean.
std::string_view CleanInput(std::string_view html, std::string& buffer) {
    std::size_t i = 0;
    while (i < html.size() && html[i] != '\0') {
        if (static_cast<unsigned char>(html[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = uni2sj::Utf8SequenceLength(html, i);
        if (n == 0) break;
        i += n;
    }
    if (i == html.size()) return html;
    buffer.reserve(html.size() + 64);
    buffer.assign(html.substr(0, i));
    while (i < html.size()) {
        if (html[i] == '\0') {
            ++i;
            continue;
        }
        const std::size_t n = uni2sj::Utf8SequenceLength(html, i);
        if (n == 0) {
            buffer += "\xEF\xBF\xBD";
            ++i;
        } else {
            buffer.append(html.substr(i, n));
            i += n;
        }
    }
    return buffer;
}

// Text here is well-formed UTF-8: it comes from the parser.
char32_t FirstCodePoint(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[k])); };
    const char32_t lead = b(0);
    if (lead < 0x80) return lead;
    if (lead < 0xE0 && s.size() >= 2) return ((lead & 0x1F) << 6) | (b(1) & 0x3F);
    if (lead < 0xF0 && s.size() >= 3) return ((lead & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (s.size() >= 4) return ((lead & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    return 0;
}

char32_t LastCodePoint(std::string_view s) {
    std::size_t i = s.size();
    while (i > 0 && s.size() - i < 3 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
    return i > 0 ? FirstCodePoint(s.substr(i - 1)) : 0;
}

// Chinese and Japanese characters: a source line break between two of them
// is no space (as Gecko renders it). Hangul is left out: Korean uses spaces.
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view TrimAscii(std::string_view s) {
    while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

// ---- Elements

enum class Kind : std::uint8_t {
    Inline, Skip, Block, Paragraph, P, Pre, List, Item, Table, Row, Cell, Quote, Br, Hr, Img, Link
};

struct ElementKind {
    std::string_view name;
    Kind kind;
};

// Names as libxml2 gives them: lower case, namespace prefix dropped.
constexpr std::array kElements{
    ElementKind{"a", Kind::Link},          ElementKind{"address", Kind::Block},
    ElementKind{"article", Kind::Block},   ElementKind{"aside", Kind::Block},
    ElementKind{"blockquote", Kind::Quote}, ElementKind{"body", Kind::Block},
    ElementKind{"br", Kind::Br},           ElementKind{"caption", Kind::Block},
    ElementKind{"center", Kind::Block},    ElementKind{"dd", Kind::Block},
    ElementKind{"details", Kind::Block},   ElementKind{"dir", Kind::List},
    ElementKind{"div", Kind::Block},       ElementKind{"dl", Kind::Block},
    ElementKind{"dt", Kind::Block},        ElementKind{"fieldset", Kind::Block},
    ElementKind{"figcaption", Kind::Block}, ElementKind{"figure", Kind::Block},
    ElementKind{"footer", Kind::Block},    ElementKind{"form", Kind::Block},
    ElementKind{"h1", Kind::Paragraph},    ElementKind{"h2", Kind::Paragraph},
    ElementKind{"h3", Kind::Paragraph},    ElementKind{"h4", Kind::Paragraph},
    ElementKind{"h5", Kind::Paragraph},    ElementKind{"h6", Kind::Paragraph},
    ElementKind{"head", Kind::Skip},       ElementKind{"header", Kind::Block},
    ElementKind{"hr", Kind::Hr},           ElementKind{"html", Kind::Block},
    ElementKind{"iframe", Kind::Skip},     ElementKind{"img", Kind::Img},
    ElementKind{"legend", Kind::Block},    ElementKind{"li", Kind::Item},
    ElementKind{"listing", Kind::Pre},     ElementKind{"main", Kind::Block},
    ElementKind{"menu", Kind::List},       ElementKind{"nav", Kind::Block},
    ElementKind{"noscript", Kind::Skip},   ElementKind{"ol", Kind::List},
    ElementKind{"p", Kind::P},             ElementKind{"plaintext", Kind::Pre},
    ElementKind{"pre", Kind::Pre},         ElementKind{"script", Kind::Skip},
    ElementKind{"section", Kind::Block},   ElementKind{"style", Kind::Skip},
    ElementKind{"summary", Kind::Block},   ElementKind{"table", Kind::Table},
    ElementKind{"td", Kind::Cell},         ElementKind{"template", Kind::Skip},
    ElementKind{"textarea", Kind::Pre},    ElementKind{"th", Kind::Cell},
    ElementKind{"title", Kind::Skip},      ElementKind{"tr", Kind::Row},
    ElementKind{"ul", Kind::List},         ElementKind{"xmp", Kind::Pre},
};
static_assert(std::is_sorted(kElements.begin(), kElements.end(),
                             [](const ElementKind& a, const ElementKind& b) { return a.name < b.name; }));

Kind KindOf(std::string_view name) {
    const auto it = std::lower_bound(kElements.begin(), kElements.end(), name,
                                     [](const ElementKind& e, std::string_view n) { return e.name < n; });
    return it != kElements.end() && it->name == name ? it->kind : Kind::Inline;
}

std::string_view NameOf(const xmlNode* node) {
    return node->name != nullptr ? std::string_view(reinterpret_cast<const char*>(node->name)) : std::string_view();
}

const xmlAttr* FindAttr(const xmlNode* node, std::string_view name) {
    for (const xmlAttr* a = node->properties; a != nullptr; a = a->next) {
        if (a->name != nullptr && std::string_view(reinterpret_cast<const char*>(a->name)) == name) return a;
    }
    return nullptr;
}

// HTML attributes hold one text node; anything else is joined into scratch.
std::string_view AttrValue(const xmlAttr* attr, std::string& scratch) {
    const xmlNode* child = attr->children;
    if (child == nullptr) return {};
    if (child->next == nullptr && child->type == XML_TEXT_NODE && child->content != nullptr) {
        return reinterpret_cast<const char*>(child->content);
    }
    scratch.clear();
    for (; child != nullptr; child = child->next) {
        if (child->content != nullptr) scratch += reinterpret_cast<const char*>(child->content);
    }
    return scratch;
}

// A whole number attribute (start=, value=), kept to a sane range.
std::int64_t NumberOr(std::string_view s, std::int64_t fallback) {
    s = TrimAscii(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.front() < '0' || s.front() > '9') return fallback;
    std::int64_t value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') break;
        value = std::min<std::int64_t>(value * 10 + (c - '0'), 1'000'000'000);
    }
    return negative ? -value : value;
}

// Outlook's downlevel-revealed conditionals (<![if !supportLists]>, <![endif]>)
// reach the tree as text; browsers drop them. Returns the end of one at s[i], or 0.
std::size_t ConditionalEnd(std::string_view s, std::size_t i) {
    const std::string_view rest = s.substr(i);
    if (rest.substr(0, 3) != "<![") return 0;
    const std::string_view word = rest.substr(3);
    if (!toolkit::StartsWithIgnoringAsciiCase(word, "if") && !toolkit::StartsWithIgnoringAsciiCase(word, "endif")) return 0;
    const std::size_t close = rest.find("]>");
    return close == std::string_view::npos ? 0 : i + close + 2;
}

// How deep quote marks and list indents go before they stop growing, so that
// hostile nesting cannot make every line hundreds of bytes long.
constexpr int kMaxShownQuotes = 16;
constexpr std::size_t kMaxShownListLevels = 16;
constexpr std::size_t kRuleWidth = 40;

// ---- Layout

class Layout {
public:
    explicit Layout(std::size_t sizeHint) { out_.reserve(sizeHint / 2 + 16); }

    void Walk(xmlDoc* doc);
    std::string Finish();

private:
    enum class Space : std::uint8_t { None, Blank, SegmentBreak };

    struct Frame {
        Kind kind;
        bool savedBlank;          // the empty-line request from before a paragraph started
        std::size_t emittedAt;    // emitted_ then: unchanged at the end means the block showed nothing
        bool flag;                // Link: has a shown target; P: counted in pDepth_
    };
    struct ListLevel {
        bool ordered;
        std::int64_t next;
    };
    struct ItemMark {
        std::size_t indent;
        std::string mark;
        std::size_t width;  // columns the mark takes, for the lines after the first
        bool shown;
    };
    struct LinkTarget {
        std::string href;
        std::string text;  // what the link shows, cut off once it is longer than href
        bool longer = false;
    };

    bool Enter(const xmlNode* node);
    void Leave();
    void Text(std::string_view s);
    void PreText(std::string_view s);
    void Content(std::string_view text);
    void Put(std::string_view text);
    void StartContent();
    void OpenLine();
    void CloseLine(bool exact);
    void EmitEmptyLine(int depth);
    void Emit(bool empty, bool exact, int depth);
    void Break();
    void Paragraph();
    void LineBreakTag();
    void StartParagraph(Frame& frame);
    void EndParagraph(const Frame& frame);
    bool IsHidden(const xmlNode* node);
    bool LineHasContent() const { return lineOpen_ && line_.size() > prefixLen_; }
    void StartLine(int depth);

    std::string out_;
    std::size_t contentEnd_ = 0;  // out_ up to the last line that shows something
    bool lastEmpty_ = false;
    int lastDepth_ = 0;

    std::string line_;
    std::size_t prefixLen_ = 0;
    int lineDepth_ = 0;
    bool lineOpen_ = false;
    bool wantBreak_ = false;
    bool wantBlank_ = false;
    Space space_ = Space::None;
    char32_t lastChar_ = 0;
    std::size_t emitted_ = 0;

    int quoteDepth_ = 0;
    int preDepth_ = 0;
    bool preStart_ = false;
    int pDepth_ = 0;
    bool cellEmpty_ = false;
    bool rowHasContent_ = false;
    bool separator_ = false;

    std::vector<Frame> frames_;
    std::vector<ListLevel> lists_;
    std::vector<ItemMark> items_;
    std::vector<LinkTarget> links_;
    std::string scratch_;
    std::string compact_;
};

// Iterative, over the parent links: nesting depth costs no stack.
void Layout::Walk(xmlDoc* doc) {
    const auto* top = reinterpret_cast<const xmlNode*>(doc);
    const xmlNode* node = doc->children;
    while (node != nullptr) {
        if (node->type == XML_ELEMENT_NODE) {
            if (Enter(node)) {
                if (node->children != nullptr) {
                    node = node->children;
                    continue;
                }
                Leave();
            }
        } else if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content != nullptr) {
            Text(reinterpret_cast<const char*>(node->content));
        }
        while (node != nullptr && node->next == nullptr) {
            node = node->parent;
            if (node == nullptr || node == top) return;
            Leave();
        }
        if (node != nullptr) node = node->next;
    }
}

std::string Layout::Finish() {
    if (lineOpen_) CloseLine(false);
    out_.resize(contentEnd_);
    if (!out_.empty() && out_.back() == '\n') out_.pop_back();
    return std::move(out_);
}

bool Layout::IsHidden(const xmlNode* node) {
    if (node->properties == nullptr) return false;
    if (FindAttr(node, "hidden") != nullptr) return true;
    const xmlAttr* style = FindAttr(node, "style");
    if (style == nullptr) return false;
    const std::string_view value = AttrValue(style, scratch_);
    compact_.clear();
    for (const char c : value) {
        if (!IsAsciiSpace(c)) compact_ += toolkit::AsciiLower(c);
    }
    return compact_.find("display:none") != std::string::npos;
}

bool Layout::Enter(const xmlNode* node) {
    const Kind kind = KindOf(NameOf(node));
    if (kind == Kind::Skip || IsHidden(node)) return false;
    Frame frame{kind, false, 0, false};
    switch (kind) {
        case Kind::Inline:
        case Kind::Skip:
            break;
        case Kind::Block:
            Break();
            break;
        case Kind::P:
            frame.flag = true;
            // A p inside a p is a prefixed name such as Outlook's <o:p> (libxml2
            // drops the prefix): inline, as browsers show it.
            if (pDepth_++ > 0) {
                frame.kind = Kind::Inline;
                break;
            }
            // Outlook's Mso* paragraph classes have no margins: one line each,
            // empty lines come as paragraphs of their own.
            if (const xmlAttr* cls = FindAttr(node, "class")) {
                const std::string_view value = AttrValue(cls, scratch_);
                for (std::size_t i = 0; i < value.size();) {
                    while (i < value.size() && IsAsciiSpace(value[i])) ++i;
                    if (value.substr(i, 3) == "Mso") {
                        frame.kind = Kind::Block;
                        break;
                    }
                    while (i < value.size() && !IsAsciiSpace(value[i])) ++i;
                }
            }
            if (frame.kind == Kind::Block) {
                Break();
            } else {
                StartParagraph(frame);
            }
            break;
        case Kind::Paragraph:
        case Kind::Table:
            StartParagraph(frame);
            if (kind == Kind::Table) rowHasContent_ = false;
            break;
        case Kind::Pre:
            StartParagraph(frame);
            ++preDepth_;
            preStart_ = true;
            break;
        case Kind::Quote:
            StartParagraph(frame);
            ++quoteDepth_;
            break;
        case Kind::List: {
            if (lists_.empty()) {
                StartParagraph(frame);
            } else {
                Break();
            }
            std::int64_t start = 1;
            if (const xmlAttr* a = FindAttr(node, "start")) start = NumberOr(AttrValue(a, scratch_), 1);
            lists_.push_back({NameOf(node) == "ol", start});
            break;
        }
        case Kind::Item: {
            Break();
            ItemMark item{2 * std::min(lists_.empty() ? 0 : lists_.size() - 1, kMaxShownListLevels), "・", 2, false};
            if (!lists_.empty() && lists_.back().ordered) {
                ListLevel& list = lists_.back();
                if (const xmlAttr* a = FindAttr(node, "value")) list.next = NumberOr(AttrValue(a, scratch_), list.next);
                item.mark = std::to_string(list.next) + ". ";
                item.width = item.mark.size();
                if (list.next < 1'000'000'000) ++list.next;
            }
            // An item that starts with a nested list shows only the inner mark.
            if (!items_.empty()) items_.back().shown = true;
            items_.push_back(std::move(item));
            break;
        }
        case Kind::Row:
            cellEmpty_ = false;
            Break();
            rowHasContent_ = false;
            break;
        case Kind::Cell:
            space_ = Space::None;
            if (rowHasContent_) {
                // The next cell goes on the row's line, whatever blocks the last one closed.
                wantBreak_ = false;
                wantBlank_ = false;
                separator_ = true;
            }
            cellEmpty_ = true;
            break;
        case Kind::Br:
            LineBreakTag();
            break;
        case Kind::Hr:
            Paragraph();
            StartContent();
            line_.append(kRuleWidth, '-');
            lastChar_ = '-';
            Paragraph();
            break;
        case Kind::Img:
            if (const xmlAttr* a = FindAttr(node, "alt")) {
                const std::string_view alt = TrimAscii(AttrValue(a, scratch_));
                if (!alt.empty()) {
                    std::string shown;
                    shown.reserve(alt.size() + 2);
                    shown += '[';
                    shown += alt;
                    shown += ']';
                    Text(shown);
                }
            }
            break;
        case Kind::Link:
            if (const xmlAttr* a = FindAttr(node, "href")) {
                std::string href;
                for (const char c : TrimAscii(AttrValue(a, scratch_))) {
                    if (c != '\n' && c != '\r' && c != '\t') href += c;
                }
                if (!href.empty() && href.front() != '#' && !toolkit::StartsWithIgnoringAsciiCase(href, "javascript:")) {
                    links_.push_back({std::move(href), {}, false});
                    frame.flag = true;
                }
            }
            break;
    }
    frames_.push_back(frame);
    return true;
}

// Compared as a reader sees them: "mailto:" and a final "/" make no difference.
bool SameTarget(std::string_view text, std::string_view href) {
    const auto normal = [](std::string_view s) {
        if (toolkit::StartsWithIgnoringAsciiCase(s, "mailto:")) s.remove_prefix(7);
        if (!s.empty() && s.back() == '/') s.remove_suffix(1);
        return s;
    };
    return normal(text) == normal(href);
}

void Layout::Leave() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    switch (frame.kind) {
        case Kind::Inline:
            if (frame.flag) --pDepth_;
            break;
        case Kind::Skip:
        case Kind::Br:
        case Kind::Hr:
        case Kind::Img:
            break;
        case Kind::Block:
            if (frame.flag) --pDepth_;
            Break();
            break;
        case Kind::P:
            --pDepth_;
            EndParagraph(frame);
            break;
        case Kind::Paragraph:
            EndParagraph(frame);
            break;
        case Kind::Table:
            cellEmpty_ = false;
            EndParagraph(frame);
            break;
        case Kind::Pre:
            --preDepth_;
            preStart_ = false;
            EndParagraph(frame);
            break;
        case Kind::Quote:
            --quoteDepth_;
            EndParagraph(frame);
            break;
        case Kind::List:
            lists_.pop_back();
            if (lists_.empty()) {
                EndParagraph(frame);
            } else {
                Break();
            }
            break;
        case Kind::Item:
            Break();
            items_.pop_back();
            break;
        case Kind::Row:
            cellEmpty_ = false;
            Break();
            break;
        case Kind::Cell:
            cellEmpty_ = false;
            break;
        case Kind::Link: {
            if (!frame.flag) break;
            LinkTarget link = std::move(links_.back());
            links_.pop_back();
            const std::string_view text = TrimAscii(link.text);
            if (!link.longer && !text.empty() && SameTarget(text, link.href)) break;
            // One space before the target, also after a text ending in &nbsp;.
            space_ = lastChar_ == ' ' ? Space::None : Space::Blank;
            Content("<" + link.href + ">");
            break;
        }
    }
}

void Layout::Text(std::string_view s) {
    if (preDepth_ > 0) {
        PreText(s);
        return;
    }
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\f') {
            if (space_ == Space::None) space_ = Space::Blank;
            ++i;
        } else if (c == '\n' || c == '\r') {
            space_ = Space::SegmentBreak;
            ++i;
        } else if (c == '\xC2' && i + 1 < s.size() && s[i + 1] == '\xA0') {
            Content(" ");  // no-break space: shown, never collapsed
            i += 2;
        } else if (const std::size_t end = c == '<' ? ConditionalEnd(s, i) : 0; end != 0) {
            i = end;
        } else {
            std::size_t j = i + 1;
            while (j < s.size() && !IsAsciiSpace(s[j]) && s[j] != '\xC2' && s[j] != '<') ++j;
            Content(s.substr(i, j - i));
            i = j;
        }
    }
}

void Layout::PreText(std::string_view s) {
    if (preStart_) {
        // The line break right after <pre> belongs to the markup.
        preStart_ = false;
        if (s.substr(0, 2) == "\r\n") {
            s.remove_prefix(2);
        } else if (!s.empty() && (s.front() == '\n' || s.front() == '\r')) {
            s.remove_prefix(1);
        }
    }
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t end = s.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = s.size();
        while (i < end) {
            StartContent();
            space_ = Space::None;
            const std::size_t nbsp = s.substr(0, end).find("\xC2\xA0", i);
            const std::size_t runEnd = nbsp == std::string_view::npos ? end : nbsp;
            Put(s.substr(i, runEnd - i));
            if (runEnd < end) Put(" ");
            i = runEnd < end ? runEnd + 2 : end;
        }
        if (end == s.size()) break;
        StartContent();
        CloseLine(true);
        i = end + (s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n' ? 2 : 1);
    }
}

void Layout::Content(std::string_view text) {
    StartContent();
    if (space_ != Space::None) {
        const bool joined = space_ == Space::SegmentBreak && IsWide(lastChar_) && IsWide(FirstCodePoint(text));
        if (LineHasContent() && !joined) Put(" ");
        space_ = Space::None;
    }
    Put(text);
}

void Layout::Put(std::string_view text) {
    line_.append(text);
    lastChar_ = LastCodePoint(text);
    if (!links_.empty()) {
        LinkTarget& link = links_.back();
        if (!link.longer) {
            link.text.append(text);
            // Past this it cannot equal the target, so stop keeping it.
            if (link.text.size() > link.href.size() + 16) {
                link.longer = true;
                link.text.clear();
            }
        }
    }
}

// Everything shown goes through here: pending line ends take effect first.
void Layout::StartContent() {
    if (lineOpen_ && (wantBreak_ || wantBlank_)) CloseLine(false);
    if (!lineOpen_) {
        if (wantBlank_) EmitEmptyLine(std::min(lastDepth_, quoteDepth_));
        OpenLine();
    } else if (separator_ && LineHasContent()) {
        line_ += "  ";
        space_ = Space::None;
    }
    wantBreak_ = false;
    wantBlank_ = false;
    separator_ = false;
    cellEmpty_ = false;
    rowHasContent_ = true;
    ++emitted_;
}

// Rewrites line_ in place: it keeps its capacity from line to line.
void Layout::StartLine(int depth) {
    line_.clear();
    for (int q = 0; q < std::min(depth, kMaxShownQuotes); ++q) line_ += "> ";
}

void Layout::OpenLine() {
    StartLine(quoteDepth_);
    if (!items_.empty()) {
        ItemMark& item = items_.back();
        line_.append(item.indent, ' ');
        if (item.shown) {
            line_.append(item.width, ' ');
        } else {
            line_ += item.mark;
            item.shown = true;
        }
    }
    prefixLen_ = line_.size();
    lineDepth_ = quoteDepth_;
    lineOpen_ = true;
    space_ = Space::None;
}

// Trailing white space is invisible, so it is never kept.
void Layout::CloseLine(bool exact) {
    while (!line_.empty() && (line_.back() == ' ' || line_.back() == '\t')) line_.pop_back();
    const bool empty = line_.size() <= prefixLen_;
    if (empty) StartLine(lineDepth_);
    lineOpen_ = false;
    wantBreak_ = false;
    Emit(empty, exact, lineDepth_);
}

void Layout::EmitEmptyLine(int depth) {
    StartLine(depth);
    Emit(true, false, depth);
}

// Writes line_ out. Empty lines never lead the text, and only <pre> may put
// two in a row.
void Layout::Emit(bool empty, bool exact, int depth) {
    ++emitted_;
    if (empty) {
        if (contentEnd_ == 0 || (!exact && lastEmpty_)) return;
        while (!line_.empty() && line_.back() == ' ') line_.pop_back();
    }
    out_ += line_;
    out_ += '\n';
    lastEmpty_ = empty;
    lastDepth_ = depth;
    if (!empty) contentEnd_ = out_.size();
}

void Layout::Break() {
    space_ = Space::None;
    if (cellEmpty_) return;
    if (lineOpen_) wantBreak_ = true;
}

void Layout::Paragraph() {
    space_ = Space::None;
    if (cellEmpty_) return;
    if (lineOpen_) wantBreak_ = true;
    wantBlank_ = true;
}

// A <br> ends the line; one with no line to end (a second in a row, or the
// only thing in its block) is an empty line of its own.
void Layout::LineBreakTag() {
    space_ = Space::None;
    if (cellEmpty_) return;
    if (lineOpen_ && !wantBreak_ && !wantBlank_) {
        wantBreak_ = true;
        return;
    }
    if (lineOpen_) CloseLine(false);
    EmitEmptyLine(quoteDepth_);
}

void Layout::StartParagraph(Frame& frame) {
    frame.savedBlank = wantBlank_;
    frame.emittedAt = emitted_;
    Paragraph();
}

// A paragraph that showed nothing leaves no empty line behind (Outlook ends
// lines with empty <o:p> elements, spacer tables hold only images).
void Layout::EndParagraph(const Frame& frame) {
    if (emitted_ == frame.emittedAt) {
        wantBlank_ = frame.savedBlank;
        space_ = Space::None;
        return;
    }
    Paragraph();
}

}  // namespace

std::string HtmlToText(std::string_view html) {
    static const bool parserReady = [] {
        xmlInitParser();
        return true;
    }();
    (void)parserReady;

    std::string cleaned;
    std::string_view input = CleanInput(html, cleaned);
    if (input.size() > static_cast<std::size_t>(INT_MAX)) {
        std::size_t cut = static_cast<std::size_t>(INT_MAX);
        while (cut > 0 && (static_cast<unsigned char>(input[cut]) & 0xC0) == 0x80) --cut;
        input = input.substr(0, cut);
    }
    if (input.empty()) return {};

    // COMPACT keeps short texts inside their nodes: a third less parse time.
    constexpr int options =
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_COMPACT;
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        htmlReadMemory(input.data(), static_cast<int>(input.size()), nullptr, "UTF-8", options), &xmlFreeDoc);
    if (!doc) return {};

    Layout layout(input.size());
    layout.Walk(doc.get());
    return layout.Finish();
}
