#pragma once

// Puts a global back as it found it when it goes out of scope.
//
// The game's hook tables are filled once, when the program starts, by the
// modules that answer them. A fixture that swaps in fakes or clears a table
// keeps one of these as a member, so that later tests in the same process
// see the game wired as it was, not a table emptied by a test before them.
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
