// The base of components whose published settings can be stored.
#pragma once

#include <string>

#include "errors.h"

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

    virtual const char* ClassName() const { return "TStoreComponent"; }
    // Copies the settings of source; the base copies nothing and throws the
    // cannot-assign error.
    virtual void Assign(const TStoreComponent& source) {
        throw EConvertError(std::string("Cannot assign a ") + source.ClassName() + " to a " + ClassName());
    }
};
