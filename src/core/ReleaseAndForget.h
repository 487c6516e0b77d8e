#pragma once
// Lets go of a counted interface held in pObject, if any, and forgets it, so
// that a second call does nothing and nothing uses the object after its
// release. Header-only, so that the platform layer can use it too.

template <class T>
void ReleaseAndForget(T*& pObject)
{
    if (pObject)
    {
        pObject->Release();
        pObject = nullptr;
    }
}
