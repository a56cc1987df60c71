// otherlayouts.cpp -- the other games' layout files that the desktop game
// reads beside its own form (layoutfile.cpp): KMahjongg's layouts and GNOME
// Mahjongg's maps, as a player has them from those games.
#include "game/layoutread.h"

namespace {

// ---- KMahjongg's layouts ----
// A version line, then for v1.1 the board's size in lines "w32", "h16" and
// "d5" (v1.0 is always 32 x 16 x 5), then the levels' rows from the bottom
// level up, each row w characters. A tile is drawn as "12" over "43" and
// stands where its '1' is; the other three digits only draw it, and
// KMahjongg itself goes by the '1's alone, as some of its own layouts need.

void readkmahjongg(layoutlines &in, gathered &g) {
    const char *text = nullptr;
    int length = 0;
    in.next(&text, &length);  // the version line, already known
    bool v11 = same(text, length, "kmahjongg-layout-v1.1");
    int size[3] = {32, 16, 5};  // w, h, d
    bool given[3] = {};
    int row = 0;  // rows read, over all levels
    while (!g.failed() && in.next(&text, &length)) {
        if (length > 0 && text[0] == '#') continue;
        int k = !v11 || length == 0 ? -1 : text[0] == 'w' ? 0 : text[0] == 'h' ? 1 : text[0] == 'd' ? 2 : -1;
        if (k >= 0) {
            int v = wholenumber(text + 1, length - 1, MAXSPAN);
            if (row > 0 || given[k] || v < 1) {
                g.fail("line %d: the board's size comes once each, 1 to %d, before the rows", in.number, MAXSPAN);
                break;
            }
            given[k] = true;
            size[k] = v;
            continue;
        }
        int w = size[0], h = size[1], d = size[2];
        if (row == h * d) {
            g.fail("line %d: more rows than %d levels of %d", in.number, d, h);
            break;
        }
        if (length != w) {
            g.fail("line %d: a row of %d characters, not %d", in.number, length, w);
            break;
        }
        int y = row % h, level = row / h;
        for (int x = 0; x < w; x++) {
            char c = text[x];
            if (c != '.' && (c < '1' || c > '4')) {
                g.fail("line %d, column %d: a cell is '.' or 1 to 4", in.number, x + 1);
                break;
            }
            if (c != '1') continue;
            if (x + 1 == w || y + 1 == h) {
                g.fail("line %d, column %d: a tile with no room on the board", in.number, x + 1);
                break;
            }
            g.add(x, y, level);
        }
        row++;
    }
    if (!g.failed() && row != size[1] * size[2])
        g.fail("%d rows, not %d levels of %d", row, size[2], size[1]);
}

// ---- GNOME Mahjongg's maps ----
// XML: <mahjongg> elements hold <map name=".." scorename=".."> elements,
// whose tiles are <tile x y>, <row left right y>, <column x top bottom> and
// <block left right top bottom>, at the level of their z or of the <layer z>
// around them. Places are in whole tiles, in halves; a row, column or block
// runs from its first place to its last one tile apart.

constexpr int XMLDEPTH = 32;
constexpr int XMLVALUE = 128;  // bytes of an attribute's value kept; longer ones are refused

struct attribute {
    char name[16];
    char value[XMLVALUE];
};
constexpr int XMLATTRS = 8;

struct xmlreader {
    const char *start, *at, *end;
    gathered &g;
    const char *wanted;   // the map asked for, or null for the first
    bool found = false;   // the map asked for was read
    char names[120] = ""; // the maps' scorenames, for a map not found

