/*
 * Declares the streamed music interface and the parameter block for loading a track. Streams are
 * addressed by number in most calls, while GetLoopPoints works from a path. Host and library must
 * agree on the layout of the block and on the order of the virtual functions, since they are
 * joined only at run time.
 */
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace Vemo {

// What the host hands the music streams for each track it loads; read only during the load.
struct OggLoadParams {
    // A fixed array inside the block, with room for 259 characters and the terminating zero.
    char path[260];
    std::uint64_t startSample;
    std::uint64_t loopStart;
    std::uint64_t loopEnd;  // 0: no loop end
    double volumeFactor;
    signed char loopSegmentCount;  // 0 to 2
};

// Streamed Ogg Vorbis music, one thread per stream.
class COggVorbis {
public:
    virtual HRESULT Initialize(unsigned streamCount, unsigned bufferBytes, bool softwareMixing, bool stopOnLostSync,
                               unsigned channels, unsigned sampleRate) = 0;
    virtual void UpdateFade() = 0;
    virtual bool Load(int stream, const OggLoadParams* params, bool prefillOnOpen, bool prepareAfterStop) = 0;
    virtual void SetLoopCount(int stream, int count) = 0;
    virtual void Play(int stream) = 0;
    virtual void PlayOrResume(int stream) = 0;
    virtual void PlayWithFade(int stream, int toLevel, unsigned ms, bool keepLevel) = 0;
    // Returns an HRESULT, where S_OK is 0: test it with SUCCEEDED, not as a truth value like the
    // bool from Load.
    virtual HRESULT Fade(int stream, int fromLevel, int toLevel, unsigned ms, bool keepLevel) = 0;
    virtual void Stop(int stream) = 0;
    virtual HRESULT FadeOut(int stream, int fromLevel, unsigned ms, bool keepLevel) = 0;
    virtual void FadeOutAll(int fromLevel, unsigned ms) = 0;
    virtual bool SetVolume(int stream, int level) = 0;
    virtual bool GetVolume(int stream, LONG* attenuation) = 0;
    virtual LONG GetAttenuation(int stream) = 0;
    virtual double GetLengthMs(int stream) = 0;
    virtual unsigned Seek(int stream, double positionMs) = 0;
    virtual bool IsPlaying(int stream) = 0;
    virtual bool IsFading(int stream) = 0;
    virtual bool IsAnyFading() = 0;
    virtual void RestoreLostBuffers() = 0;
    virtual void PauseAll(bool resume) = 0;
    virtual void GetLoopPoints(const char* path, std::uint64_t* loopStart, std::uint64_t* loopEnd) = 0;
    virtual void Release() = 0;

protected:
    ~COggVorbis() = default;
};

}  // namespace Vemo
