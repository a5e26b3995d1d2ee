// The base of components whose published settings can be stored.
#pragma once

#include <cstdint>
#include <string>

#include "errors.h"
#include "property_table.h"

// A source of another class cannot be copied into a component.
class EConvertError : public toolkit::Error {
public:
    using toolkit::Error::Error;
};

class TStoreComponent {
public:
    explicit TStoreComponent(std::string name = {}) : Name(std::move(name)) {}
    virtual ~TStoreComponent() = default;
    TStoreComponent(const TStoreComponent&) = delete;
    TStoreComponent& operator=(const TStoreComponent&) = delete;

    std::string Name;
    // Where the component sits on its owner's design surface; stored with the
    // settings, 0 meaning none.
    int32_t Left = 0;
    int32_t Top = 0;

    virtual const char* ClassName() const { return "TStoreComponent"; }
    // Copies the settings of source; the base copies nothing and throws the
    // cannot-assign error.
    virtual void Assign(const TStoreComponent& source) {
        throw EConvertError(std::string("Cannot assign a ") + source.ClassName() + " to a " + ClassName());
    }
    // The stored settings, in the order they are written; the base has none.
    virtual const TPropertyTable& Properties() const {
        static const TPropertyTable none;
        return none;
    }
};
