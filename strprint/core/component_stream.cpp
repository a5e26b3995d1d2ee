/*
 * Turns a component's properties into a tagged byte stream and applies such a stream to a
 * component again. Both directions are driven by the same property tables: the component's own and
 * a shared one for Left and Top. WriteComponent sends each property through Writer, which skips
 * empty texts and omitted values and picks a kind byte to fit the value. ReadComponent pulls the
 * entries back through Reader, looks each name up in the tables and lets the property's type
 * decide which kind bytes are acceptable. Bytes are consumed strictly in order, so each value must
 * be read in full before the next name. Reader counts the applied properties, and its failures are
 * thrown with that count.
 */
#include "component_stream.h"

#include <string>
#include <string_view>

#include "ascii_case.h"
#include "errors.h"
#include "settings_stream_error.h"
#include "sjis_unicode.h"

namespace {

// Stored bare, with no length byte in front, so the reader takes exactly this many bytes and
// compares them.
constexpr std::string_view kSignature = "TPF0";

// The design position follows every component's own properties.
const TPropertyTable& DesignPositionProperties() {
    // Built on the first call and kept for the life of the program, so the pointers FindProperty
    // returns into it stay valid.
    static const TPropertyTable table = {
        property_table::Integer<TStoreComponent>(
            "Left", [](const TStoreComponent& c) { return c.Left; }, [](TStoreComponent& c, int32_t v) { c.Left = v; },
            0),
        property_table::Integer<TStoreComponent>(
            "Top", [](const TStoreComponent& c) { return c.Top; }, [](TStoreComponent& c, int32_t v) { c.Top = v; }, 0),
    };
    return table;
}

// ---- writing ----

class Writer {
public:
    explicit Writer(TMemoryStream& stream) : stream_(stream) {}

    void Byte(uint8_t b) { stream_.Write(std::string_view(reinterpret_cast<const char*>(&b), 1)); }
    void Bytes(std::string_view bytes) { stream_.Write(bytes); }
    // Shifts the bytes out lowest first, so the stored order does not depend on the machine: 300
    // becomes 2C 01 00 00. Reader::Uint32 is the counterpart.
    void Int32Raw(uint32_t v) {
        const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
        stream_.Write(std::string_view(b, 4));
    }
    void ShortString(std::string_view text, std::string_view what) {
        // The length has to fit one byte. Checking before the first write means an overlong name
        // adds nothing of itself to the stream; what becomes the start of the message.
        if (text.size() > 255) throw toolkit::WriteError(std::string(what) + " is longer than 255 bytes");
        Byte(static_cast<uint8_t>(text.size()));
        Bytes(text);
    }

    // The smallest integer kind that holds the value.
    void Integer(int32_t v) {
        // The sign counts in the choice: -1 is vaInt8 with FF, while 128 no longer fits and
        // becomes vaInt16 with 80 00.
        if (v >= -128 && v <= 127) {
            Byte(vaInt8);
            Byte(static_cast<uint8_t>(v));
        } else if (v >= -32768 && v <= 32767) {
            Byte(vaInt16);
            const auto u = static_cast<uint16_t>(v);
            Byte(static_cast<uint8_t>(u & 0xFF));
            Byte(static_cast<uint8_t>(u >> 8));
        } else {
            Byte(vaInt32);
            Int32Raw(static_cast<uint32_t>(v));
        }
    }

