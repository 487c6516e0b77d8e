#pragma once

// Puts a global back as it found it when it goes out of scope.
//
// A fixture that swaps fakes into one of the game's hook records, or clears
// one, keeps one of these as a member, so that later tests in the same
// process find the record as it was, not one that a test before them left.
template <class T>
class SavedValue
{
public:
    explicit SavedValue(T& value) : m_Value(value), m_Saved(value) {}
    ~SavedValue() { m_Value = m_Saved; }

    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

private:
    T& m_Value;
    T m_Saved;
};
