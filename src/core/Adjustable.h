#pragma once
// An object whose values can be offered for adjustment while the game runs.
// Implementers register their values when they are set up and withdraw them
// when they go. Nothing in the game adjusts them, so the hooks are empty
// everywhere.

#include <string>

// Names of the kinds of value an adjustable object can offer.
inline const std::string ADJUSTABLE_FLOAT = "float";
inline const std::string ADJUSTABLE_DOUBLE = "double";
inline const std::string ADJUSTABLE_INT = "int";
inline const std::string ADJUSTABLE_CHAR = "char";
inline const std::string ADJUSTABLE_BOOL = "bool";
inline const std::string ADJUSTABLE_D = "d";
inline const std::string ADJUSTABLE_N = "n";

class CAdjustable
{
public:
    virtual void RegisterAdjustables() = 0;
    virtual void UnregisterAdjustables() = 0;

protected:
    CAdjustable() = default;
    CAdjustable(const CAdjustable&) = default;
    CAdjustable& operator=(const CAdjustable&) = default;
    // Objects are never destroyed through this interface.
    ~CAdjustable() = default;
};