    // ASCII as short or long text; other text as UTF-8 where that is shorter
    // than its UTF-16 form, otherwise as UTF-16.
    void Text(const std::string& sjis) {
        const std::u16string units = toolkit::SjisToUtf16(sjis);
        const std::string utf8 = toolkit::SjisToUtf8(sjis);
        // Compares encoded sizes in bytes, a UTF-16 unit being two. Four ASCII letters and one
        // kana are 7 bytes against 10, so UTF-8 is used; one letter and one kana are 4 against 4,
        // and a tie goes to UTF-16.
        if (utf8.size() < 2 * units.size()) {
            // Every character beyond ASCII takes more UTF-8 bytes than UTF-16 units, so equal
            // counts prove there is none. Such bytes are the same in Shift_JIS, which is how the
            // reader takes these two kinds.
            if (utf8.size() == units.size()) {  // ASCII only
                if (utf8.size() <= 255) {
                    Byte(vaString);
                    Byte(static_cast<uint8_t>(utf8.size()));
                } else {
                    Byte(vaLString);
                    Int32Raw(static_cast<uint32_t>(utf8.size()));
                }
            } else {
                Byte(vaUTF8String);
                Int32Raw(static_cast<uint32_t>(utf8.size()));
            }
            Bytes(utf8);
            return;
        }
        Byte(vaWString);
        // The count is in units, not bytes; the reader multiplies it by two.
        Int32Raw(static_cast<uint32_t>(units.size()));
        for (const char16_t u : units) {
            Byte(static_cast<uint8_t>(u & 0xFF));
            Byte(static_cast<uint8_t>(u >> 8));
        }
    }

    void Identifier(std::string_view name, const std::string& property) {
        Byte(vaIdent);
        ShortString(name, "An identifier of " + property);
    }

    // Writes one entry, the name followed by the value, or nothing at all. The decision to omit
    // must come before the name is written, because a name without a value would make the reader
    // take the next entry's bytes as the value.
    void Property(const TStoreComponent& component, const TPropertyInfo& p) {
        if (p.Type == TPropertyType::Text) {
            const std::string value = p.GetText(component);
            // An omitted property is not reset on reading: ReadComponent leaves the component's
            // present value alone. The same holds for OmittedValue below.
            if (value.empty()) return;
            ShortString(p.Name, "A property name");
            Text(value);
            return;
        }
        const int32_t value = p.GetInteger(component);
        if (p.OmittedValue && *p.OmittedValue == value) return;
        ShortString(p.Name, "A property name");
        switch (p.Type) {
            case TPropertyType::Integer: Integer(value); break;
            case TPropertyType::Boolean: Byte(value ? vaTrue : vaFalse); break;
            case TPropertyType::Enumeration:
                // The value is an index into Identifiers. The negative test comes first, as the
                // cast would turn a negative number into a huge index.
                if (value < 0 || static_cast<std::size_t>(value) >= p.Identifiers.size())
                    throw toolkit::WriteError("Property \"" + p.Name + "\" holds " + std::to_string(value) +
                                              ", which has no identifier");
                Identifier(p.Identifiers[static_cast<std::size_t>(value)], p.Name);
                break;
            case TPropertyType::Set:
                Byte(vaSet);
                // Bit n stands for Identifiers[n]: the value 5 writes the first and third names.
                // Bits without an identifier are not written, and the limit of 32 keeps the shift
                // within the width of the value.
                for (std::size_t bit = 0; bit < p.Identifiers.size() && bit < 32; ++bit)
                    if (static_cast<uint32_t>(value) & (1u << bit)) ShortString(p.Identifiers[bit], "A set element");
                // A zero length byte reads back as an empty name, which ends the set in
                // Reader::Property.
                Byte(0);
                break;
            case TPropertyType::NamedInteger: {
                // The first name with this value is used when several share it; a value without a
                // name is kept as a plain integer, which the reader accepts for this type too.
                const TNamedValue* named = nullptr;
                for (const TNamedValue& n : p.NamedValues)
                    if (n.Value == value) {
                        named = &n;
                        break;
                    }
                if (named)
                    Identifier(named->Name, p.Name);
                else
                    Integer(value);
                break;
            }
            // Not reached, as texts have returned above.
            case TPropertyType::Text: break;
        }
    }

private:
    TMemoryStream& stream_;
};

// ---- reading ----

using Part = SettingsStreamPart;

class Reader {
public:
    explicit Reader(TMemoryStream& stream) : stream_(stream) {}

    std::size_t Offset() const { return stream_.Position(); }
    std::size_t Left() const { return stream_.Size() - stream_.Position(); }
    // Properties applied so far; a failure reports how many kept their new values.
    int applied = 0;

