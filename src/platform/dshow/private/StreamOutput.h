#pragma once
// Layer-private: one OpenAL source that plays a stream from a ring of queued
// buffers, on the sound layer's device (held while the output lives). Not 3D:
// the source sits at the listener and does not fade with distance.
//
// Not locked: the filter graph calls it under its own lock, from the main
// thread and from its decoding thread.

#include "core/Types.h"
#include "platform/dsound8/private/ALDevice.h"

#include <AL/al.h>

class CStreamOutput
{
public:
    CStreamOutput() = default;
    CStreamOutput(const CStreamOutput&) = delete;
    CStreamOutput& operator=(const CStreamOutput&) = delete;
    ~CStreamOutput();

    // VFW_E_NO_AUDIO_HARDWARE without a device, E_OUTOFMEMORY when OpenAL
    // makes no source.
    HRESULT Init(u32 u32Rate);

    // For the decoding thread, once: OpenAL calls of that thread then reach
    // this output's context whatever the main thread has current.
    bool BindThisThread() const;
    // The same thread, before it ends.
    void LeaveThisThread() const;

    // Room for one more buffer of at most GetChunkFrames frames.
    bool HasFreeBuffer() const { return m_u32FreeCount > 0; }
    u32 GetChunkFrames() const { return m_u32Rate / CHUNKS_PER_SECOND; }
    void Queue(const s16* pFrames, u32 u32FrameCount);

    // Takes back the buffers played since the last call.
    void ReclaimPlayed();
    // Frames queued and not yet played (the one playing counted whole).
    u32 GetQueuedFrames() const { return m_u32QueuedFrames; }
    // Stream frames played before the first queued buffer, plus the playing
    // buffer's offset.
    u64 GetPlayedFrames() const;
    // Where the stream starts again after Flush.
    void SetPlayedFrames(u64 u64Frames) { m_u64PlayedBase = u64Frames; }

    void Play();
    void Pause();
    // Stops and takes back every buffer, played or not.
    void Flush();
    // The source stopped on its own: it ran out of queued sound.
    bool HasStopped() const;
    void SetGain(float fGain);

    u32 GetRate() const { return m_u32Rate; }

    static constexpr u32 CHUNKS_PER_SECOND = 8;
    // Two seconds of sound at most.
    static constexpr u32 BUFFER_COUNT = 2 * CHUNKS_PER_SECOND;

private:
    CALDevice* m_pDevice = nullptr;
    ALuint m_uSource = 0;
    ALuint m_uBuffers[BUFFER_COUNT] = {};
    // The buffers not queued, as a stack.
    ALuint m_uFree[BUFFER_COUNT] = {};
    u32 m_u32FreeCount = 0;
    // The queued buffers and their frames, oldest first (a ring).
    ALuint m_uQueued[BUFFER_COUNT] = {};
    u32 m_u32QueuedSizes[BUFFER_COUNT] = {};
    u32 m_u32QueuedFirst = 0;
    u32 m_u32QueuedCount = 0;
    u32 m_u32QueuedFrames = 0;
    u64 m_u64PlayedBase = 0;
    u32 m_u32Rate = 0;
};
