/*
 * Declares the interface for sounds streamed from the data pack. Initialize fixes the pack and the
 * wave format for all channels, so Play needs only a channel and an entry number. SetVolume takes
 * no channel, whereas GetVolume asks about one.
 */
#pragma once

#include "platform/types.h"

namespace Vemo {

// Wave entries of the data pack streamed through double-banked channels.
class CSound {
public:
    virtual HRESULT Initialize(unsigned channelCount, int pack, unsigned bufferBytes, unsigned fadeMs,
                               bool softwareMixing, unsigned short channels, unsigned sampleRate,
                               unsigned short bitsPerSample) = 0;
    virtual void UpdateFade() = 0;
    virtual void Play(int channel, int entry) = 0;
    virtual void Resume(int channel) = 0;
    virtual void FadeIn(int channel) = 0;
    virtual void Stop(int channel) = 0;
    virtual void FadeOut(int channel) = 0;
    virtual void FadeOutAll() = 0;
    virtual bool SetVolume(int level) = 0;
    virtual bool GetVolume(int channel, LONG* attenuation) = 0;
    virtual bool IsAnyFading() = 0;
    virtual void RestoreLostBuffers() = 0;
    virtual void PauseAll(bool resume) = 0;
    virtual void Release() = 0;

protected:
    ~CSound() = default;
};

}  // namespace Vemo