    // Each failure raised by Reader goes through here, so the error carries the count as it stands
    // at that moment.
    [[noreturn]] void Fail(SettingsStreamError error) const { throw error.Applied(applied); }
    [[noreturn]] void Truncated(const Part& part) const { Fail(SettingsStreamError::EndsInside(part, stream_.Size())); }

    std::string_view Take(std::size_t count, const Part& part) {
        // Checked before reading, so callers get exactly count bytes or an exception, never a
        // short piece.
        if (count > Left()) Truncated(part);
        return stream_.Read(count);
    }
    uint8_t Byte(const Part& part) { return static_cast<uint8_t>(Take(1, part)[0]); }
    uint32_t Uint32(const Part& part) {
        const std::string_view b = Take(4, part);
        uint32_t v = 0;
        // Starts from the last byte, the highest one: 2C 01 00 00 gives 0x12C, which is 300.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[static_cast<std::size_t>(i)]);
        return v;
    }
    std::string ShortString(const Part& part) {
        const uint8_t length = Byte(part);
        return std::string(Take(length, part));
    }

    // A 4-byte length of units of unitSize bytes, checked against what is left
    // before anything is allocated.
    std::size_t CheckedLength(std::size_t unitSize, const Part& part) {
        const std::size_t at = Offset();
        const uint32_t count = Uint32(part);
        // The product is taken in 64 bits: a count of 0x80000000 with two-byte units would wrap to
        // 0 in 32 bits and pass. Left() is what follows the length field, while the error is given
        // the offset of the field itself.
        if (static_cast<uint64_t>(count) * unitSize > Left())
            Fail(SettingsStreamError::LengthBeyondEnd(part.property, count, unitSize, Left(), at));
        return count;
    }

    // Reads the value that follows a name already consumed by ReadComponent. The setter runs only
    // once the whole value has been read and accepted, so a failure while decoding leaves this
    // property as it was.
    void Property(TStoreComponent& component, const TPropertyInfo& p) {
        const Part part = Part::Of(p.Name);
        // Taken before the kind byte, so that a wrong kind is reported at its own offset.
        const std::size_t at = Offset();
        const uint8_t kind = Byte(part);
        switch (p.Type) {
            case TPropertyType::Integer: p.SetInteger(component, IntegerPayload(kind, p, at)); return;
            case TPropertyType::Boolean:
                if (kind != vaFalse && kind != vaTrue) WrongKind(kind, p, at, SettingsStreamError::Boolean);
                p.SetInteger(component, kind == vaTrue ? 1 : 0);
                return;
            case TPropertyType::Text: p.SetText(component, TextPayload(kind, p, at)); return;
            case TPropertyType::Enumeration: {
                if (kind != vaIdent) WrongKind(kind, p, at, SettingsStreamError::Identifier);
                const std::size_t identAt = Offset();
                const std::string ident = ShortString(part);
                // The position in the table becomes the value, so reordering Identifiers changes
                // what is set for a given name.
                for (std::size_t i = 0; i < p.Identifiers.size(); ++i)
                    if (toolkit::EqualsIgnoringAsciiCase(ident, p.Identifiers[i])) {
                        p.SetInteger(component, static_cast<int32_t>(i));
                        return;
                    }
                Fail(SettingsStreamError::UnknownIdentifier(p.Name, ident, identAt));
            }
            case TPropertyType::Set: {
                if (kind != vaSet) WrongKind(kind, p, at, SettingsStreamError::Set);
                // Collected apart from the component and set after the end mark. A name that comes
                // twice sets the same bit again, and a set with no names gives 0.
                uint32_t bits = 0;
                for (;;) {
                    const std::size_t identAt = Offset();
                    const std::string ident = ShortString(part);
                    if (ident.empty()) break;
                    std::size_t i = 0;
                    while (i < p.Identifiers.size() && !toolkit::EqualsIgnoringAsciiCase(ident, p.Identifiers[i])) ++i;
                    // An identifier beyond the 32nd has no bit in the value and is refused like an
                    // unknown one.
                    if (i == p.Identifiers.size() || i >= 32)
                        Fail(SettingsStreamError::UnknownSetElement(p.Name, ident, identAt));
                    bits |= 1u << i;
                }
                p.SetInteger(component, static_cast<int32_t>(bits));
                return;
            }
            case TPropertyType::NamedInteger: {
                // Any kind but an identifier is tried as an integer, matching what Writer does for
                // values without a name.
                if (kind != vaIdent) {
                    p.SetInteger(component, IntegerPayload(kind, p, at));
                    return;
                }
                const std::size_t identAt = Offset();
                const std::string ident = ShortString(part);
                for (const TNamedValue& n : p.NamedValues)
                    if (toolkit::EqualsIgnoringAsciiCase(ident, n.Name)) {
                        p.SetInteger(component, n.Value);
                        return;
                    }
                Fail(SettingsStreamError::UnknownIdentifier(p.Name, ident, identAt));
            }
        }
    }

private:
    // Being noreturn, it lets the switches that end in it do without a return value.
    [[noreturn]] void WrongKind(uint8_t kind, const TPropertyInfo& p, std::size_t at,
                                SettingsStreamError::Expected expected) const {
        Fail(SettingsStreamError::WrongKind(p.Name, kind, expected, at));
    }

