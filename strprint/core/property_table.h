// A component's stored settings as a table: one entry per property, giving
// its name, how its value is written, and how to get and set it. The settings
// stream walks the table both ways, so writing and reading cannot drift apart.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class TStoreComponent;

enum class TPropertyType {
    Integer,       // 32-bit signed
    Boolean,       // false or true
    Text,          // Shift_JIS
    Enumeration,   // an ordinal, written as the identifier of that index
    Set,           // a bit set, bit i written as identifier i
    NamedInteger,  // an identifier where the value has a name, otherwise an integer
};

struct TNamedValue {
    const char* Name;
    int32_t Value;
};

struct TPropertyInfo {
    std::string Name;  // a dotted path for a part of an object, such as "Font.Name"
    TPropertyType Type = TPropertyType::Integer;
    std::vector<std::string> Identifiers;  // Enumeration and Set
    std::vector<TNamedValue> NamedValues;  // NamedInteger
    // Not written while the property holds this value; a text is never written empty.
    std::optional<int32_t> OmittedValue;
    // Every type but Text goes through the integer pair (a Boolean as 0 or 1).
    std::function<int32_t(const TStoreComponent&)> GetInteger;
    std::function<void(TStoreComponent&, int32_t)> SetInteger;
    std::function<std::string(const TStoreComponent&)> GetText;
    std::function<void(TStoreComponent&, std::string)> SetText;
};

using TPropertyTable = std::vector<TPropertyInfo>;

// Builders of table entries for a component class C. get and set are member
// function pointers of C or callables taking a C; set is handed the value
// converted to the type get returns, so enumeration setters work unchanged.
namespace property_table {

template <class C, class G, class S>
void BindInteger(TPropertyInfo& p, G get, S set) {
    using Value = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
    p.GetInteger = [get](const TStoreComponent& c) {
        return static_cast<int32_t>(std::invoke(get, static_cast<const C&>(c)));
    };
    p.SetInteger = [set](TStoreComponent& c, int32_t v) {
        std::invoke(set, static_cast<C&>(c), static_cast<Value>(v));
    };
}

template <class C, class G, class S>
TPropertyInfo Integer(std::string name, G get, S set, std::optional<int32_t> omitted = {}) {
    TPropertyInfo p{std::move(name), TPropertyType::Integer, {}, {}, omitted, {}, {}, {}, {}};
    BindInteger<C>(p, get, set);
    return p;
}

template <class C, class G, class S>
TPropertyInfo Boolean(std::string name, G get, S set) {
    TPropertyInfo p{std::move(name), TPropertyType::Boolean, {}, {}, {}, {}, {}, {}, {}};
    BindInteger<C>(p, get, set);
    return p;
}

template <class C, class G, class S>
TPropertyInfo Enumeration(std::string name, std::vector<std::string> identifiers, G get, S set,
                          std::optional<int32_t> omitted = {}) {
    TPropertyInfo p{std::move(name), TPropertyType::Enumeration, std::move(identifiers), {}, omitted, {}, {}, {}, {}};
    BindInteger<C>(p, get, set);
    return p;
}

template <class C, class G, class S>
TPropertyInfo Set(std::string name, std::vector<std::string> identifiers, G get, S set) {
    TPropertyInfo p{std::move(name), TPropertyType::Set, std::move(identifiers), {}, {}, {}, {}, {}, {}};
    BindInteger<C>(p, get, set);
    return p;
}

template <class C, class G, class S>
TPropertyInfo NamedInteger(std::string name, std::vector<TNamedValue> names, G get, S set) {
    TPropertyInfo p{std::move(name), TPropertyType::NamedInteger, {}, std::move(names), {}, {}, {}, {}, {}};
    BindInteger<C>(p, get, set);
    return p;
}

template <class C, class G, class S>
TPropertyInfo Text(std::string name, G get, S set) {
    TPropertyInfo p{std::move(name), TPropertyType::Text, {}, {}, {}, {}, {}, {}, {}};
    p.GetText = [get](const TStoreComponent& c) { return std::string(std::invoke(get, static_cast<const C&>(c))); };
    p.SetText = [set](TStoreComponent& c, std::string v) { std::invoke(set, static_cast<C&>(c), std::move(v)); };
    return p;
}

}  // namespace property_table
