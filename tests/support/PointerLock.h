#pragma once
// The X server has one pointer for every client. Test processes that ctest
// runs side by side share one virtual display, so a test that moves the
// pointer and reads it back holds this lock for its whole life: no other
// test process moves the pointer in between.

class CPointerLock
{
public:
    CPointerLock();
    ~CPointerLock();
    CPointerLock(const CPointerLock&) = delete;
    CPointerLock& operator=(const CPointerLock&) = delete;

private:
    int m_nFd = -1;
};