    // Accepts each of the three widths, whichever is the smallest for the value. The narrow ones
    // go through signed types to keep the sign: FE FF as vaInt16 is 0xFFFE, returned as -2.
    int32_t IntegerPayload(uint8_t kind, const TPropertyInfo& p, std::size_t at) {
        const Part part = Part::Of(p.Name);
        switch (kind) {
            case vaInt8: return static_cast<int8_t>(Byte(part));
            case vaInt16: {
                const uint8_t lo = Byte(part);
                const uint8_t hi = Byte(part);
                return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
            }
            case vaInt32: return static_cast<int32_t>(Uint32(part));
            default:
                WrongKind(kind, p, at,
                          p.Type == TPropertyType::NamedInteger ? SettingsStreamError::IdentifierOrInteger
                                                                : SettingsStreamError::Integer);
        }
    }

    std::string TextPayload(uint8_t kind, const TPropertyInfo& p, std::size_t at) {
        const Part part = Part::Of(p.Name);
        switch (kind) {
            case vaString: {
                // Single-byte texts are in the system's code page, Shift_JIS.
                const uint8_t length = Byte(part);
                return std::string(Take(length, part));
            }
            case vaLString: {
                const std::size_t length = CheckedLength(1, part);
                return std::string(Take(length, part));
            }
            case vaUTF8String: {
                const std::size_t length = CheckedLength(1, part);
                return Utf8ToSjis(Take(length, part));
            }
            case vaWString: {
                const std::size_t count = CheckedLength(2, part);
                const std::string_view b = Take(2 * count, part);
                // CheckedLength has already shown that 2 * count bytes are present, which bounds
                // this allocation by the stream's size.
                std::u16string units(count, u'\0');
                for (std::size_t i = 0; i < count; ++i)
                    units[i] = static_cast<char16_t>(static_cast<uint8_t>(b[2 * i]) |
                                                     (static_cast<uint8_t>(b[2 * i + 1]) << 8));
                return toolkit::Utf16ToSjis(units);
            }
            default: WrongKind(kind, p, at, SettingsStreamError::Text);
        }
    }

