/*
 * Declares the interface for sound effects kept in memory. Load ties a sound number to a pack
 * entry, and the playing calls then use the sound number alone. The fade time is given once, in
 * Initialize, so FadeIn and FadeOut take none.
 */
#pragma once

#include "platform/types.h"

namespace Vemo {

// Sound effects held whole in memory, each with its voices and fades.
class CSoundStatic {
public:
    virtual HRESULT Initialize(unsigned soundCount, int pack, unsigned fadeMs, bool softwareMixing) = 0;
    virtual bool Load(int sound, int entry, bool fromLooseFile, bool loop, bool createVoices) = 0;
    virtual void UpdateFades() = 0;
    virtual void Play(int sound) = 0;
    virtual void Resume(int sound) = 0;
    virtual void FadeIn(int sound) = 0;
    virtual void Stop(int sound) = 0;
    virtual void FadeOut(int sound) = 0;
    virtual void FadeOutAll() = 0;
    virtual bool SetVolume(int level) = 0;
    virtual bool GetVolume(int sound, LONG* attenuation) = 0;
    virtual bool IsAnyFading() = 0;
    virtual void RestoreLostBuffers() = 0;
    virtual void PauseAll(bool resume) = 0;
    virtual void Release() = 0;

protected:
    ~CSoundStatic() = default;
};

}  // namespace Vemo
