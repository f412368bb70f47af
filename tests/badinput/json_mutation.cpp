/*
 * Turns a JSON text and a seeded generator into one damaged text with a note of the damage. Most
 * kinds parse the text, list a pointer to each node, change one place and print the document
 * again; what the JSON writer cannot print goes in as a placeholder string and is swapped for raw
 * text after printing. Cutting, byte changes and oversized files work on the original text, and
 * text that does not parse is cut short instead. The generator makes the choices, so the order and
 * number of its draws decide what a seed gives.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

#include "mutation.hpp"

namespace drill {

namespace {

using Json = nlohmann::ordered_json;
using Pointer = Json::json_pointer;

// Written in place of a value, then replaced by raw text the JSON writer could never produce.
constexpr std::string_view kHole = "\"@@drill-hole@@\"";
// Stands for the second copy of a key, because an object in memory holds a key only once. The
// quotes belong to the constant so that the swap covers the whole printed string.
constexpr std::string_view kDupKey = "\"@@drill-dup@@\"";

// Text without the wanted piece is left alone, and later matches stay, so a document may carry one
// placeholder of each sort.
void ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
}

// Parents come before their children, and the top, an empty pointer, comes first, so the list is
// never empty.
void Collect(const Json& node, const Pointer& at, std::vector<Pointer>& out) {
    out.push_back(at);
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) Collect(*it, at / it.key(), out);
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) Collect(node[i], at / i, out);
    }
}

std::vector<Pointer> Where(const Json& doc, const std::vector<Pointer>& all,
                           bool (*keep)(const Json&)) {
    std::vector<Pointer> out;
    for (const Pointer& p : all)
        if (keep(doc.at(p))) out.push_back(p);
    return out;
}

// Depth 2 gives [[]] for form 0, {"a":{"a":1}} for form 1 and [[ for other forms. Built as text,
// so 100000 levels need no recursion here.
std::string Deep(size_t depth, int form) {
    std::string out;
    switch (form) {
        case 0:  // closed arrays
            out.assign(depth, '[');
            out.append(depth, ']');
            break;
        case 1:  // closed objects
            out.reserve(depth * 7);
            for (size_t i = 0; i < depth; ++i) out += "{\"a\":";
            out += '1';
            out.append(depth, '}');
            break;
        default:  // never closed
            out.assign(depth, '[');
            break;
    }
    return out;
}

const std::vector<std::string>& WrongTypes() {
    static const std::vector<std::string> list{
        "null", "true",   "false",      "0",      "-1",   "1.5",    "\"text\"",    "\"\"",    "[]",
        "{}",   "[1, 2]", "{\"a\": 1}", "[null]", "[[]]", "\"12\"", "\"#FFFFFF\"", "\"true\""};
    return list;
}

// Held as text because an entry such as 1e999 has no finite double and could not pass through the
// JSON library. Cut to 32 bits, 4294967396 becomes 100, a plausible value.
const std::vector<std::string>& HugeNumbers() {
    static const std::vector<std::string> list{"1e308",
                                               "-1e308",
                                               "1e999",
                                               "-1e999",
                                               "18446744073709551616",
                                               "18446744073709551615",
                                               "9223372036854775807",
                                               "9223372036854775808",
                                               "-9223372036854775808",
                                               "-9223372036854775809",
                                               "4294967296",
                                               "4294967396",
                                               "2147483648",
                                               "-2147483649",
                                               "2147483647",
                                               "3.5e38",
                                               "3.5e39",
                                               "1e-400",
                                               "1e-45",
                                               "123456789012345678901234567890",
                                               "0.1e1000000000",
                                               "1E+400",
                                               "100000000",
                                               "16777217"};
    return list;
}

// Half the time a fixed value, otherwise the number with its sign turned: 12 becomes -12, but -12
// becomes 12, so the result is not always negative.
std::string NegativeOf(const Json& number, Rng& rng) {
    static const std::vector<std::string> fixed{"-1",          "-0",    "-0.0",
                                                "-2147483648", "-1e-9", "-100000"};
    if (rng.OneIn(2)) return rng.Pick(fixed);
    const std::string text = number.dump();
    return text.front() == '-' ? text.substr(1) : "-" + text;
}

// Returns a finished JSON token, to be put in as raw text. The letter to change is drawn ahead of
// the switch, even when another case is then taken.
std::string UnknownName(const std::string& s, const std::vector<std::string>& others, Rng& rng) {
    std::string lower = s, upper = s;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // One letter changed: an ASCII byte, so the name stays text (a byte of a Cyrillic letter
    // would not).
    std::string changed = s;
    std::vector<size_t> ascii;
    for (size_t i = 0; i < changed.size(); ++i)
        if (static_cast<unsigned char>(changed[i]) < 0x80) ascii.push_back(i);
    // A string with no ASCII byte, the empty one included, gets a Q appended. If the byte drawn is
    // already Q, the name stays as it was.
    if (ascii.empty())
        changed += 'Q';
    else
        changed[rng.Pick(ascii)] = 'Q';
    switch (rng.Below(16)) {
        case 0:
            return Json("NO_SUCH_" + s).dump();
        case 1:
            return Json(s + "_X").dump();
        case 2:
            return Json(lower).dump();
        case 3:
            return Json(upper).dump();
        case 4:
            return "\"\"";
        case 5:
            return Json(changed).dump();
        case 6:
            return Json(others.empty() ? s : rng.Pick(others)).dump();
        case 7:
            return Json(" " + s + " ").dump();
        case 8:
            return Json(std::string(65536, 'A')).dump();
        case 9:
            return Json(s + "\n" + s).dump();  // a line break inside a name
        case 10:
            return "\"" + s + "\\u0000x\"";
        case 11:
            return "\"\xe2\x80\xae" + s + "\"";  // right-to-left override
        case 12:
            // Joined by hand because dump throws on text that is not UTF-8.
            return "\"\xff\xfe" + s + "\"";  // bytes that are not UTF-8
        case 13:
            return Json("../" + s).dump();
        case 14:
            return Json("/" + s).dump();
        default:
            return Json(s + "\t\r%s%n{}").dump();
    }
}

// Level files: one of the 18-cell-line grids made malformed.
bool MutateGrid(Json& doc, Rng& rng, std::string& what, std::string& raw) {
    // The order matters: on a document that can be changed, doc["grids"] would add a missing key,
    // so contains has to come first.
    if (!doc.is_object() || !doc.contains("grids") || !doc["grids"].is_array() ||
        doc["grids"].empty())
        return false;
    Json& grids = doc["grids"];
    const size_t g = rng.Below(grids.size());
    Json& grid = grids[g];
    if (!grid.is_array() || grid.empty()) return false;
    const size_t r = rng.Below(grid.size());
    static const std::vector<std::string> lines{
        "\"0000\"",
        "\"000000\"",
        "\"\"",
        "\"0004\"",
        "\"abcde\"",
        "\"00 00\"",
        "\"0000\\n\"",
        "\"00\\u00000\"",
        "5",
        "null",
        "[\"0\"]",
        "\"11111\"",
        "\"22222\"",
        "\"33333\"",
        "\"-1000\"",
        "\"\xd9\xa0\xd9\xa0\xd9\xa0\xd9\xa0\xd9\xa0\"",  // Arabic-Indic zeros
        "\"0000\\u00e9\"",
        "\"\\n\\n\\n\\n\\n\"",
        "\"0\\t000\""};
    switch (rng.Below(8)) {
        case 0:
        case 1:
        case 2:
            raw = rng.Pick(lines);
            what = fmt::format("grid {} line {} is {}", g, r, raw);
            // The placeholder goes in without its quotes; dump adds them back, and the printed
            // string then matches kHole exactly.
            grid[r] = Json(std::string(kHole.substr(1, kHole.size() - 2)));
            return true;
        case 3:
            grid.erase(r);
            what = fmt::format("grid {} lost line {}", g, r);
            return true;
        case 4:
            grid.insert(grid.begin() + static_cast<std::ptrdiff_t>(r), grid[r]);
            what = fmt::format("grid {} has line {} twice", g, r);
            return true;
        case 5:
            grids.erase(g);
            what = fmt::format("grid {} removed", g);
            return true;
        case 6:
            grids.push_back(grids[g]);
            what = fmt::format("grid {} added again at the end", g);
            return true;
        default: {
            const std::string fill = rng.OneIn(2) ? "00000" : "22222";
            for (Json& each : grids)
                if (each.is_array())
                    for (Json& line : each) line = fill;
            what = "every line of every grid is " + fill;
            return true;
        }
    }
}

// Finite, so every reader takes them, and absurd as a coordinate, a size or a speed: a trigger at
// 1e30, a loop point at -2147483649, an items holder at -100000.
const std::vector<std::string>& AbsurdNumbers() {
    static const std::vector<std::string> list{
        "1e30",        "-1e30",      "1.8e19",  "-1.8e19", "2147483648", "-2147483648",
        "-2147483649", "4294967296", "100000",  "-100000", "1e-30",      "-1e-30",
        "1e-45",       "16777216.5", "65535.9", "-0.0001"};
    return list;
}

// Values whose text alone is millions of characters, all below the size of file a reader
// refuses unread.
std::string HugeValue(Rng& rng) {
    static const std::array<size_t, 3> lengths{100000, 1000000, 3000000};
    const size_t length = lengths[rng.Below(lengths.size())];
    switch (rng.Below(3)) {
        case 0:
            return "\"" + std::string(length, 'A') + "\"";
        case 1:
            return "1" + std::string(length, '0');
        default:
            return "\"" + std::string(length, '\xe9') + "\"";  // Latin-1, not UTF-8
    }
}

// Count is no kind: it is the bound of the draw in MutateJson, so a new kind goes before it.
// Adding or moving a kind changes what a given seed produces.
enum class Kind {
    Truncate,
    ByteFlip,
    WrongType,
    MissingField,
    ExtraField,
    HugeNumber,
    NegativeNumber,
    AbsurdNumber,
    HugeValue,
    UnknownName,
    DeepNesting,
    DuplicateKey,
    GridLine,
    ArrayShape,
    Oversized,
    Count
};

// A file far larger than any content or script (sparse, so it costs the drill nothing), or one
// that never ends: a reader must refuse it by its size without reading it whole.
Mutated Oversized(const std::string& original, Rng& rng) {
    // The first two are one byte past 8 MiB and 16 MiB, 8388609 and 16777217; the last,
    // 4294967296, is one more than 32 bits can hold.
    static const std::array<std::uintmax_t, 4> sizes{(8u << 20) + 1, (16u << 20) + 1,
                                                     993001472 /* 947 MB */, 1ull << 32};
    Mutated m;
    // Grown needs this as the start that the zeros follow; Endless sets only the form and the
    // message.
    m.text = original;
    if (rng.OneIn(3)) {
        m.form = Mutated::Form::Endless;
        m.what = "the file never ends (a link to /dev/zero)";
        return m;
    }
    m.form = Mutated::Form::Grown;
    m.grownTo = sizes[rng.Below(sizes.size())];
    m.what = fmt::format("grown to {} bytes with zeros", m.grownTo);
    return m;
}