    // Strict UTF-8; a malformed sequence becomes one replacement character.
    static std::string Utf8ToSjis(std::string_view utf8) {
        std::string out;
        out.reserve(utf8.size());
        std::size_t i = 0;
        while (i < utf8.size()) {
            const auto b = static_cast<uint8_t>(utf8[i]);
            if (b < 0x80) {
                out.push_back(static_cast<char>(b));
                ++i;
                continue;
            }
            // Remains 0 for a byte that cannot start a sequence: a stray continuation byte, C0 and
            // C1, or F5 and above.
            std::size_t extra = 0;
            char32_t c = 0, min = 0;
            if (b >= 0xC2 && b <= 0xDF) {
                extra = 1, c = b & 0x1F, min = 0x80;
            } else if (b >= 0xE0 && b <= 0xEF) {
                extra = 2, c = b & 0x0F, min = 0x800;
            } else if (b >= 0xF0 && b <= 0xF4) {
                extra = 3, c = b & 0x07, min = 0x10000;
            }
            std::size_t k = 1;
            for (; extra && k <= extra && i + k < utf8.size(); ++k) {
                const auto t = static_cast<uint8_t>(utf8[i + k]);
                if ((t & 0xC0) != 0x80) break;
                // Each continuation byte adds six bits: E3 81 82 goes from 3 to 0xC1 to 0x3042.
                c = (c << 6) | (t & 0x3F);
            }
            // k passes extra only when all continuation bytes were found. The min test refuses
            // longer forms than needed, such as E0 80 80, and the last test refuses surrogates.
            if (extra == 0 || k <= extra || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                toolkit::AppendSjisChar(toolkit::kReplacementChar, out);
                // Skips the lead byte and the continuation bytes accepted so far, but not the byte
                // that broke the sequence: E3 81 41 gives one replacement and then the letter A.
                i += extra == 0 ? 1 : k;
                continue;
            }
            toolkit::AppendSjisChar(c, out);
            i += k;
        }
        return out;
    }

    TMemoryStream& stream_;
};

// Returns the first entry whose name matches in either case, or null; the pointer refers into the
// table passed in.
const TPropertyInfo* FindProperty(const TPropertyTable& table, std::string_view name) {
    for (const TPropertyInfo& p : table)
        if (toolkit::EqualsIgnoringAsciiCase(p.Name, name)) return &p;
    return nullptr;
}

}  // namespace

void WriteComponent(const TStoreComponent& component, TMemoryStream& stream) {
    Writer w(stream);
    w.Bytes(kSignature);
    w.ShortString(component.ClassName(), "The class name");
    w.ShortString(component.Name, "The component name");
    for (const TPropertyInfo& p : component.Properties()) w.Property(component, p);
    for (const TPropertyInfo& p : DesignPositionProperties()) w.Property(component, p);
    // The zero stands where the next name's length byte would be, so the reader sees an empty name
    // and stops.
    w.Byte(vaNull);  // end of the properties
    w.Byte(vaNull);  // end of the child components: there are none
}

void ReadComponent(TMemoryStream& stream, TStoreComponent& component) {
    Reader r(stream);
    const std::size_t start = r.Offset();
    // The size is tested first, so a stream shorter than the signature is reported as lacking it,
    // not as cut off.
    if (r.Left() < kSignature.size() || stream.Read(kSignature.size()) != kSignature)
        r.Fail(SettingsStreamError::MissingSignature(start));
    // Read only to step over it; it still has to be complete.
    r.ShortString({Part::ClassName, {}});
    // Set before any property and not included in applied, so a later failure leaves the new name
    // in place.
    component.Name = r.ShortString({Part::ComponentName, {}});
    for (;;) {
        const std::size_t at = r.Offset();
        const std::string name = r.ShortString({Part::PropertyList, {}});
        if (name.empty()) break;
        const TPropertyInfo* p = FindProperty(component.Properties(), name);
        // The component's own table is searched first, so a property there named Left or Top takes
        // precedence over the design position.
        if (!p) p = FindProperty(DesignPositionProperties(), name);
        if (!p) r.Fail(SettingsStreamError::UnknownProperty(name, component.ClassName(), at));
        r.Property(component, *p);
        // Counted after Property returns, so the entry that fails is not included.
        ++r.applied;
    }
    const std::size_t at = r.Offset();
    // Only an empty child list is accepted. Reading stops right after this byte, and whatever
    // follows in the stream is left unread.
    if (r.Byte({Part::ChildList, {}}) != vaNull) r.Fail(SettingsStreamError::ChildComponents(at));
}
