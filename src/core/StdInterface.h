#pragma once
// Base of every object that owns a resource: two life-cycle flags and the
// Clear/Release pair. Clear never frees; Release frees what an initialised
// object owns and then clears it, so a second Release does nothing.
//
// There is deliberately no virtual destructor: such objects are deleted
// through their own type, or through CAsset when a script defined them.

class CStdInterface
{
public:
    constexpr CStdInterface() = default;

    virtual bool Clear()
    {
        m_bInit = false;
        m_bReady = false;
        return false;
    }

    virtual bool Release()
    {
        return CStdInterface::Clear();
    }

    bool m_bInit = false;
    bool m_bReady = false;

protected:
    // Only derived classes are destroyed, and never through this base.
    ~CStdInterface() = default;
    CStdInterface(const CStdInterface&) = default;
    CStdInterface& operator=(const CStdInterface&) = default;
};