std::string PointerText(const Pointer& p) {
    const std::string s = p.to_string();
    return s.empty() ? "(top)" : s;
}

Mutated MutateText(const std::string& original, Rng& rng, bool truncate) {
    Mutated m;
    m.text = original;
    if (truncate) {
        // The cut falls below the size, so at least one byte is lost: of 10 bytes, 0 to 9 remain.
        // An empty text gives 0 and stays empty.
        const size_t at = rng.Below(original.size());
        m.text.resize(at);
        m.what = fmt::format("cut short at byte {} of {}", at, original.size());
        return m;
    }
    static const std::array<char, 12> special{'\0', '\xff', '"', '{', '}',  '[',
                                              ']',  '\\',   ',', ':', '\n', '-'};
    // One to four changes. The same place can be drawn twice, and a new byte can equal the old
    // one, so the text may come out unchanged.
    const size_t flips = 1 + rng.Below(4);
    m.what = "bytes changed:";
    for (size_t i = 0; i < flips && !m.text.empty(); ++i) {
        const size_t at = rng.Below(m.text.size());
        const char to =
            rng.OneIn(2) ? special[rng.Below(special.size())] : static_cast<char>(rng.Below(256));
        m.text[at] = to;
        m.what += fmt::format(" {}=0x{:02x}", at, static_cast<unsigned char>(to));
    }
    return m;
}

}  // namespace