    int line() const {
        int n = 1;
        for (const char *c = start; c < at; c++) n += *c == '\n';
        return n;
    }
    bool fail(const char *what) { return g.fail("line %d: %s", line(), what); }
    bool space(char c) const { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void skipspace() {
        while (at < end && space(*at)) at++;
    }
    bool skippast(const char *word) {
        size_t n = strlen(word);
        for (; static_cast<size_t>(end - at) >= n; at++)
            if (memcmp(at, word, n) == 0) {
                at += n;
                return true;
            }
        at = end;
        return fail("a comment or instruction never closed");
    }
    bool namechar(char c, bool first) const {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
               (!first && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
    }
    // A name into out (size bytes); false when there is none or it is longer.
    bool name(char *out, int size) {
        int n = 0;
        while (at < end && namechar(*at, n == 0)) {
            if (n + 1 == size) return fail("a name longer than any the maps use");
            out[n++] = *at++;
        }
        out[n] = '\0';
        return n > 0 || fail("a name was expected");
    }
    // An attribute's value, quoted, with its entities read.
    bool value(char *out) {
        if (at == end || (*at != '"' && *at != '\'')) return fail("an attribute's value must be quoted");
        char quote = *at++;
        int n = 0;
        while (at < end && *at != quote) {
            if (*at == '<') return fail("a '<' inside an attribute's value");
            int c = static_cast<unsigned char>(*at++);
            if (c == '&') {
                const char *semi = static_cast<const char *>(memchr(at, ';', static_cast<size_t>(end - at)));
                if (!semi || semi - at > 8) return fail("an '&' that starts no entity");
                int len = static_cast<int>(semi - at);
                struct {
                    const char *name;
                    int c;
                } const known[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
                c = -1;
                for (auto k : known)
                    if (same(at, len, k.name)) c = k.c;
                if (c < 0 && len > 1 && at[0] == '#') {
                    bool hex = at[1] == 'x';
                    c = 0;
                    int digits = 0;
                    for (const char *d = at + 1 + hex; d < semi && c <= 0x10ffff; d++, digits++) {
                        int v = *d >= '0' && *d <= '9'             ? *d - '0'
                                : hex && *d >= 'a' && *d <= 'f'    ? *d - 'a' + 10
                                : hex && *d >= 'A' && *d <= 'F'    ? *d - 'A' + 10
                                                                   : -1;
                        if (v < 0) {
                            c = -1;
                            break;
                        }
                        c = c * (hex ? 16 : 10) + v;
                    }
                    if (digits == 0 || c <= 0 || c > 0x10ffff) c = -1;
                }
                if (c < 0) return fail("an entity XML does not know");
                at = semi + 1;
                // A character beyond ASCII is kept as UTF-8, as a title shows it.
                char utf[4];
                int k = 0;
                if (c < 0x80) {
                    utf[k++] = static_cast<char>(c);
                } else if (c < 0x800) {
                    utf[k++] = static_cast<char>(0xc0 | c >> 6);
                    utf[k++] = static_cast<char>(0x80 | (c & 0x3f));
                } else if (c < 0x10000) {
                    utf[k++] = static_cast<char>(0xe0 | c >> 12);
                    utf[k++] = static_cast<char>(0x80 | (c >> 6 & 0x3f));
                    utf[k++] = static_cast<char>(0x80 | (c & 0x3f));
                } else {
                    utf[k++] = static_cast<char>(0xf0 | c >> 18);
                    utf[k++] = static_cast<char>(0x80 | (c >> 12 & 0x3f));
                    utf[k++] = static_cast<char>(0x80 | (c >> 6 & 0x3f));
                    utf[k++] = static_cast<char>(0x80 | (c & 0x3f));
                }
                for (int j = 0; j < k; j++) {
                    if (n + 1 == XMLVALUE) return fail("an attribute's value longer than any the maps use");
                    out[n++] = utf[j];
                }
                continue;
            }
            if (n + 1 == XMLVALUE) return fail("an attribute's value longer than any the maps use");
            out[n++] = static_cast<char>(c);
        }
        if (at == end) return fail("an attribute's value never closed");
        at++;
        out[n] = '\0';
        return true;
    }

    // A place in whole tiles and halves, "3" or "2.5", into half-tile
    // units; -1 when it is no such number.
    static int halves(const char *text) {
        int whole = 0, n = 0;
        for (; text[n] >= '0' && text[n] <= '9'; n++) {
            if (n == 3) return -1;
            whole = whole * 10 + (text[n] - '0');
        }
        if (n == 0) return -1;
        if (text[n] == '\0') return 2 * whole;
        if (text[n] != '.' || text[n + 1] == '\0') return -1;
        int half = -1;
        if (strcmp(text + n + 1, "0") == 0) half = 0;
        if (strcmp(text + n + 1, "5") == 0) half = 1;
        return half < 0 ? -1 : 2 * whole + half;
    }

    // The tiles of one element of a map, at level z unless it says its own.
    bool tiles(const char *tag, const attribute *attrs, int count, int z, bool keep) {
        struct {
            const char *tag;
            const char *attrs[4];  // those it must have; z it may have
        } const kinds[] = {
            {"tile", {"x", "y", nullptr, nullptr}},
            {"row", {"left", "right", "y", nullptr}},
            {"column", {"x", "top", "bottom", nullptr}},
            {"block", {"left", "right", "top", "bottom"}},
        };
        int kind = -1;
        for (int k = 0; k < 4; k++)
            if (strcmp(tag, kinds[k].tag) == 0) kind = k;
        if (kind < 0) return fail("an element a map does not hold");
        int v[4] = {-1, -1, -1, -1};
        for (int a = 0; a < count; a++) {
            if (strcmp(attrs[a].name, "z") == 0) {
                z = wholenumber(attrs[a].value, static_cast<int>(strlen(attrs[a].value)), 999);
                if (z < 0) return fail("a z that is not a whole number");
                continue;
            }
            int which = -1;
            for (int k = 0; k < 4; k++)
                if (kinds[kind].attrs[k] && strcmp(attrs[a].name, kinds[kind].attrs[k]) == 0) which = k;
            if (which < 0) return fail("an attribute the element does not take");
            v[which] = halves(attrs[a].value);
            if (v[which] < 0) return fail("a place that is not a number of whole and half tiles");
        }
        for (int k = 0; k < 4; k++)
            if (kinds[kind].attrs[k] && v[k] < 0) return fail("an element without one of its places");
        // Each as first and last column, first and last row.
        int x0, x1, y0, y1;
        switch (kind) {
        case 0: x0 = x1 = v[0], y0 = y1 = v[1]; break;
        case 1: x0 = v[0], x1 = v[1], y0 = y1 = v[2]; break;
        case 2: x0 = x1 = v[0], y0 = v[1], y1 = v[2]; break;
        default: x0 = v[0], x1 = v[1], y0 = v[2], y1 = v[3]; break;
        }
        if (x1 < x0 || y1 < y0 || (x1 - x0) % 2 || (y1 - y0) % 2)
            return fail("a run whose last place is not whole tiles after its first");
        if (!keep) return true;
        for (int y = y0; y <= y1 && !g.toomany; y += 2)
            for (int x = x0; x <= x1 && !g.toomany; x += 2) g.add(x, y, z);
        return true;
    }

    void noted(const char *scorename) {
        size_t n = strlen(names);
        if (n + strlen(scorename) + 3 < sizeof names)
            snprintf(names + n, sizeof names - n, "%s%s", n ? ", " : "", scorename);
    }

    // The whole document: elements nested properly and closed, nothing but
    // space between them, one element at the top.
    void read() {
        char stack[XMLDEPTH][16];
        int depth = 0;
        bool top = false;  // the top element was read
        int z = 0;         // the level of the layer being read
        bool keep = false; // the map being read is the one asked for
        while (!g.failed()) {
            skipspace();
            if (at == end) break;
            if (*at != '<') {
                fail("text where XML has only elements");
                return;
            }
            if (end - at >= 4 && memcmp(at, "<!--", 4) == 0) {
                skippast("-->");
                continue;
            }
            if (end - at >= 2 && memcmp(at, "<?", 2) == 0) {
                skippast("?>");
                continue;
            }
            at++;
            bool closing = at < end && *at == '/';
            if (closing) at++;
            char tag[16];
            if (!name(tag, sizeof tag)) return;
            attribute attrs[XMLATTRS];
            int count = 0;
            for (;;) {
                bool spaced = at < end && space(*at);
                skipspace();
                if (at == end) {
                    fail("a tag never closed");
                    return;
                }
                if (*at == '>' || *at == '/') break;
                if (closing || !spaced) {
                    fail("a tag's attributes must be spaced apart");
                    return;
                }
                if (count == XMLATTRS) {
                    fail("more attributes than any element of a map has");
                    return;
                }
                attribute &a = attrs[count];
                if (!name(a.name, sizeof a.name)) return;
                for (int k = 0; k < count; k++)
                    if (strcmp(attrs[k].name, a.name) == 0) {
                        fail("an attribute given twice");
                        return;
                    }
                skipspace();
                if (at == end || *at != '=') {
                    fail("an attribute without '='");
                    return;
                }
                at++;
                skipspace();
                if (!value(a.value)) return;
                count++;
            }
            bool empty = *at == '/';
            if (empty && (closing || ++at == end || *at != '>')) {
                fail("a '/' out of place in a tag");
                return;
            }
            at++;
            if (closing) {
                if (depth == 0 || strcmp(stack[depth - 1], tag) != 0) {
                    fail("a closing tag that closes nothing open");
                    return;
                }
                depth--;
                if (strcmp(tag, "map") == 0 && keep) {
                    keep = false;
                    found = true;
                }
                continue;
            }
            if (depth == 0 && top) {
                fail("a second element at the top");
                return;
            }
            top = true;
            // Where the element stands: in a map, in a layer of a map, or
            // elsewhere, where only <mahjongg> and its maps are read.
            const char *parent = depth > 0 ? stack[depth - 1] : "";
            const char *grand = depth > 1 ? stack[depth - 2] : "";
            bool inmap = strcmp(parent, "map") == 0 && strcmp(grand, "mahjongg") == 0;
            bool inlayer = strcmp(parent, "layer") == 0 && strcmp(grand, "map") == 0;
            if (strcmp(tag, "map") == 0 && strcmp(parent, "mahjongg") == 0) {
                const char *mapname = nullptr, *scorename = nullptr;
                for (int a = 0; a < count; a++) {
                    if (strcmp(attrs[a].name, "name") == 0) mapname = attrs[a].value;
                    else if (strcmp(attrs[a].name, "scorename") == 0) scorename = attrs[a].value;
                    else {
                        fail("a map takes only a name and a scorename");
                        return;
                    }
                }
                if (!mapname || !mapname[0]) {
                    fail("a map without a name");
                    return;
                }
                noted(scorename ? scorename : mapname);
                bool match = !wanted ? !found : strcasecmp(wanted, mapname) == 0 ||
                                                    (scorename && strcasecmp(wanted, scorename) == 0);
                keep = match && !found && !empty;
                if (keep) setname(g.name, mapname, static_cast<int>(strlen(mapname)));
                if (match && !found && empty) found = true;
            } else if (inmap && strcmp(tag, "layer") == 0) {
                z = 0;
                for (int a = 0; a < count; a++) {
                    if (strcmp(attrs[a].name, "z") != 0) {
                        fail("a layer takes only a z");
                        return;
                    }
                    z = wholenumber(attrs[a].value, static_cast<int>(strlen(attrs[a].value)), 999);
                    if (z < 0) {
                        fail("a z that is not a whole number");
                        return;
                    }
                }
            } else if (inmap || inlayer) {
                if (!empty) {
                    fail("a tile, row, column or block holds nothing");
                    return;
                }
                if (!tiles(tag, attrs, count, inlayer ? z : 0, keep)) return;
            }
            if (!empty) {
                if (depth == XMLDEPTH) {
                    fail("elements nested deeper than a map file has them");
                    return;
                }
                strcpy(stack[depth++], tag);
            }
        }
        if (g.failed()) return;
        if (depth > 0) {
            g.fail("the file ends inside an element");
            return;
        }
        // Without a map asked for, the first map found is the one read.
        if (!found && !names[0]) g.fail("no map in the file");
        else if (!found) g.fail("no map named '%s' (its maps: %s)", wanted, names);
    }
};

}  // namespace

void readotherform(const char *text, int length, const char *first, int firstlength, const char *mapname,
                   const char *stem, gathered &g) {
    layoutlines in{text, text + length};
    if (same(first, firstlength, "kmahjongg-layout-v1.0") || same(first, firstlength, "kmahjongg-layout-v1.1")) {
        setname(g.name, stem, static_cast<int>(strlen(stem)));
        readkmahjongg(in, g);
        if (!g.name[0]) g.fail("a file with no name");
    } else if (firstlength > 0 && first[0] == '<') {
        xmlreader x{text, text, text + length, g, mapname};
        x.read();
    } else {
        g.fail("not a layout: its first line is none of pagoda-layout 1, kmahjongg-layout-v1.0 or v1.1, or XML");
    }
}

// The name of a layout whose form holds none (KMahjongg's): the English
// name KMahjongg shows, from the Name= line of the .desktop file beside it,
// or else the file's own name without folder or extension, "4_winds" as
// "4 winds".
void otherformname(const char *file, const char *text, int length, char *name) {
    const char *base = file;
    for (const char *c = file; *c; c++)
        if (*c == '/' || *c == '\\') base = c + 1;
    const char *dot = strrchr(base, '.');
    size_t n = dot && dot > base ? static_cast<size_t>(dot - base) : strlen(base);
    n = n < LAYOUTNAME - 1 ? n : LAYOUTNAME - 1;
    memcpy(name, base, n);
    name[n] = '\0';
    for (char *c = name; *c; c++)
        if (*c == '_') *c = ' ';
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    if (!startswith(text, length, "kmahjongg-layout-")) return;
    char desktop[4096];
    int k = snprintf(desktop, sizeof desktop, "%.*s.desktop", static_cast<int>(dot && dot > base ? dot - file : strlen(file)), file);
    if (k < 0 || k >= static_cast<int>(sizeof desktop)) return;
    static char entry[1 << 16];
    int size = readwholefile(desktop, entry, sizeof entry);
    layoutlines in{entry, entry + (size > 0 ? size : 0)};
    const char *line;
    int linelength;
    while (in.next(&line, &linelength))
        if (startswith(line, linelength, "Name=") && linelength > 5) {
            setname(name, line + 5, linelength - 5);
            return;
        }
}
