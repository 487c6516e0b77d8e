#pragma once
// The local time of day in the runtime library's _strtime form.

// Eight characters and a NUL: "HH:MM:SS" on the 24-hour clock.
constexpr int LOCAL_TIME_STRING_SIZE = 9;

void GetLocalTimeString(char (&out)[LOCAL_TIME_STRING_SIZE]);