// Draws the kind first, then the place. A kind that finds no fitting value falls back to another
// sort of damage. Some choices, such as swapping an entry with itself, give back the same data.
Mutated MutateJson(const std::string& original, Rng& rng) {
    Kind kind = static_cast<Kind>(rng.Below(static_cast<size_t>(Kind::Count)));
    // These run before the parse so that they damage the file's own bytes; the kinds below reprint
    // it with dump(2), which loses the original spacing.
    if (kind == Kind::Truncate || kind == Kind::ByteFlip)
        return MutateText(original, rng, kind == Kind::Truncate);
    if (kind == Kind::Oversized) return Oversized(original, rng);

    Json doc;
    try {
        doc = Json::parse(original);
    } catch (const Json::exception&) {
        return MutateText(original, rng, true);
    }
    // The paths describe the document as parsed, so a kind picks its pointer before it changes
    // anything.
    std::vector<Pointer> all;
    Collect(doc, Pointer(), all);
    std::vector<std::string> strings;
    for (const Pointer& p : all)
        if (doc.at(p).is_string()) strings.push_back(doc.at(p).get<std::string>());

    // Keeps object members and leaves out array entries, which have no key. The empty pointer is
    // ruled out first because the top has no parent.
    const auto members = [&] {
        std::vector<Pointer> out;
        for (const Pointer& p : all)
            if (!p.empty() && doc.at(p.parent_pointer()).is_object()) out.push_back(p);
        return out;
    };
    Mutated m;
    std::string raw;     // replaces the hole, when one is made
    std::string dupKey;  // the key a duplicated member repeats
    auto hole = [&](const Pointer& p, std::string text) {
        doc[p] = std::string(kHole.substr(1, kHole.size() - 2));
        raw = std::move(text);
    };

    switch (kind) {
        case Kind::GridLine:
            // On false the document, the message and the raw text are untouched, so WrongType
            // starts fresh; a file without grids therefore gets WrongType twice as often.
            if (MutateGrid(doc, rng, m.what, raw)) break;
            [[fallthrough]];
        case Kind::WrongType: {
            const Pointer p = rng.Pick(all);
            const std::string to = rng.Pick(WrongTypes());
            m.what = fmt::format("{} became {}", PointerText(p), to);
            if (p.empty()) {
                m.text = to;
                return m;
            }
            hole(p, to);
            break;
        }
        case Kind::MissingField: {
            const auto list = members();
            if (list.empty()) return MutateText(original, rng, true);
            const Pointer p = rng.Pick(list);
            m.what = fmt::format("{} removed", PointerText(p));
            doc[p.parent_pointer()].erase(p.back());
            break;
        }
        case Kind::ExtraField: {
            auto containers = Where(doc, all, [](const Json& j) { return j.is_structured(); });
            const Pointer p = rng.Pick(containers);
            Json& at = doc[p];
            const std::string value = rng.Pick(WrongTypes());
            if (at.is_object()) {
                // Half the time a near miss: an object whose first key is name gains names, and an
                // empty one gains x. A key that is already there has its value overwritten.
                const std::string key =
                    rng.OneIn(2) ? "extraField" : (at.empty() ? "x" : at.begin().key() + "s");
                at[key] = std::string(kHole.substr(1, kHole.size() - 2));
                raw = value;
                m.what = fmt::format("{} gained \"{}\": {}", PointerText(p), key, value);
            } else if (!at.empty() && rng.OneIn(2)) {
                at.push_back(at[rng.Below(at.size())]);
                m.what = fmt::format("{} gained a copy of one of its entries", PointerText(p));
            } else {
                at.push_back(std::string(kHole.substr(1, kHole.size() - 2)));
                raw = value;
                m.what = fmt::format("{} gained an entry {}", PointerText(p), value);
            }
            break;
        }
        case Kind::HugeNumber:
        case Kind::NegativeNumber:
        case Kind::AbsurdNumber: {
            auto numbers = Where(doc, all, [](const Json& j) { return j.is_number(); });
            // Without numbers a value of another type is overwritten. NegativeOf needs a number,
            // so NegativeNumber then draws from HugeNumbers.
            if (numbers.empty()) numbers = all;
            const Pointer p = rng.Pick(numbers);
            const std::string to = kind == Kind::AbsurdNumber ? rng.Pick(AbsurdNumbers())
                                   : kind == Kind::HugeNumber || !doc.at(p).is_number()
                                       ? rng.Pick(HugeNumbers())
                                       : NegativeOf(doc.at(p), rng);
            m.what = fmt::format("{} became {}", PointerText(p), to);
            if (p.empty()) {
                m.text = to;
                return m;
            }
            hole(p, to);
            break;
        }
        case Kind::HugeValue: {
            auto leaves = Where(doc, all, [](const Json& j) { return j.is_primitive(); });
            if (leaves.empty()) leaves = all;
            const Pointer p = rng.Pick(leaves);
            std::string to = HugeValue(rng);
            m.what = fmt::format("{} became a value of {} characters ({}...)", PointerText(p),
                                 to.size(), to.substr(0, 12));
            if (p.empty()) {
                m.text = std::move(to);
                return m;
            }
            hole(p, std::move(to));
            break;
        }
        case Kind::UnknownName: {
            auto texts = Where(doc, all, [](const Json& j) { return j.is_string(); });
            if (texts.empty()) return MutateText(original, rng, false);
            const Pointer p = rng.Pick(texts);
            const std::string to = UnknownName(doc.at(p).get<std::string>(), strings, rng);
            // A name can run to 65536 letters, so a token over 80 characters shows only its first
            // 40.
            m.what = fmt::format("{} became {}", PointerText(p),
                                 to.size() > 80 ? to.substr(0, 40) + "..." : to);
            hole(p, to);
            break;
        }
        case Kind::DeepNesting: {
            static const std::array<size_t, 5> depths{64, 200, 1000, 20000, 100000};
            const size_t depth = depths[rng.Below(depths.size())];
            const int form = static_cast<int>(rng.Below(3));
            // One time in four the nesting is the whole file; otherwise it replaces a random node,
            // which can be the top as well.
            const Pointer p = rng.OneIn(4) ? Pointer() : rng.Pick(all);
            m.what = fmt::format("{} became {} levels of {}", PointerText(p), depth,
                                 form == 0   ? "arrays"
                                 : form == 1 ? "objects"
                                             : "open arrays");
            if (p.empty()) {
                m.text = Deep(depth, form);
                return m;
            }
            // Put in as raw text, so dump recurses only through the document's own levels, not
            // through these.
            hole(p, Deep(depth, form));
            break;
        }
        case Kind::DuplicateKey: {
            const auto list = members();
            if (list.empty()) return MutateText(original, rng, false);
            const Pointer p = rng.Pick(list);
            const Pointer parent = p.parent_pointer();
            const std::string key = p.back();
            // The ordered type keeps insertion order, so the repeat lands right after the first:
            // {"a":1,"b":2} with key a prints as {"a":1,"a":1,"b":2}, or with 7 as the second
            // value.
            Json rebuilt = Json::object();
            for (auto it = doc[parent].begin(); it != doc[parent].end(); ++it) {
                rebuilt[it.key()] = *it;
                if (it.key() == key)
                    rebuilt[std::string(kDupKey.substr(1, kDupKey.size() - 2))] =
                        rng.OneIn(2) ? *it : Json(7);
            }
            doc[parent] = std::move(rebuilt);
            // Dumped so that the repeat carries its quotes and is escaped just as the first copy
            // is.
            dupKey = Json(key).dump();
            m.what = fmt::format("{} given twice", PointerText(p));
            break;
        }
        case Kind::ArrayShape: {
            auto arrays = Where(doc, all, [](const Json& j) { return j.is_array() && !j.empty(); });
            if (arrays.empty()) return MutateText(original, rng, true);
            const Pointer p = rng.Pick(arrays);
            Json& list = doc[p];
            // The list is not empty, so both are valid places. They can be equal, and then a swap
            // changes nothing.
            const size_t i = rng.Below(list.size()), j = rng.Below(list.size());
            switch (rng.Below(5)) {
                case 0:
                    list.erase(i);
                    m.what = fmt::format("{}[{}] removed", PointerText(p), i);
                    break;
                case 1:
                    std::swap(list[i], list[j]);
                    m.what = fmt::format("{}[{}] and [{}] swapped", PointerText(p), i, j);
                    break;
                case 2:
                    list = Json::array();
                    m.what = fmt::format("{} emptied", PointerText(p));
                    break;
                case 3:
                    // The copy goes in ahead of entry i: with i 0 and j 2, a b c becomes c a b c.
                    list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), list[j]);
                    m.what = fmt::format("{}[{}] copied to {}", PointerText(p), j, i);
                    break;
                default: {
                    // Many entries, kept to a few megabytes so the drill's memory stays bounded.
                    const size_t each = list[i].dump().size() + 2;
                    // An entry of 3 characters counts as 5 and gets the full 10000 copies; one of
                    // 1000 counts as 1002 and gets 4194304 / 1002 = 4185.
                    const size_t copies = std::min<size_t>(10000, (4u << 20) / each);
                    const Json copy = list[i];
                    for (size_t k = 0; k < copies; ++k) list.push_back(copy);
                    m.what = fmt::format("{} gained {} copies of [{}]", PointerText(p), copies, i);
                    break;
                }
            }
            break;
        }
        default:
            // Truncate, ByteFlip and Oversized have returned before the parse, so only a kind
            // without a case above comes here.
            return MutateText(original, rng, true);
    }
    // The swaps have to follow the printing, since raw text put in earlier would be escaped as a
    // string. An empty raw or dupKey means that no such placeholder was made.
    m.text = doc.dump(2);
    if (!raw.empty()) ReplaceFirst(m.text, kHole, raw);
    if (!dupKey.empty()) ReplaceFirst(m.text, kDupKey, dupKey);
    return m;
}

