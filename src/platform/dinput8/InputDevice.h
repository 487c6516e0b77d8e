#pragma once
// Layer-private: what every device shares: its reference count, the
// DirectInput object it keeps alive, its data format, cooperative level and
// acquisition. A state read needs an acquired device and a buffer of the
// format's size.

#include "platform/dinput8/DInput.h"

class CInputDevice : public IDirectInputDevice8A
{
public:
    CInputDevice(const CInputDevice&) = delete;
    CInputDevice& operator=(const CInputDevice&) = delete;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetCapabilities(DIDEVCAPS* pCaps) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA pfnCallback, LPVOID pContext, DWORD dwFlags) override;
    HRESULT SetProperty(REFGUID rguidProp, const DIPROPHEADER* pHeader) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT SetDataFormat(const DIDATAFORMAT* pFormat) override;
    HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags) override;
    // Keyboard and mouse need no polling.
    HRESULT Poll() override;
    HRESULT CreateEffect(REFGUID rguid, const DIEFFECT* pEffect, LPDIRECTINPUTEFFECT* ppEffect,
                         LPVOID pUnkOuter) override;

protected:
    CInputDevice(IDirectInput8A* pOwner, const DIDATAFORMAT& format, DWORD dwDevType);
    virtual ~CInputDevice();

    // DI_OK when a state of cbData bytes may be read into pData now.
    HRESULT CheckStateRead(DWORD cbData, LPVOID pData) const;
    bool IsAcquired() const { return m_bAcquired; }
    // What GetCapabilities reports beyond the device type.
    virtual void FillCapabilities(DIDEVCAPS& caps) const {}

private:
    IDirectInput8A* m_pOwner;
    const DIDATAFORMAT& m_Format;
    DWORD m_u32DevType;
    ULONG m_u32Refs = 1;
    bool m_bFormatSet = false;
    bool m_bAcquired = false;
};
