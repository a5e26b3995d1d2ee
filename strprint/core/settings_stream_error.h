// Why a settings stream could not be read: the byte where the damage begins
// and the reason, in English (what(), for the command line) and in Japanese
// (for the window). Every text of these errors is made here.
#pragma once

#include <cstddef>
#include <string>

#include "errors.h"

// The part of the stream that was being read.
struct SettingsStreamPart {
    enum Kind { ClassName, ComponentName, PropertyList, Property, ChildList };
    Kind kind;
    std::string property;  // the property's name, for Property

    static SettingsStreamPart Of(std::string property) { return {Property, std::move(property)}; }
};

class SettingsStreamError : public toolkit::ReadError {
public:
    std::size_t Offset() const { return offset_; }
    // The reason with its byte offset, UTF-8, such as "544 バイト目でデータが終わっています".
    const std::string& JapaneseReason() const { return japanese_; }
    // How many properties were applied before the damage; they keep their new values.
    int PropertiesApplied() const { return applied_; }

    static SettingsStreamError MissingSignature(std::size_t offset);
    static SettingsStreamError EndsInside(const SettingsStreamPart& part, std::size_t offset);
    static SettingsStreamError UnknownProperty(const std::string& name, const std::string& className,
                                               std::size_t offset);
    // expected is what the property's type takes (see the kinds in the .cpp).
    enum Expected { Integer, Boolean, Text, Identifier, Set, IdentifierOrInteger };
    static SettingsStreamError WrongKind(const std::string& property, unsigned kind, Expected expected,
                                         std::size_t offset);
    static SettingsStreamError UnknownIdentifier(const std::string& property, const std::string& identifier,
                                                 std::size_t offset);
    static SettingsStreamError UnknownSetElement(const std::string& property, const std::string& element,
                                                 std::size_t offset);
    // A length field that declares more than the bytes left; unitSize 2 counts UTF-16 units.
    static SettingsStreamError LengthBeyondEnd(const std::string& property, unsigned long long count,
                                               std::size_t unitSize, std::size_t left, std::size_t offset);
    static SettingsStreamError ChildComponents(std::size_t offset);

    SettingsStreamError& Applied(int count) {
        applied_ = count;
        return *this;
    }

private:
    SettingsStreamError(const std::string& english, std::string japanese, std::size_t offset);

    std::string japanese_;
    std::size_t offset_;
    int applied_ = 0;
};

// The window's box for a settings file it could not read whole (UTF-8): names
// the file, gives the reason and says what the program goes on with.
std::string UnreadableSettingsMessage(const std::string& iniPath, const SettingsStreamError& error);