// Aims at one number and leaves the text valid JSON. Both fallbacks, for text that does not parse
// and for a document without numbers, can give broken JSON and leave the pointer in the result
// empty.
Mutated MutateJsonNumber(const std::string& original, Rng& rng) {
    static const std::vector<std::string> extremes{
        "2147483647", "1000000", "100000", "0",       "-1",         "-2147483648",
        "1e-30",      "1e30",    "3.4e38", "-3.4e38", "0.001",      "65536",
        "999999999",  "-100000", "1.8e19", "-1.8e19", "-2147483649"};
    Json doc;
    try {
        doc = Json::parse(original);
    } catch (const Json::exception&) {
        return MutateText(original, rng, true);
    }
    std::vector<Pointer> all;
    Collect(doc, Pointer(), all);
    const auto numbers = Where(doc, all, [](const Json& j) { return j.is_number(); });
    if (numbers.empty()) return MutateJson(original, rng);
    // A field name first, then one of its numbers: the one count in a file of thousands of
    // grid and position numbers is as likely to be hit as those.
    std::map<std::string, std::vector<Pointer>> byField;
    // Climbs out of nested arrays to the nearest key: /points/2/0 goes to /points/2, then to
    // /points, and is filed under points. The same key in different objects shares a group, and
    // numbers in a top-level array fall under the empty name.
    for (const Pointer& p : numbers) {
        Pointer field = p;
        while (!field.empty() && doc.at(field.parent_pointer()).is_array())
            field = field.parent_pointer();
        byField[field.empty() ? std::string() : field.back()].push_back(p);
    }
    // The map is sorted by name, so a draw leads to the same field on each run. There is at least
    // one group, as the list of numbers is not empty.
    auto group = byField.begin();
    std::advance(group, static_cast<std::ptrdiff_t>(rng.Below(byField.size())));
    const Pointer p = rng.Pick(group->second);
    const std::string to = rng.Pick(extremes);
    Mutated m;
    m.what = fmt::format("{} became {}", PointerText(p), to);
    m.at = p.to_string();
    doc[p] = std::string(kHole.substr(1, kHole.size() - 2));
    m.text = doc.dump(2);
    ReplaceFirst(m.text, kHole, to);
    return m;
}

}  // namespace drill
