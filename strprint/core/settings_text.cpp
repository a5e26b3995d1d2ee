/*
 * Lists a component's settings as text by walking its property table, with ValueText choosing the
 * form of a value by its type.
 */
#include "settings_text.h"

namespace {

std::string ValueText(const TPropertyInfo& p, const TStoreComponent& component) {
    // Must come first: the Text builder sets no integer getter, and calling the empty function
    // would throw.
    if (p.Type == TPropertyType::Text) return p.GetText(component);
    const int32_t value = p.GetInteger(component);
    switch (p.Type) {
        case TPropertyType::Boolean: return value ? "true" : "false";
        case TPropertyType::Enumeration:
            // An ordinal without an identifier ends up as the plain number below.
            if (value >= 0 && static_cast<std::size_t>(value) < p.Identifiers.size())
                return p.Identifiers[static_cast<std::size_t>(value)];
            break;
        case TPropertyType::Set: {
            std::string set = "[";
            // A shift by 32 would be undefined, hence the second limit. With identifiers A, B and
            // C the value 5 (bits 0 and 2) gives [A, C]; bits without an identifier are left out.
            for (std::size_t bit = 0; bit < p.Identifiers.size() && bit < 32; ++bit) {
                if (!(static_cast<uint32_t>(value) & (1u << bit))) continue;
                if (set.size() > 1) set += ", ";
                set += p.Identifiers[bit];
            }
            return set + "]";
        }
        case TPropertyType::NamedInteger:
            for (const TNamedValue& named : p.NamedValues)
                if (named.Value == value) return named.Name;
            break;
        default: break;
    }
    return std::to_string(value);
}

}  // namespace

std::vector<std::string> DescribeSettings(const TStoreComponent& component) {
    std::vector<std::string> lines{"Name = " + component.Name};
    for (const TPropertyInfo& p : component.Properties()) lines.push_back(p.Name + " = " + ValueText(p, component));
    lines.push_back("Left = " + std::to_string(component.Left));
    lines.push_back("Top = " + std::to_string(component.Top));
    return lines;
}
